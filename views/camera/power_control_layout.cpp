#include "views/camera/power_control_layout.h"

#include "views/camera/laser_power_mode.h"

PowerControlLayout powerControlLayout(int mode) {
    switch (mode) {
        // "ATUO" is how the product has always spelt it.
        case laserPowerMode::automatic:
            return {false, false, QStringLiteral("ATUO")};
        case laserPowerMode::manual:
            return {true, true, QStringLiteral("上限值")};
        default:
            return {true, false, QStringLiteral("设定值")};
    }
}
