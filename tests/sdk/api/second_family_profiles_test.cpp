/*
 * Covers the second-family profile calls. It checks what each call returns for a device id that
 * was never opened, and how TRQ5_2_GetSingleProfile depends on register 149. It also checks which
 * registers the encoder, count and pitch queries read, and when the Y pitch skips its interval
 * read. The tests drive an opened_device emulator, set registers directly, inject wrong-register
 * faults and inspect the recorded frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "opened_device.h"

namespace {

// This id is never opened in these tests, so every call below takes its no-device path.
constexpr int absent_id = 4242;

TEST(SecondFamilyProfiles, AnAbsentDeviceGivesEachFunctionsOwnValue) {
    int32_t heights[4] = {};
    uint8_t intensities[4] = {};
    int32_t encoders[4] = {};
    uint64_t values[4] = {};
    int encoder = 99;
    // The output argument is left untouched: encoder keeps its 99.
    EXPECT_EQ(TRQ5_2_GetSingleProfile(absent_id, heights, &encoder), -1);
    EXPECT_EQ(encoder, 99);
    EXPECT_EQ(TRQ5_2_GetCurrentEncoder(absent_id, nullptr), -1);
    // These queries do not share one error value; each has its own fixed answer for an absent
    // device, and the test pins each one.
    EXPECT_EQ(TRQ5_2_ProfilePointSetCount(absent_id, nullptr), -4097);
    EXPECT_EQ(TRQ5_2_ProfilePointCount(absent_id, nullptr), -1);
    EXPECT_EQ(TRQ5_2_ProfileDataWidth(absent_id, nullptr), 4096);
    EXPECT_EQ(TRQ5_2_ProfileData_XPitch(absent_id, nullptr), 4097.0);
    EXPECT_EQ(TRQ5_2_ProfileData_YPitch(absent_id, nullptr), -1.0);

    TRQ5_2_BATCH_INFO batch{};
    EXPECT_EQ(TRQ5_2_ReceiveData(absent_id, nullptr), TRQ5_ERR_NO_DEVICE);
    EXPECT_EQ(TRQ5_2_ReceiveDataAuto(absent_id, &batch, nullptr, nullptr, 0), TRQ5_ERR_NO_DEVICE);
    EXPECT_EQ(TRQ5_2_GetBatchTimes(absent_id, nullptr), TRQ5_ERR_NO_DEVICE);
    EXPECT_EQ(TRQ5_2_GetProfileData(absent_id, nullptr, heights), TRQ5_ERR_NO_DEVICE);
    EXPECT_EQ(TRQ5_2_GetIntensityData(absent_id, nullptr, intensities), TRQ5_ERR_NO_DEVICE);
    EXPECT_EQ(TRQ5_2_GetEncoder(absent_id, nullptr, encoders), TRQ5_ERR_NO_DEVICE);
    EXPECT_EQ(TRQ5_2_GetTimestamps(absent_id, nullptr, values), TRQ5_ERR_NO_DEVICE);

    EXPECT_EQ(TRQ5_2_SatrtIOBatchRollData(absent_id), TRQ5_ERR_NO_DEVICE);
    EXPECT_EQ(TRQ5_2_SatrtBatchRollData(absent_id), TRQ5_ERR_NO_DEVICE);
    EXPECT_EQ(TRQ5_2_SetBatchRollProfilePoint(absent_id, nullptr, 5), TRQ5_ERR_NO_DEVICE);
    EXPECT_EQ(TRQ5_2_GetBatchRollData(absent_id, nullptr, heights, intensities, encoders, values,
                                      nullptr, 1),
              TRQ5_ERR_NO_DEVICE);
    // The batch point getters take the id by pointer and answer null both for an unknown id and
    // for a null pointer.
    EXPECT_EQ(TRQ5_2_GetBatchProfilePoint(&absent_id, 0), nullptr);
    EXPECT_EQ(TRQ5_2_GetBatchIntensityPoint(&absent_id, 0), nullptr);
    EXPECT_EQ(TRQ5_2_GetBatchEncoderPoint(&absent_id, 0), nullptr);
    EXPECT_EQ(TRQ5_2_GetBatchTimestamps(&absent_id, 0), nullptr);
    EXPECT_EQ(TRQ5_2_GetBatchProfilePoint(nullptr, 0), nullptr);

    TRQ5_2_MODEL_INFO model{};
    EXPECT_EQ(TRQ5_2_GetModels(absent_id), nullptr);
    EXPECT_EQ(TRQ5_2_GetHeaderSerial(absent_id, 0), nullptr);
    EXPECT_EQ(TRQ5_2_GetModelInfos(absent_id, &model), TRQ5_ERR_NO_DEVICE);
    EXPECT_EQ(TRQ5_2_GetModelInfos(absent_id, nullptr), TRQ5_ERR_NO_DEVICE);
}

TEST(SecondFamilyProfiles, SingleProfileWaitsForTheSensorToBeFree) {
    opened_device link("127.0.11.1", 31);
    link.open_quietly();
    std::vector<int32_t> profile(4096, 12345);
    int encoder = -7;

    // A nonzero register 149 makes the call refuse with TRQ5_ERR_OUT_OF_RANGE before it writes
    // anything.
    link.sensor.state().set_register(149, 1);
    EXPECT_EQ(TRQ5_2_GetSingleProfile(link.id, profile.data(), &encoder), TRQ5_ERR_OUT_OF_RANGE);
    EXPECT_EQ(encoder, -7);
    // Every height still holds 12345, so nothing reached the caller's profile buffer.
    EXPECT_TRUE(std::all_of(profile.begin(), profile.end(), [](int32_t h) { return h == 12345; }));

    // A reply for the wrong register on the 149 read ends the call with -1, and encoder again
    // stays at -7.
    link.sensor.inject(fault_on(emulator::fault_kind::wrong_register, read_cmd, 149));
    EXPECT_EQ(TRQ5_2_GetSingleProfile(link.id, profile.data(), &encoder), -1);
    EXPECT_EQ(encoder, -7);

    link.sensor.state().set_register(149, 0);
    link.sensor.state().set_register(196, 4321);
    // With 149 clear the profile is read, and the encoder value comes from register 196.
    EXPECT_EQ(TRQ5_2_GetSingleProfile(link.id, profile.data(), &encoder), TRQ5_OK);
    EXPECT_EQ(encoder, 4321);
    EXPECT_FALSE(std::all_of(profile.begin(), profile.end(), [](int32_t h) { return h == 12345; }));
}

TEST(SecondFamilyProfiles, CountsAndPitchesComeFromTheirRegisters) {
    opened_device link("127.0.11.2", 32);
    link.open_quietly();
    emulator::sensor_state& sensor = link.sensor.state();
    sensor.set_register(196, 777);
    sensor.set_register(293, 640);
    sensor.set_register(285, 2000);
    EXPECT_EQ(TRQ5_2_GetCurrentEncoder(link.id, nullptr), 777);
    EXPECT_EQ(TRQ5_2_ProfilePointSetCount(link.id, nullptr), 640);
    EXPECT_EQ(TRQ5_2_ProfileDataWidth(link.id, nullptr), 4096);
    // Register 285 = 2000 is returned as 0.02, the register divided by 100000.
    EXPECT_DOUBLE_EQ(TRQ5_2_ProfileData_XPitch(link.id, nullptr), 0.02);
    EXPECT_EQ(TRQ5_2_ProfilePointCount(link.id, nullptr), 0);  // nothing received yet

    link.sensor.inject(fault_on(emulator::fault_kind::wrong_register, read_cmd, 196));
    EXPECT_EQ(TRQ5_2_GetCurrentEncoder(link.id, nullptr), -1);
    link.sensor.inject(fault_on(emulator::fault_kind::wrong_register, read_cmd, 285));
    // A failed 285 read returns TRQ5_ERR_TRANSFER converted to double, not the -1 that the encoder
    // query gives.
    EXPECT_EQ(TRQ5_2_ProfileData_XPitch(link.id, nullptr), double(TRQ5_ERR_TRANSFER));
}

TEST(SecondFamilyProfiles, YPitchOnlyWhileTheYIntervalIsOn) {
    opened_device link("127.0.11.3", 33);
    link.open_quietly();
    struct pitch_case {
        const char* what;
        std::uint32_t on;
        std::uint32_t interval;
        bool fail_interval_read;
        double pitch;
        bool interval_read;
    } cases[] = {
        {"interval on", 1, 5000, false, 0.05, true},
        {"interval off", 0, 5000, false, -1.0, false},
        {"interval unreadable", 1, 5000, true, -1.0, true},
    };
    // Register 283 switches the Y interval on or off. The call reads register 284 only while the
    // interval is on, and there 5000 becomes 0.05.
    for (const pitch_case& c : cases) {
        SCOPED_TRACE(c.what);
        link.sensor.state().set_register(283, c.on);
        link.sensor.state().set_register(284, c.interval);
        if (c.fail_interval_read)
            link.sensor.inject(fault_on(emulator::fault_kind::wrong_register, read_cmd, 284));
        // Traffic is cleared so that frames() holds only what this one YPitch call sent.
        link.sensor.clear_traffic();
        EXPECT_DOUBLE_EQ(TRQ5_2_ProfileData_YPitch(link.id, nullptr), c.pitch);
        const std::vector<opened_device::frame> seen = link.frames();
        // The test looks for the exact read frame of 284. The off case must not contain it. The
        // unreadable case must contain it, since the fault spoils only the reply.
        const bool read_284 = std::find(seen.begin(), seen.end(),
                                        opened_device::frame{read_cmd, 284, 0}) != seen.end();
        EXPECT_EQ(read_284, c.interval_read);
    }
}

}  // namespace
