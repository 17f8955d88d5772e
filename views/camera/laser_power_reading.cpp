/*
 * Reads the camera exposure step, the power mode, the lower power limit, the laser exposure and
 * the fixed power, in that order, returning at the first failed read. A sensor that is not in LOCK
 * is sent LOCK; a refusal marks failed but the reading carries on, so the rest is still read.
 * complete is set only when all five items were read.
 */
#include "views/camera/laser_power_reading.h"

#include "app/client/client_direction.h"
#include "app/client/linelaser_client.h"
#include "views/camera/exposure_steps.h"
#include "views/camera/laser_power_mode.h"

namespace {

constexpr int lowerLimit = 0;
constexpr int fixedPower = 2;

}  // namespace

LaserPowerReading readLaserPowerSettings(LinelaserClient& client) {
    LaserPowerReading reading;
    const auto readFails = [&reading](int code) {
        if (code != 0) reading.failed = true;
        return code != 0;
    };

    int step = 0;
    if (readFails(client.exposureTime(clientDirection::read, &step))) return reading;
    // The step read is turned into microseconds here, so callers never see the raw step.
    reading.cameraExposureUs = exposureSteps::microsecondsOf(step);

    int mode = 0;
    if (readFails(client.laserPowerControl(clientDirection::read, &mode))) return reading;
    reading.locked = mode == laserPowerMode::locked;
    if (!reading.locked) {
        int lock = laserPowerMode::locked;
        // A refused switch leaves the sensor in the mode it reported; the panel must say so.
        reading.locked = client.laserPowerControl(clientDirection::write, &lock) == 0;
        // No return here: a refused switch still lets the rest of the items be read.
        reading.failed = !reading.locked;
    }

    std::uint16_t lower = 0;
    if (readFails(client.laserPowerLimit(clientDirection::read, lowerLimit, &lower)))
        return reading;
    // With the mode refused, shownMode keeps the reported mode, for example 1 for MANUAL.
    reading.shownMode = reading.locked ? laserPowerMode::locked : mode;

    int laserExposure = 0;
    if (readFails(client.laserExposureTime(clientDirection::read, &laserExposure))) return reading;
    reading.laserExposureUs = laserExposure;

    std::uint16_t fixed = 0;
    if (readFails(client.laserPowerLimit(clientDirection::read, fixedPower, &fixed)))
        return reading;
    reading.powers = LaserPowerReading::Powers{lower, fixed};
    reading.complete = true;
    return reading;
}
