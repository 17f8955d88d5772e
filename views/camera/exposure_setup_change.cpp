/*
 * Changes sensor settings that need acquisition stopped. Each change first stops acquisition, then
 * writes through the client. On a failed write it calls the reportFailure hook and returns with
 * acquisition still stopped; on success it schedules the exposure rewrite and resumes.
 */
#include "views/camera/exposure_setup_change.h"

#include <utility>

#include "app/client/client_direction.h"
#include "app/client/linelaser_client.h"

namespace {

constexpr int standardImaging = 0;
constexpr std::uint8_t singleExposure = 1;

}  // namespace

ExposureSetupChange::ExposureSetupChange(LinelaserClient& client, Hooks hooks)
    : client(client), hooks(std::move(hooks)) {}

void ExposureSetupChange::changeImagingMode(int mode, std::uint8_t exposures) {
    client.stopAcquisition();
    // The standard mode always gets one exposure, whatever `exposures` holds.
    std::uint8_t count = mode == standardImaging ? singleExposure : exposures;
    // Register 272 is cleared before the writes and set again after both outcomes.
    client.setRegister272(0);
    // If the exposure count write fails, the short-circuit skips the mode write.
    if (client.manyTimes(clientDirection::write, &count) != 0 ||
        client.imagingMode(clientDirection::write, &mode) != 0)
        hooks.reportFailure();
    else
        resumeAcquisition();
    client.setRegister272(1);
}

void ExposureSetupChange::changeExposureCount(std::uint8_t exposures) {
    client.stopAcquisition();
    if (client.manyTimes(clientDirection::write, &exposures) != 0) {
        hooks.reportFailure();
        return;
    }
    resumeAcquisition();
}

void ExposureSetupChange::resumeAcquisition() {
    // The rewrite is scheduled before acquisition resumes.
    hooks.refreshExposureLater();
    client.resumeAcquisition();
}
