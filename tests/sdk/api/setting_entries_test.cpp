/*
 * Checks how setting writes interact with a started measurement. After TRQ5_StartMeasure, both
 * TRQ5_SetSetting and TRQ5_2_SetSetting first send the stop frames. The setting change clears the
 * flag that causes this; TRQ5_StopMeasure does not. Reads never send the stop, and both families
 * address the same item with identical frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "opened_device.h"

namespace {

using frame = opened_device::frame;

TEST(SettingEntries, SettingChangeStopsAStartedMeasurementFirst) {
    opened_device link("127.0.9.26");
    link.open_quietly();
    ASSERT_EQ(TRQ5_StartMeasure(link.id), TRQ5_OK);
    link.sensor.clear_traffic();

    // Type 16, category 0, item 3 with value 1; this write ends with 287 = 1.
    const TRQ5_TARGET_SETTING batch_on{16, 0, 3, 0, 0, 0, 0, 0};
    std::uint8_t on[4] = {1, 0, 0, 0};
    EXPECT_EQ(TRQ5_SetSetting(link.id, 1, batch_on, on, sizeof on, nullptr), TRQ5_OK);
    std::vector<frame> seen = link.frames();
    ASSERT_GE(seen.size(), 3u);
    // The stop frames (142 = 1, 336 = 12) come before the item's own frames.
    EXPECT_EQ(seen[0], write_of(142, 1));
    EXPECT_EQ(seen[1], write_of(336, 12));
    EXPECT_EQ(seen.back(), write_of(287, 1));

    // The flag went with the first change: the next one writes its item only.
    link.sensor.clear_traffic();
    EXPECT_EQ(TRQ5_SetSetting(link.id, 1, batch_on, on, sizeof on, nullptr), TRQ5_OK);
    seen = link.frames();
    ASSERT_FALSE(seen.empty());
    // The second change begins with the item's own frames, since the first change cleared the
    // flag.
    EXPECT_NE(seen[0], write_of(142, 1));
}

TEST(SettingEntries, StopLeavesTheFlagSoTheNextSettingStopsAgain) {
    opened_device link("127.0.9.27");
    link.open_quietly();
    ASSERT_EQ(TRQ5_StartMeasure(link.id), TRQ5_OK);
    // After an explicit stop the flag is still set, so the setting below sends the stop frames
    // again.
    ASSERT_EQ(TRQ5_StopMeasure(link.id), TRQ5_OK);
    link.sensor.clear_traffic();
    std::uint8_t on[4] = {1, 0, 0, 0};
    EXPECT_EQ(TRQ5_2_SetSetting(link.id, 1, 16, 0, 3, 0, on, sizeof on), TRQ5_OK);
    const std::vector<frame> seen = link.frames();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], write_of(142, 1));
    EXPECT_EQ(seen[1], write_of(336, 12));
}

TEST(SettingEntries, SecondFamilySettingAddressesTheSameItem) {
    std::vector<std::vector<frame>> traffic;
    for (int family = 1; family <= 2; ++family) {
        opened_device link("127.0.9.28");
        link.open_quietly();
        std::uint8_t on[4] = {1, 0, 0, 0};
        const TRQ5_TARGET_SETTING batch_on{16, 0, 3, 0, 0, 0, 0, 0};
        // The second family passes the address parts as separate arguments; the differing fourth
        // part (9 against 0) changes no frame.
        const int code = family == 1 ? TRQ5_SetSetting(link.id, 1, batch_on, on, sizeof on, nullptr)
                                     : TRQ5_2_SetSetting(link.id, 1, 16, 0, 3, 9, on, sizeof on);
        EXPECT_EQ(code, TRQ5_OK);
        traffic.push_back(link.frames());
    }
    EXPECT_FALSE(traffic[0].empty());
    // Both families must produce the same non-empty list of frames.
    EXPECT_EQ(traffic[0], traffic[1]);
}

TEST(SettingEntries, SettingReadReachesTheItemWithoutStopping) {
    opened_device link("127.0.9.29");
    link.open_quietly();
    ASSERT_EQ(TRQ5_StartMeasure(link.id), TRQ5_OK);
    link.sensor.clear_traffic();
    std::uint32_t mode = 0;
    // The read gets its value (1 here) from the sensor, and no 142 write appears among the frames.
    EXPECT_EQ(TRQ5_2_GetSetting(link.id, 16, 0, 3, 0, &mode, sizeof mode), TRQ5_OK);
    EXPECT_EQ(mode, 1u);
    for (const frame& seen : link.frames()) EXPECT_NE(seen, write_of(142, 1));
}

TEST(SettingEntries, AbsentDeviceIsReported) {
    const TRQ5_TARGET_SETTING any{16, 0, 3, 0, 0, 0, 0, 0};
    std::uint32_t value = 1;
    // Id 77 is never opened, so all three calls report TRQ5_ERR_NO_DEVICE.
    EXPECT_EQ(TRQ5_SetSetting(77, 1, any, &value, sizeof value, nullptr), TRQ5_ERR_NO_DEVICE);
    EXPECT_EQ(TRQ5_GetSetting(77, 1, any, &value, sizeof value), TRQ5_ERR_NO_DEVICE);
    EXPECT_EQ(TRQ5_2_GetSetting(77, 16, 0, 3, 0, &value, sizeof value), TRQ5_ERR_NO_DEVICE);
}

}  // namespace
