#include "views/camera/exposure_setup_change.h"

#include <utility>

#include "app/client/acquisition_registers.h"
#include "app/client/linelaser_client.h"

namespace {

constexpr int writeItem = 1;
constexpr int standardImaging = 0;
constexpr std::uint8_t singleExposure = 1;

}  // namespace

ExposureSetupChange::ExposureSetupChange(LinelaserClient& client, Hooks hooks)
    : client(client), hooks(std::move(hooks)) {}

void ExposureSetupChange::changeImagingMode(int mode, std::uint8_t exposures) {
    client.stopAcquisition();
    std::uint8_t count = mode == standardImaging ? singleExposure : exposures;
    client.setRegister272(0);
    if (client.manyTimes(writeItem, &count) != 0 || client.imagingMode(writeItem, &mode) != 0)
        hooks.reportFailure();
    else
        resumeAcquisition();
    client.setRegister272(1);
}

void ExposureSetupChange::changeExposureCount(std::uint8_t exposures) {
    client.stopAcquisition();
    if (client.manyTimes(writeItem, &exposures) != 0) {
        hooks.reportFailure();
        return;
    }
    resumeAcquisition();
}

void ExposureSetupChange::resumeAcquisition() {
    hooks.refreshExposureLater();
    if (client.readRegister(acquisitionRegisters::batchMode) == 1)
        client.startBatchThread();
    else
        client.startOutlineThread();
}
