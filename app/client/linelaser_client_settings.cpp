// The client's setting wrappers: each one reads or writes its row of setting_wrappers.h.
#include <algorithm>

#include "app/client/client_direction.h"
#include "app/client/linelaser_client.h"
#include "app/client/setting_wrappers.h"
#include "sdk/api/trq5_private.h"

namespace {

constexpr int refusedBatchSize = 1;  // the sensor keeps no batch of a single profile
// Sub-value written to batch control before a batchOn write.
constexpr std::int32_t batchControlSub = 1;

}  // namespace

// The wrappers that need nothing beyond their row.
#define PLAIN_SETTING_WRAPPER(name, Value)                                   \
    int LinelaserClient::name(int set, Value* value) {                       \
        return transferSetting(deviceId, settingType, settingWrappers::name, \
                               set == clientDirection::write, value);        \
    }

// Each wrapper treats only clientDirection::write as a write; any other set reads. The pointer
// type must match the type of its setting_wrappers.h row.
PLAIN_SETTING_WRAPPER(batchStartTimeout, int)
PLAIN_SETTING_WRAPPER(encoderTimeout, int)
PLAIN_SETTING_WRAPPER(triggerMethod, int)
PLAIN_SETTING_WRAPPER(encoderMode, int)
PLAIN_SETTING_WRAPPER(encoderIntervalOn, bool)
PLAIN_SETTING_WRAPPER(encoderInterval, int)
PLAIN_SETTING_WRAPPER(samplingPeriod, int)
PLAIN_SETTING_WRAPPER(yIntervalOn, bool)
PLAIN_SETTING_WRAPPER(yInterval, double)
PLAIN_SETTING_WRAPPER(batchModel, bool)
PLAIN_SETTING_WRAPPER(syncMode, int)
PLAIN_SETTING_WRAPPER(cmosZRange, int)
PLAIN_SETTING_WRAPPER(hdrRange, int)
PLAIN_SETTING_WRAPPER(cmosGain, int)
PLAIN_SETTING_WRAPPER(exposureTime, int)
PLAIN_SETTING_WRAPPER(laserExposureTime, int)
PLAIN_SETTING_WRAPPER(laserPowerControl, int)
PLAIN_SETTING_WRAPPER(cmosThreshold, int)
PLAIN_SETTING_WRAPPER(autoCompleteNum, std::uint8_t)
PLAIN_SETTING_WRAPPER(peakSelection, int)
PLAIN_SETTING_WRAPPER(imagingMode, int)
PLAIN_SETTING_WRAPPER(manyTimes, std::uint8_t)
PLAIN_SETTING_WRAPPER(powerConsumptionMode, bool)
PLAIN_SETTING_WRAPPER(transparency, bool)
PLAIN_SETTING_WRAPPER(filterXAverage, std::uint16_t)
PLAIN_SETTING_WRAPPER(filterXMedian, std::uint16_t)
PLAIN_SETTING_WRAPPER(filterYAverage, std::uint16_t)
PLAIN_SETTING_WRAPPER(filterYMedian, std::uint16_t)
PLAIN_SETTING_WRAPPER(invalidDataMode, int)
PLAIN_SETTING_WRAPPER(reversalLeftRight, bool)
PLAIN_SETTING_WRAPPER(reversalUpDown, bool)
PLAIN_SETTING_WRAPPER(encoderMinInputTime, int)
PLAIN_SETTING_WRAPPER(terminalMinInputTime, int)

#undef PLAIN_SETTING_WRAPPER

int LinelaserClient::batchOn(int set, bool* value) {
    // On a write, batch control goes first. If it fails, its code is returned and the batch-on
    // setting is not sent. Reads skip it.
    const bool write = set == clientDirection::write;
    if (write)
        if (const int code = trq5_pri_write_batch_control(deviceId, batchControlSub)) return code;
    return transferSetting(deviceId, settingType, settingWrappers::batchOn, write, value);
}

// *value is checked before the direction, so even a read whose incoming *value is 1 is refused
// with TRQ5_ERR_INVALID_ARGUMENT.
int LinelaserClient::batchSize(int set, int* value) {
    if (*value == refusedBatchSize) return TRQ5_ERR_INVALID_ARGUMENT;
    return transferSetting(deviceId, settingType, settingWrappers::batchSize,
                           set == clientDirection::write, value);
}

// The selector is mapped to an item of the limit row. Here any nonzero set writes, unlike the
// wrappers that compare with clientDirection::write.
int LinelaserClient::laserExposureLimit(int set, int selector, std::uint16_t* value) {
    const SettingWrapper<std::uint16_t> wrapper = settingWrappers::laserExposureLimit.atItem(
        settingWrappers::laserExposureLimitItems.of(selector));
    return transferSetting(deviceId, settingType, wrapper, set != 0, value);
}

int LinelaserClient::laserPowerLimit(int set, int selector, std::uint16_t* value) {
    const SettingWrapper<std::uint16_t> wrapper =
        settingWrappers::laserPowerLimit.atItem(settingWrappers::laserPowerLimitItems.of(selector));
    return transferSetting(deviceId, settingType, wrapper, set != 0, value);
}

// Both counts travel in one struct and are copied back whatever the code, so on a write the
// caller's values come back as sent, or as the transfer left them.
int LinelaserClient::invalidDataCounts(int set, std::uint16_t* process, std::uint16_t* recover) {
    InvalidDataCounts counts{*process, *recover};
    const int code = transferSetting(deviceId, settingType, settingWrappers::invalidDataCounts,
                                     set == clientDirection::write, &counts);
    *process = counts.process;
    *recover = counts.recover;
    return code;
}

// The selector picks an item offset from the row's base item. For example, selector 2 addresses
// netAddress.item + 2. Selectors outside [0, netAddressSelectors) are refused before any transfer.
int LinelaserClient::netAddress(int set, int selector, std::uint8_t* bytes) {
    using settingWrappers::netAddress;
    if (selector < 0 || selector >= settingWrappers::netAddressSelectors)
        return TRQ5_ERR_INVALID_ARGUMENT;
    const SettingWrapper<NetAddressBytes> wrapper =
        netAddress.atItem(static_cast<std::uint8_t>(netAddress.item + selector));
    NetAddressBytes address;
    // bytes must hold address.size() bytes in both directions, because they are read in before the
    // direction is known.
    std::copy_n(bytes, address.size(), address.begin());
    if (set != clientDirection::write) {
        const int code = transferSetting(deviceId, settingType, wrapper, false, &address);
        std::copy(address.begin(), address.end(), bytes);
        return code;
    }
    // A failed write returns before the apply step, so the sensor is never told to apply a value
    // it did not take.
    if (const int code = transferSetting(deviceId, settingType, wrapper, true, &address))
        return code;
    // The sensor takes the new address, mask or gateway only when told to apply it.
    return transferSetting(deviceId, settingType,
                           netAddress.atItem(settingWrappers::applyNetworkItem), true, &address);
}
