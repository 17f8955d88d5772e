// The sensor's laser power control mode (setting item 11).
#pragma once

#include <QString>

namespace laserPowerMode {

constexpr int automatic = 0;
constexpr int manual = 1;
constexpr int locked = 2;

// "AUTO", "MANUAL", or "LOCK" for any other value, as the sensor treats them.
inline QString name(int mode) {
    switch (mode) {
        case automatic:
            return QStringLiteral("AUTO");
        case manual:
            return QStringLiteral("MANUAL");
        default:
            return QStringLiteral("LOCK");
    }
}

}  // namespace laserPowerMode
