// Reading the laser power panel's settings from the sensor, and the mode it leaves the sensor in:
// opening the panel puts a sensor in AUTO or MANUAL into LOCK.
#pragma once

#include <cstdint>
#include <optional>

class LinelaserClient;

// What the reading got; a field is empty when the reading ended before its item. The reading
// ends at the first failed read.
struct LaserPowerReading {
    struct Powers {
        std::uint16_t lower;  // item 13, percent
        std::uint16_t fixed;  // item 34, the power of LOCK mode, percent
    };

    std::optional<int> cameraExposureUs;  // from the exposure step, item 6
    // The mode to show: LOCK once the sensor holds it, else the mode it reported. Known once
    // the lower power limit has been read.
    std::optional<int> shownMode;
    std::optional<int> laserExposureUs;  // item 33
    std::optional<Powers> powers;
    bool complete = false;
    // The sensor holds LOCK: it reported it, or it took the switch.
    bool locked = false;
    // A read failed, or the sensor refused LOCK.
    bool failed = false;
};

LaserPowerReading readLaserPowerSettings(LinelaserClient& client);
