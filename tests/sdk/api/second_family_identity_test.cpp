/*
 * Checks the second-family identity calls against an emulated sensor. TRQ5_2_GetModelInfos gathers
 * the laser model, a block of registers and the controller serial into one struct.
 * TRQ5_2_GetModels and TRQ5_2_GetHeaderSerial hand out text buffers kept per device. Each test
 * seeds the emulator state, opens the device with open_quietly, then compares the returned values,
 * buffers or recorded frames.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "opened_device.h"

namespace {

// The identity block with the controller serial at bytes 4 to 19.
emulator::bytes identity_with_serial(const std::string& serial) {
    // The block starts all zero, so a serial shorter than 16 bytes is followed by a terminator
    // that EXPECT_STREQ can rely on.
    emulator::bytes block(512, 0);
    std::memcpy(block.data(), "SNID", 4);
    std::memcpy(block.data() + 4, serial.data(), serial.size());
    return block;
}

TEST(SecondFamilyIdentity, ModelInfosSumUpTheSensor) {
    opened_device link("127.0.11.40", 61);
    emulator::sensor_state& sensor = link.sensor.state();
    emulator::laser_model model;
    model.head_model = "CV-LP2048-WIDE16";  // all 16 bytes: the field stays unterminated
    model.model_name = "CVL100";
    sensor.set_laser_model(model);
    sensor.set_identity_block(identity_with_serial("CTRL-0042"));
    link.open_quietly();

    // The ranges come from a description read again now, not from the one of the open.
    model.z_max = 7000;
    model.z_min = -4000;
    sensor.set_laser_model(model);
    // These registers are set after the open, so they can only reach the struct through reads the
    // call itself makes. Register 285 = 2000 comes back as an x pitch of 0.02 mm. Register 284 =
    // 3000 comes back as a y pitch of 0.03 mm because register 283 turns the Y interval on.
    sensor.set_register(293, 640);
    sensor.set_register(285, 2000);
    sensor.set_register(283, 1);
    sensor.set_register(284, 3000);
    sensor.set_register(196, 55);
    sensor.set_register(294, 9);

    // A null struct is accepted: the call returns TRQ5_OK and sends no frame to the sensor.
    EXPECT_EQ(TRQ5_2_GetModelInfos(link.id, nullptr), TRQ5_OK);
    EXPECT_TRUE(link.sensor.traffic().empty());

    TRQ5_2_MODEL_INFO info;
    // Filling with 0x5A makes any byte the call leaves unwritten visible; for example
    // head_serial[31] must come back zero, not 0x5A.
    std::memset(&info, 0x5A, sizeof info);
    ASSERT_EQ(TRQ5_2_GetModelInfos(link.id, &info), TRQ5_OK);
    EXPECT_EQ(std::string(info.head_model, sizeof info.head_model), "CV-LP2048-WIDE16");
    EXPECT_EQ(info.point_set_count, 640);
    EXPECT_EQ(info.profile_width, 4096);
    EXPECT_DOUBLE_EQ(info.x_pitch_mm, 0.02);
    EXPECT_DOUBLE_EQ(info.y_pitch_mm, 0.03);
    EXPECT_STREQ(info.head_serial, "CVL100");
    EXPECT_STREQ(info.controller_serial, "CTRL-0042");
    EXPECT_EQ(info.head_serial[31], '\0');
    EXPECT_EQ(info.encoder, 55);
    EXPECT_EQ(info.batch_counter, 9);
    EXPECT_STREQ(info.kit_version, "1.0.18.0");
    // z_min -4000 and z_max 7000 arrive as -4.0 and 7.0 mm, that is, divided by 1000.
    EXPECT_DOUBLE_EQ(info.range_low_mm, -4.0);
    EXPECT_DOUBLE_EQ(info.range_high_mm, 7.0);
    // 4096 points 0.02 mm apart, centred on 0.
    EXPECT_NEAR(info.x_first_mm, -40.96, 1e-9);
    // The last point sits 2047 pitches from the centre, 2047 × 0.02 = 40.94, one pitch short of
    // the -2048 × 0.02 = -40.96 at the start.
    EXPECT_NEAR(info.x_last_mm, 40.94, 1e-9);
}

TEST(SecondFamilyIdentity, ModelInfosStopAtAFailedRead) {
    opened_device link("127.0.11.41", 62);
    link.open_quietly();
    // Shorter waits keep each unanswered request from holding its case for the full timeout.
    link.shorten_waits(150);
    struct failure_case {
        const char* what;
        std::uint8_t command;
        std::uint32_t reg;
        int result;
    } cases[] = {
        {"controller serial", 163, 0, TRQ5_ERR_TIMEOUT},
        {"batch counter", read_cmd, 294, -1},
        {"device description", 176, 0, -1},
    };
    // Every case withholds one reply. Only the controller-serial request (command 163) surfaces as
    // TRQ5_ERR_TIMEOUT; the batch-counter and description reads end the call with -1.
    for (const failure_case& c : cases) {
        SCOPED_TRACE(c.what);
        link.sensor.inject(fault_on(emulator::fault_kind::no_reply, c.command, c.reg));
        TRQ5_2_MODEL_INFO info{};
        EXPECT_EQ(TRQ5_2_GetModelInfos(link.id, &info), c.result);
        // Faults are cleared after each case, so the next case fails only at its own request.
        link.sensor.clear_faults();
    }
}

TEST(SecondFamilyIdentity, TextBuffersAreReusedAndClearedOnEachCall) {
    opened_device link("127.0.11.42", 63);
    emulator::laser_model model;
    model.head_model = "CV-LP2048-WIDE16";
    model.model_name = "CVL100-LONGNAME";
    link.sensor.state().set_laser_model(model);
    link.sensor.state().set_identity_block(identity_with_serial("CTRL-0042"));
    link.open_quietly();
    // device() exposes the client's cached model, which the test edits in place below.
    const client_manager::device device = link.device();
    ASSERT_TRUE(device);

    char* first = TRQ5_2_GetModels(link.id);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "CV-LP2048-WIDE16");
    // The cached head model is swapped for a shorter text, so the next call must refresh the
    // buffer and clear its tail.
    std::memset(device->cmd.model.head_model, 0, sizeof device->cmd.model.head_model);
    std::memcpy(device->cmd.model.head_model, "CV-S", 4);
    char* second = TRQ5_2_GetModels(link.id);
    // The same pointer comes back because the text lives in one buffer per device that each call
    // overwrites.
    EXPECT_EQ(second, first);
    EXPECT_STREQ(second, "CV-S");
    // The 28 bytes after "CV-S" are zero, so the first 32 bytes are cleared before each copy
    // rather than overwritten only up to the new terminator.
    EXPECT_EQ(std::string(first + 4, 28), std::string(28, '\0'));

    char* serial = TRQ5_2_GetHeaderSerial(link.id, 0);
    ASSERT_NE(serial, nullptr);
    EXPECT_STREQ(serial, "CVL100-LONGNAME");
    // Repeated serial calls also return the same buffer.
    EXPECT_EQ(TRQ5_2_GetHeaderSerial(link.id, 0), serial);

    // Only the controller serial fails, yet the head serial is not handed out either.
    link.shorten_waits(150);
    link.sensor.inject(fault_on(emulator::fault_kind::no_reply, 163));
    EXPECT_EQ(TRQ5_2_GetHeaderSerial(link.id, 0), nullptr);
    // The failure also zeroes the serial buffer, so a caller still holding the earlier pointer now
    // reads an empty string.
    EXPECT_EQ(std::string(serial, 32), std::string(32, '\0'));
}

}  // namespace
