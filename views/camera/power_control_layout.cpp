/*
 * Maps a power control mode to which upper and lower controls are visible and to the label beside
 * the upper ones. The labels are translated in the FullViewLightSettingWidget context, while the
 * AUTO label is never translated.
 */
#include "views/camera/power_control_layout.h"

#include <QCoreApplication>

#include "views/camera/laser_power_mode.h"

PowerControlLayout powerControlLayout(int mode) {
    switch (mode) {
        // "ATUO" is how the product has always spelt it.
        case laserPowerMode::automatic:
            return {false, false, QStringLiteral("ATUO")};
        case laserPowerMode::manual:
            return {true, true,
                    QCoreApplication::translate("FullViewLightSettingWidget", "上限值")};
        default:
            return {true, false,
                    QCoreApplication::translate("FullViewLightSettingWidget", "设定值")};
    }
}
