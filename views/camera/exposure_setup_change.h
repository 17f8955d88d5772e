// The imaging settings the sensor takes only while acquisition is stopped: the imaging mode and
// the number of exposures of the multiple modes. After success acquisition starts again as the
// sensor's batch mode asks and the exposure step is written again later; after a failure
// acquisition stays stopped until the settings dialog starts it.
#pragma once

#include <cstdint>
#include <functional>

class LinelaserClient;

class ExposureSetupChange {
  public:
    struct Hooks {
        // Tells the user; the change goes on once the user has seen it.
        std::function<void()> reportFailure;
        // Schedules the exposure step's rewrite, which the sensor needs after either change.
        std::function<void()> refreshExposureLater;
    };

    ExposureSetupChange(LinelaserClient& client, Hooks hooks);

    // Writes the number of exposures, 1 for the standard mode (0), then the mode; the sensor is
    // told that it is not being served meanwhile (register 272), on every way out until the end.
    void changeImagingMode(int mode, std::uint8_t exposures);
    void changeExposureCount(std::uint8_t exposures);

  private:
    void resumeAcquisition();

    LinelaserClient& client;
    Hooks hooks;
};
