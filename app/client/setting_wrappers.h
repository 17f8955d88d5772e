// The client's setting wrappers: each one's item and its conversions each way. The client's
// member of the same name reads or writes it (linelaser_client_settings.cpp).
#pragma once

#include <cstdint>

#include "app/client/setting_conversions.h"
#include "app/client/setting_wrapper.h"

// The two counts of the invalid-data processing, one byte each on the sensor.
struct InvalidDataCounts {
    std::uint16_t process;
    std::uint16_t recover;
};

// An IPv4 address, mask or gateway, first number first: the item's bytes as they stand.
using NetAddressBytes = settingConversions::ItemBytes;

// The item of a limit setting by its selector: 1 the upper limit, 0 the lower one, any other
// the fixed value itself.
struct LimitItems {
    std::uint8_t upper;
    std::uint8_t lower;
    std::uint8_t fixed;

    constexpr std::uint8_t of(int selector) const {
        return selector == 1 ? upper : selector == 0 ? lower : fixed;
    }
};

namespace settingWrappers {

using namespace settingConversions;

constexpr SettingGroup device = SettingGroup::device;
constexpr SettingGroup common = SettingGroup::common;
constexpr SettingGroup program = SettingGroup::program;

constexpr std::uint32_t countsWord(InvalidDataCounts counts) {
    return firstByte(counts.process) | std::uint32_t{firstByte(counts.recover)} << 8;
}
constexpr InvalidDataCounts countsOfWord(std::uint32_t word) {
    return {firstByte(word), firstByte(word >> 8)};
}

// Trigger, encoder, batch and sampling.
constexpr SettingWrapper<int> batchStartTimeout{common, 0, 32, asIs, whole};
constexpr SettingWrapper<int> encoderTimeout{program, 0, 33, oneBecomesTwo, whole};
constexpr SettingWrapper<int> triggerMethod{program, 0, 1, oneBecomesTwo, firstByteSet<int>};
constexpr SettingWrapper<int> encoderMode{program, 0, 7, asIs, firstByteZeroExtended};
constexpr SettingWrapper<bool> encoderIntervalOn{program, 0, 8, oneOrZero, firstByteIsOne};
constexpr SettingWrapper<int> encoderInterval{program, 0, 9, asIs, whole};
constexpr SettingWrapper<int> samplingPeriod{program, 0, 2, asIs, whole};  // a rate in Hz
constexpr SettingWrapper<bool> yIntervalOn{program, 0, 4, oneOrZero, firstByteIsOne};
constexpr SettingWrapper<double> yInterval{program, 0, 5, mmAsUnits, mmOfUnits};
constexpr SettingWrapper<bool> batchOn{program, 0, 3, oneOrZero, firstByteIsOne};
constexpr SettingWrapper<int> batchSize{program, 0, 10, asIs, whole};
constexpr SettingWrapper<bool> batchModel{common, 0, 11, oneOrZero, firstByteIsOne};
constexpr SettingWrapper<int> syncMode{program, 0, 32, asIs, firstByteZeroExtended};
constexpr SettingWrapper<int> encoderMinInputTime{common, 0, 7, zeroBecomesOne, whole};   // ns
constexpr SettingWrapper<int> terminalMinInputTime{common, 0, 8, zeroBecomesOne, whole};  // µs

// Imaging and laser.
constexpr SettingWrapper<int> cmosZRange{program, 1, 3, asIs, firstByteSignExtended};
constexpr SettingWrapper<int> hdrRange{program, 1, 5, asIs, firstByteSignExtended};
constexpr SettingWrapper<int> cmosGain{program, 1, 32, asIs, firstByteSignExtended};
constexpr SettingWrapper<int> exposureTime{program, 1, 6, asIs, whole};
constexpr SettingWrapper<int> laserExposureTime{program, 1, 33, asIs, whole};
constexpr SettingWrapper<int> laserPowerControl{program, 1, 11, asIs, firstByteSignExtended};
constexpr SettingWrapper<int> cmosThreshold{program, 1, 15, asIs, firstByteSignExtended};
constexpr SettingWrapper<std::uint8_t> autoCompleteNum{program, 1, 16, zeroExtended, firstByte};
constexpr SettingWrapper<int> peakSelection{program, 1, 17, asIs, firstByteSignExtended};
constexpr SettingWrapper<int> imagingMode{program, 1, 7, asIs, firstByteSignExtended};
constexpr SettingWrapper<std::uint8_t> manyTimes{program, 1, 9, zeroExtended, firstByte};
constexpr LimitItems laserExposureLimitItems{35, 36, 33};
constexpr SettingWrapper<std::uint16_t> laserExposureLimit{
    program, 1, laserExposureLimitItems.fixed, zeroExtended, low16};
constexpr LimitItems laserPowerLimitItems{12, 13, 34};
constexpr SettingWrapper<std::uint16_t> laserPowerLimit{program, 1, laserPowerLimitItems.fixed,
                                                        zeroExtended, low16};
constexpr SettingWrapper<bool> powerConsumptionMode{program, 1, 37, oneOrZero, firstByteIsOne};
constexpr SettingWrapper<bool> transparency{program, 1, 38, threeOrZero, firstByteSet<bool>};

// Profile processing.
constexpr SettingWrapper<std::uint16_t> filterXAverage{program, 2, 11, zeroExtended, low16};
constexpr SettingWrapper<std::uint16_t> filterXMedian{program, 2, 10, zeroExtended, low16};
constexpr SettingWrapper<std::uint16_t> filterYAverage{program, 2, 13, zeroExtended, low16};
constexpr SettingWrapper<std::uint16_t> filterYMedian{program, 2, 12, zeroExtended, low16};
// Both bytes zero-extended: a count of 200 reads back as 200.
constexpr SettingWrapper<InvalidDataCounts> invalidDataCounts{program, 2, 14, countsWord,
                                                              countsOfWord};
constexpr SettingWrapper<int> invalidDataMode{program, 2, 5, asIs, firstByteSignExtended};
constexpr SettingWrapper<bool> reversalLeftRight{program, 2, 6, oneOrZero, firstByteIsOne};
constexpr SettingWrapper<bool> reversalUpDown{program, 2, 7, oneOrZero, firstByteIsOne};

// Network: item 4 + selector (0 address, 1 mask, 2 gateway); item 7 applies them.
constexpr std::uint8_t firstNetAddressItem = 4;
constexpr int netAddressSelectors = 3;
constexpr SettingWrapper<NetAddressBytes> netAddress{device, 0, firstNetAddressItem, wordOf,
                                                     bytesOf};
constexpr std::uint8_t applyNetworkItem = 7;

}  // namespace settingWrappers
