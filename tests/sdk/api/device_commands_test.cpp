/*
 * Checks the kit's single-purpose device commands against the emulated sensor on an open link.
 * Each write command must send exactly one frame naming its register and value. An injected
 * wrong-register reply turns any command into a transfer error. Reads convert raw registers into
 * counts, hundredths of a degree and terminated texts. When a call makes two reads, the first
 * result reaches the caller before the second read fails. Some calls answer without talking to the
 * sensor, and every command reports an unopened id as having no device.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "opened_device.h"

namespace {

using frame = opened_device::frame;

// `expected` is the only frame the call may send; the failure table below also uses it to aim the
// injected fault.
struct command_case {
    const char* name;
    std::function<int(int)> call;
    frame expected;
};

TEST(DeviceCommands, EachCommandWritesItsRegister) {
    // Laser values map 0 to 0 and 50 to 32767, while 99 and anything above it all give 64879.
    const std::vector<command_case> cases = {
        {"reboot", [](int id) { return TRQ5_RebootController(id); }, write_of(227, 1)},
        {"laser 0", [](int id) { return TRQ5_ControlLaser(id, 0); }, write_of(158, 0)},
        {"laser 50", [](int id) { return TRQ5_ControlLaser(id, 50); }, write_of(158, 32767)},
        {"laser 99", [](int id) { return TRQ5_ControlLaser(id, 99); }, write_of(158, 64879)},
        {"laser 100", [](int id) { return TRQ5_ControlLaser(id, 100); }, write_of(158, 64879)},
        {"laser 255", [](int id) { return TRQ5_ControlLaser(id, 255); }, write_of(158, 64879)},
        {"trigger", [](int id) { return TRQ5_Trigger(id); }, write_of(2, 1)},
        {"clear memory", [](int id) { return TRQ5_ClearMemory(id); },
         write_of((2u << 16) | 277, 0)},
        {"x pitch", [](int id) { return TRQ5_SetXpitch(id, 1234); }, write_of(285, 1234)},
        {"x pitch, second family", [](int id) { return TRQ5_2_SetXpitch(id, 4321); },
         write_of(285, 4321)},
    };
    opened_device link("127.0.9.31");
    link.open_quietly();
    for (const command_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the traffic per case so that frames() holds only this command's frame.
        link.sensor.clear_traffic();
        EXPECT_EQ(c.call(link.id), TRQ5_OK);
        EXPECT_EQ(link.frames(), std::vector<frame>{c.expected});
    }
}

TEST(DeviceCommands, FailedTransferIsReportedAsOneCode) {
    const std::vector<command_case> cases = {
        {"reboot", [](int id) { return TRQ5_RebootController(id); }, write_of(227, 1)},
        {"laser", [](int id) { return TRQ5_ControlLaser(id, 10); }, write_of(158, 0)},
        {"trigger", [](int id) { return TRQ5_Trigger(id); }, write_of(2, 1)},
        {"clear memory", [](int id) { return TRQ5_ClearMemory(id); },
         write_of((2u << 16) | 277, 0)},
        {"x pitch", [](int id) { return TRQ5_SetXpitch(id, 1); }, write_of(285, 1)},
        {"x pitch read",
         [](int id) {
             std::uint32_t pitch = 0;
             return TRQ5_2_GetXpitch(id, &pitch);
         },
         frame{read_cmd, 285, 0}},
    };
    opened_device link("127.0.9.32");
    link.open_quietly();
    for (const command_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fault targets the frame type and register of the expected frame, so the sensor
        // answers that frame with another register.
        link.sensor.inject(fault_on(emulator::fault_kind::wrong_register,
                                    static_cast<std::uint8_t>(std::get<0>(c.expected)),
                                    std::get<1>(c.expected)));
        EXPECT_EQ(c.call(link.id), TRQ5_ERR_TRANSFER);
    }
}

TEST(DeviceCommands, CountsAndTemperaturesAreReadAndConverted) {
    opened_device link("127.0.9.33");
    link.open_quietly();
    emulator::sensor_state& state = link.sensor.state();
    state.set_register(203, 17);
    state.set_register(196, 4000);
    state.set_register(131, 3200);   // 25.00 degrees in 1/128 steps
    state.set_register(132, 38900);  // 299.14 K
    state.set_register(133, 45);
    state.set_register(285, 2500);

    int triggers = 0, pulses = 0;
    EXPECT_EQ(TRQ5_GetTriggerAndPulseCount(link.id, &triggers, &pulses), TRQ5_OK);
    EXPECT_EQ(triggers, 17);
    EXPECT_EQ(pulses, 4000);

    std::int16_t t1 = 0, t2 = 0, t3 = 0;
    EXPECT_EQ(TRQ5_GetHeadTemperature(link.id, &t1, &t2, &t3), TRQ5_OK);
    // 3200 / 128 = 25 degrees, reported in hundredths as 2500.
    EXPECT_EQ(t1, 2500);
    // Register 132 reads back as 2599, which is 299.14 K less 273.15 in hundredths.
    EXPECT_EQ(t2, 2599);
    EXPECT_EQ(t3, 45);

    std::uint32_t pitch = 0;
    EXPECT_EQ(TRQ5_GetXpitch(link.id, &pitch), TRQ5_OK);
    EXPECT_EQ(pitch, 2500u);
}

TEST(DeviceCommands, CountReadFailurePassesItsOwnCodeKeepingTheFirstCount) {
    opened_device link("127.0.9.34");
    link.open_quietly();
    link.sensor.state().set_register(203, 17);
    link.sensor.inject(fault_on(emulator::fault_kind::wrong_register, 161, 196));
    // The trigger count is written before the pulse read fails; the pulse count keeps its -1.
    int triggers = 0, pulses = -1;
    EXPECT_EQ(TRQ5_GetTriggerAndPulseCount(link.id, &triggers, &pulses), TRQ5_ERR_MALFORMED);
    EXPECT_EQ(triggers, 17);
    EXPECT_EQ(pulses, -1);
}

TEST(DeviceCommands, IdentityTextsComeTerminated) {
    opened_device link("127.0.9.35");
    link.open_quietly();
    // Filling with 'x' means that EXPECT_STREQ only passes if the kit writes a terminator within
    // the 17 bytes.
    char model[17];
    std::memset(model, 'x', sizeof model);
    EXPECT_EQ(TRQ5_GetHeadModel(link.id, model), TRQ5_OK);
    EXPECT_STREQ(model, link.sensor.state().get_laser_model().head_model.c_str());

    char controller[17];
    char head[17];
    std::memset(controller, 'x', sizeof controller);
    std::memset(head, 'x', sizeof head);
    EXPECT_EQ(TRQ5_GetSerialNumber(link.id, controller, head), TRQ5_OK);
    EXPECT_STREQ(head, link.sensor.state().get_laser_model().model_name.c_str());
    EXPECT_STREQ(controller, "CV00000001");

    // A null text or status pointer is reported as no device.
    EXPECT_EQ(TRQ5_GetHeadModel(link.id, nullptr), TRQ5_ERR_NO_DEVICE);
    EXPECT_EQ(TRQ5_GetSerialNumber(link.id, controller, nullptr), TRQ5_ERR_NO_DEVICE);
    EXPECT_EQ(TRQ5_GetAttentionStatus(link.id, nullptr), TRQ5_ERR_NO_DEVICE);
}

TEST(DeviceCommands, SerialReadTimeOutStillDeliversTheHeadSerial) {
    opened_device link("127.0.9.36");
    link.open_quietly();
    link.shorten_waits(200);
    // With no reply to 163, the head serial has already arrived while the controller buffer keeps
    // its text.
    link.sensor.inject(fault_on(emulator::fault_kind::no_reply, 163));
    char controller[17] = "untouched";
    char head[17];
    EXPECT_EQ(TRQ5_GetSerialNumber(link.id, controller, head), TRQ5_ERR_TIMEOUT);
    EXPECT_STREQ(head, link.sensor.state().get_laser_model().model_name.c_str());
    EXPECT_STREQ(controller, "untouched");
}

TEST(DeviceCommands, ProgramChangeAndQuery) {
    opened_device link("127.0.9.37");
    link.open_quietly();
    // Program 16 is refused as a transfer error before any frame is sent.
    EXPECT_EQ(TRQ5_ChangeActiveProgram(link.id, 16), TRQ5_ERR_TRANSFER);
    EXPECT_TRUE(link.sensor.traffic().empty());
    EXPECT_EQ(TRQ5_ChangeActiveProgram(link.id, 3), TRQ5_OK);
    EXPECT_EQ(link.sensor.state().active_program(), 3);
    std::uint8_t program = 0;
    EXPECT_EQ(TRQ5_GetActiveProgram(link.id, &program), TRQ5_OK);
    EXPECT_EQ(program, 3);
}

TEST(DeviceCommands, AnswersThatNeedNoSensor) {
    opened_device link("127.0.9.38");
    link.open_quietly();
    std::int16_t attention = 0;
    std::uint8_t memory = 0;
    EXPECT_EQ(TRQ5_GetAttentionStatus(link.id, &attention), TRQ5_OK);
    EXPECT_EQ(TRQ5_CheckMemoryAccess(link.id, &memory), TRQ5_OK);
    // This call reports no device even on an open link.
    EXPECT_EQ(TRQ5_InitializeSetting(link.id, 0, 0), TRQ5_ERR_NO_DEVICE);
    EXPECT_EQ(attention, 1);
    EXPECT_EQ(memory, 1);
    EXPECT_TRUE(link.sensor.traffic().empty());
    // Needs no link and returns the fixed value that stands for missing height data.
    EXPECT_EQ(TRQ5_GetZNullDataMM(), -9999.0);
}

TEST(DeviceCommands, AbsentDeviceIsReportedByEveryCommand) {
    // Id 79 is never opened, so each call must return no device.
    const std::vector<std::function<int()>> calls = {
        [] { return TRQ5_RebootController(79); },
        [] { return TRQ5_ReturnToFactorySetting(79); },
        [] { return TRQ5_ControlLaser(79, 1); },
        [] { return TRQ5_Trigger(79); },
        [] { return TRQ5_ClearMemory(79); },
        [] { return TRQ5_ReflectSetting(79, 0, 0); },
        [] { return TRQ5_RewriteTemporarySetting(79, 0); },
        [] { return TRQ5_ChangeActiveProgram(79, 1); },
        [] {
            char text[17];
            return TRQ5_GetHeadModel(79, text);
        },
        [] {
            std::uint8_t status = 0;
            return TRQ5_CheckMemoryAccess(79, &status);
        },
    };
    for (const auto& call : calls) EXPECT_EQ(call(), TRQ5_ERR_NO_DEVICE);
}

}  // namespace
