// How the height image maps heights to gray, and the second range pair of the 3D settings.
#pragma once

#include <cstdint>

struct HeightDisplayRange {
    // Lowest and highest heights met so far within the device's Z range, in mm.
    double runningMin = 0.0;
    double runningMax = 0.0;
    // The height image's display range in mm; a connection sets it to the device's Z range.
    double low = 0.0;
    double high = 0.0;
    // The 3D settings' range in mm; a connection sets it to the device's Z range too.
    double low3d = 0.0;
    double high3d = 0.0;
    // The user has chosen low..high; otherwise the image follows the running range.
    bool fixedRange = false;
    // Batch rows the height-range dialog shows again after Cancel.
    std::uint16_t rowFirst = 1;
    std::uint16_t rowLast = 30000;
};
