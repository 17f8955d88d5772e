/*
 * Converts between the sensor's raw filter widths, tilt-angle register and height-factor register
 * and the texts the profile page shows and reads back. The angle and factor are fixed-point counts
 * in units of 0.00001, and are printed with 6 significant digits.
 */
#include "settings/profile_processing_values.h"

namespace profileProcessing {

namespace {

constexpr int significantDigits = 6;
// A register value of 150000 is 1.5 degrees.
constexpr double angleUnitsPerDegree = 100000.0;
constexpr double factorUnitsPerOne = 100000.0;

}  // namespace

std::uint16_t filterWidthOfText(const QString& text) {
    // The median boxes' "off" entry is written as width 1. A text that is no number gives 0.
    const QString number = text == offText ? QStringLiteral("1") : text;
    return static_cast<std::uint16_t>(number.toInt());
}

QString widthText(std::uint16_t width) { return QString::number(width); }

QString medianText(std::uint16_t width) { return width > 1 ? widthText(width) : offText; }

QString tiltAngleText(std::uint32_t reg) {
    // Reading the bits as signed makes 4294867296 equal to -100000, which shows as "-1". The 'g'
    // format with 6 digits turns 1.2345678 into "1.23457".
    const double degrees = static_cast<std::int32_t>(reg) / angleUnitsPerDegree;
    return QString::number(degrees, 'g', significantDigits);
}

QString heightFactorText(std::uint32_t reg) {
    // The factor stays unsigned: 100000 shows as "1" and 50000 as "0.5".
    return QString::number(reg / factorUnitsPerOne, 'g', significantDigits);
}

}  // namespace profileProcessing
