// How the profile-processing page shows the sensor's filter widths, tilt angle and height
// factor, and what its filter combo boxes write.
#pragma once

#include <QString>
#include <cstdint>

namespace profileProcessing {

// The median filters' entry for a width of 1, which the sensor takes as no filter.
inline const QString offText = QStringLiteral("off");

// "off" is 1; any other text its decimal number (0 when it is none), cut to 16 bits.
std::uint16_t filterWidthOfText(const QString& text);
QString widthText(std::uint16_t width);
// The sensor reports an unfiltered median as 0 or 1.
QString medianText(std::uint16_t width);
// The register's signed 0.00001 degrees, with 6 significant digits.
QString tiltAngleText(std::uint32_t reg);
// The register's unsigned 0.00001 steps, with 6 significant digits.
QString heightFactorText(std::uint32_t reg);

}  // namespace profileProcessing
