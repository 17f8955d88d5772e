// Reading the imaging panel's settings from the sensor, in the panel's order.
#pragma once

#include <cstdint>
#include <optional>

class LinelaserClient;

// What the reading got, as the client delivers each item; a field is empty when the reading
// ended before its item. The reading ends at the first failed read.
struct ImagingSettingsReading {
    std::optional<int> zRange;                  // item 3, 0 full to 3 one eighth of the rows
    std::optional<int> hdrRange;                // item 5
    std::optional<int> gain;                    // item 32
    std::optional<int> exposureStep;            // item 6
    std::optional<int> laserExposureUs;         // item 33
    std::optional<int> laserPowerMode;          // item 11
    std::optional<int> peakThreshold;           // item 15, 1 to 6
    std::optional<std::uint8_t> fillCount;      // item 16
    std::optional<int> peakSelection;           // item 17
    std::optional<int> imagingMode;             // item 7
    std::optional<std::uint8_t> exposureCount;  // item 9
    std::optional<bool> transparency;           // item 38
    bool failed = false;
};

ImagingSettingsReading readImagingSettings(LinelaserClient& client);
