// The client's register access, mode switch, commands and device facts against an emulated
// sensor, and what they answer with no device open. Addresses 127.0.22.150 to 127.0.22.179.
#include <gtest/gtest.h>

#include <QRegExp>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/client/client_direction.h"
#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "client_traffic.h"
#include "own_client.h"
#include "support/client_fixture.h"
#include "support/setting_exchange.h"

namespace {

using setting_exchange::address;
using setting_exchange::failing;
using setting_exchange::frame;
using setting_exchange::malformed;
using setting_exchange::r;
using setting_exchange::refused;
using setting_exchange::then;
using setting_exchange::w;

using clientDirection::read;
using clientDirection::write;
// Result the client gives when no device is open. The tests expect it after disconnectSensor from
// firmwareVersion, serialNumber, headModel and accessRegister, and from a fresh own_client for
// measureSwitch and rebootController.
constexpr int no_device = 4097;
// Result of a refused call. measureSwitch gives it in batch mode in either direction. triggerOnce
// gives it when the multiple-exposure read is refused with that mode off.
constexpr int out_of_range = 5001;

// The kit's register image of the client's device, as its open left it.
void set_image_register(LinelaserClient& client, std::uint32_t reg, std::uint32_t value) {
    // Writes only the kit's copy of the device's registers, not the emulated sensor. readRegister
    // and firmwareVersion then see the value without any frame reaching the sensor.
    const client_manager::device device =
        get_client_manager().get(ClientTestAccess(client).deviceId());
    // An ASSERT inside a void helper returns from the helper only. The calling test goes on, so a
    // missing device shows up as this failure followed by the caller's own.
    ASSERT_TRUE(device) << "no open device";
    device->cmd.settings.set_regvals(reg, value);
}

// One measureSwitch case. presets are loaded into the emulated sensor before connect. set is the
// direction. value goes to the call by pointer. frames is the traffic expected after connect, and
// result is the expected return.
struct switch_case {
    const char* name;
    std::vector<register_preset> presets;
    int set;
    int value;
    std::vector<frame> frames;
    int result;
};

TEST(MeasureSwitch, RefusesInBatchModeAndSelectsTheModeOnAWrite) {
    // The three reads that come before the mode writes, in this order. In the batch-mode cases the
    // expected traffic is empty, so there the refusal comes before any frame at all.
    const std::vector<frame> checks = {r(clientRegisters::batchMode), r(143),
                                       r(clientRegisters::batchBusy)};
    // A write of 0 writes 194 := 0 and turns imageOutput on. Any other value, such as 7, writes
    // 194 := 5 and turns imageOutput off. Both then read imagingMode back. A read outside batch
    // mode is refused with no traffic.
    const std::vector<switch_case> cases = {
        {"batch mode refuses a write",
         {{clientRegisters::batchMode, 1}},
         write,
         1,
         {},
         out_of_range},
        {"batch mode refuses a read", {{clientRegisters::batchMode, 1}}, read, 1, {}, out_of_range},
        {"a read does nothing", {}, read, 1, {}, refused},
        {"0 selects the camera image",
         {},
         write,
         0,
         then(checks,
              {w(194, 0), w(clientRegisters::imageOutput, 1), r(clientRegisters::imagingMode)}),
         0},
        {"any other value selects profiles",
         {},
         write,
         7,
         then(checks,
              {w(194, 5), w(clientRegisters::imageOutput, 0), r(clientRegisters::imagingMode)}),
         0},
    };
    // The five cases take address parts 150 to 154, just below the 155 that XPitch uses.
    int last_part = 150;
    for (const switch_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture on an address of its own per case, so a preset such as batchMode := 1
        // does not carry into the next case.
        const std::string address = accessor_test_address(last_part++);
        client_fixture fixture(address.c_str(), c.presets);
        ASSERT_EQ(fixture.connect(), 0);
        // Clearing after connect leaves only the traffic of measureSwitch itself to compare.
        fixture.sensor.clear_traffic();
        // The cases are const and the call writes through the pointer, so it gets a copy.
        int value = c.value;
        EXPECT_EQ(fixture.client.measureSwitch(c.set, &value), c.result);
        EXPECT_EQ(sensor_frames(fixture), c.frames);
    }
}

// Register 285 counts units of 0.00001 mm: the preset 1234 reads as 0.01234 mm, with a single read
// of 285.
TEST(XPitch, WritesTheNearestUnitAndReadsMillimetres) {
    client_fixture fixture("127.0.22.155", {{285, 1234}});
    ASSERT_EQ(fixture.connect(), 0);
    LinelaserClient& client = fixture.client;

    double mm = 0.0;
    fixture.sensor.clear_traffic();
    EXPECT_EQ(client.xPitch(read, &mm), 0);
    EXPECT_DOUBLE_EQ(mm, 0.01234);
    EXPECT_EQ(sensor_frames(fixture), std::vector<frame>{r(285)});

    // 0.009 x 100000 is 899.99999... in binary; truncated it would lower the pitch.
    mm = 0.009;
    // Only the write frame must appear, with the rounded 900.
    fixture.sensor.clear_traffic();
    EXPECT_EQ(client.xPitch(write, &mm), 0);
    EXPECT_EQ(sensor_frames(fixture), std::vector<frame>{w(285, 900)});
    // The emulated sensor stored the value as well, not just received the frame.
    EXPECT_EQ(fixture.sensor.state().get_register(285), 900u);

    // With the read of 285 failing, the call returns non-zero and mm keeps its 2.5.
    fixture.sensor.inject(failing(read_command, 285));
    mm = 2.5;
    EXPECT_NE(client.xPitch(read, &mm), 0);
    EXPECT_EQ(mm, 2.5) << "a failed read changed the value";
}

// Registers 134, 135 and 166, in that order, are printed in lowercase hex without padding and
// joined by dots. 1280 is 0x500, 1290 is 0x50a and 4158 is 0x103e, which gives 500.50a.103e.
TEST(FirmwareVersion, JoinsTheThreeRegistersInHexadecimal) {
    client_fixture fixture("127.0.22.156");
    ASSERT_EQ(fixture.connect(), 0);
    set_image_register(fixture.client, 134, 1280);
    set_image_register(fixture.client, 135, 1290);
    set_image_register(fixture.client, 166, 4158);
    QString text;
    EXPECT_EQ(fixture.client.firmwareVersion(&text), 0);
    EXPECT_EQ(text.toStdString(), "500.50a.103e");

    // With no device the call gives no_device and leaves the caller's text as it was.
    fixture.client.disconnectSensor();
    text = "kept";
    EXPECT_EQ(fixture.client.firmwareVersion(&text), no_device);
    EXPECT_EQ(text.toStdString(), "kept");
}

// serialNumber's first text is the laser model's model_name, not head_model, which only headModel
// returns. The second text is the serial from the identity block.
TEST(DeviceTexts, SerialNumberGivesTheModelNameFirstAndTheDeviceSerialSecond) {
    client_fixture fixture("127.0.22.157");
    emulator::laser_model model;
    model.head_model = "CV-HEAD-7";
    model.model_name = "CVL-NAME-3";
    fixture.sensor.state().set_laser_model(model);
    std::vector<std::uint8_t> identity(512, 0);
    const std::string serial = "SN-0042";
    std::memcpy(identity.data() + 4, serial.data(), serial.size());  // after the 4-byte tag
    fixture.sensor.state().set_identity_block(identity);
    ASSERT_EQ(fixture.connect(), 0);

    QString first;
    QString second;
    EXPECT_EQ(fixture.client.serialNumber(&first, &second), 0);
    EXPECT_EQ(first.toStdString(), "CVL-NAME-3");
    EXPECT_EQ(second.toStdString(), "SN-0042");
    QString head;
    EXPECT_EQ(fixture.client.headModel(&head), 0);
    EXPECT_EQ(head.toStdString(), "CV-HEAD-7");

    fixture.client.disconnectSensor();
    // The chained assignment sets all three to "kept". The final concatenation checks that none of
    // the three calls touched its text.
    first = second = head = "kept";
    EXPECT_EQ(fixture.client.serialNumber(&first, &second), no_device);
    EXPECT_EQ(fixture.client.headModel(&head), no_device);
    EXPECT_EQ(first + second + head, "keptkeptkept");
}

// Unlike xPitch, a failed read here, or a call with no device, zeroes the caller's value instead
// of keeping it.
TEST(AccessRegister, ReturnsTheKitsResultAndLeaves0AfterAFailedRead) {
    client_fixture fixture("127.0.22.158", {{320, 77}});
    ASSERT_EQ(fixture.connect(), 0);
    LinelaserClient& client = fixture.client;

    std::uint32_t value = 0;
    EXPECT_EQ(client.accessRegister(read, 320, &value), 0);
    EXPECT_EQ(value, 77u);

    value = 0x1234;
    fixture.sensor.clear_traffic();
    // Register 330 is heightCorrectionOn. Direction 2 behaves as a write because only 0 reads.
    EXPECT_EQ(client.accessRegister(2, 330, &value), 0) << "any non-zero direction writes";
    EXPECT_EQ(sensor_frames(fixture),
              std::vector<frame>{w(clientRegisters::heightCorrectionOn, 0x1234)});

    fixture.sensor.inject(failing(read_command, 320));
    value = 55;
    // The sensor's failure comes back as malformed, and value drops from 55 to 0.
    EXPECT_EQ(client.accessRegister(read, 320, &value), malformed);
    EXPECT_EQ(value, 0u);

    // A failed write gives the same malformed result.
    fixture.sensor.inject(failing(write_command, 330));
    value = 9;
    EXPECT_EQ(client.accessRegister(write, 330, &value), malformed);

    fixture.client.disconnectSensor();
    value = 55;
    EXPECT_EQ(client.accessRegister(read, 320, &value), no_device);
    EXPECT_EQ(value, 0u);
}

// The float's four bytes travel unconverted as the register's 32 bits. 326 is tiltBeginLeftX and
// 327 is tiltBeginRightX.
TEST(AccessRegister, BytesTravelAsTheRegistersFourBytes) {
    client_fixture fixture("127.0.22.159");
    ASSERT_EQ(fixture.connect(), 0);
    LinelaserClient& client = fixture.client;

    float factor = 1.5f;  // 0x3FC00000 in IEEE single precision
    EXPECT_EQ(client.accessRegisterBytes(write, 326, &factor), 0);
    EXPECT_EQ(fixture.sensor.state().get_register(clientRegisters::tiltBeginLeftX), 0x3FC00000u);

    // -2.5f has sign 1, exponent 128 and fraction 0.25, hence 0xC0200000.
    fixture.sensor.state().set_register(clientRegisters::tiltBeginRightX, 0xC0200000u);  // -2.5f
    float read_back = 0.0f;
    EXPECT_EQ(client.accessRegisterBytes(read, 327, &read_back), 0);
    EXPECT_EQ(read_back, -2.5f);

    // As with accessRegister, a failed read zeroes the float.
    fixture.sensor.inject(failing(read_command, 327));
    read_back = 7.0f;
    EXPECT_EQ(client.accessRegisterBytes(read, 327, &read_back), malformed);
    EXPECT_EQ(read_back, 0.0f);
}

// readRegister returns the kit's image value as an int. It gives -1 with no device open. A stored
// 0xFFFFFFFF comes back as -1 too, so the two cannot be told apart.
TEST(ReadRegister, GivesTheRegisterImageOrMinus1) {
    client_fixture fixture("127.0.22.160");
    EXPECT_EQ(fixture.client.readRegister(clientRegisters::batchMode), -1) << "no device open";
    ASSERT_EQ(fixture.connect(), 0);
    set_image_register(fixture.client, 400, 1234);
    set_image_register(fixture.client, 401, 0xFFFFFFFFu);
    fixture.sensor.clear_traffic();
    EXPECT_EQ(fixture.client.readRegister(400), 1234);
    EXPECT_EQ(fixture.client.readRegister(401), -1);
    // No frame at all: the value comes from the image set above, not from a sensor read.
    EXPECT_EQ(sensor_frames(fixture), std::vector<frame>{}) << "the image is read, not the sensor";
}

// yPitch takes register 284 in 0.00001 mm only when yIntervalOn (283) reads 1. When it is off, or
// when either read fails, it falls back to the X pitch from 285.
TEST(YPitch, TheYIntervalWhenItIsOnElseTheXPitch) {
    struct pitch_case {
        const char* name;
        std::vector<register_preset> presets;
        std::optional<emulator::fault> fault;
        double expected_mm;
    };
    // The sensor's X pitch, 285, is 1000 units: 0.01 mm.
    const std::vector<pitch_case> cases = {
        {"interval on", {{clientRegisters::yIntervalOn, 1}, {284, 900}}, {}, 0.009},
        {"interval off", {{clientRegisters::yIntervalOn, 0}, {284, 900}}, {}, 0.01},
        {"switch unreadable",
         {{clientRegisters::yIntervalOn, 1}, {284, 900}},
         failing(read_command, 283),
         0.01},
        {"interval unreadable",
         {{clientRegisters::yIntervalOn, 1}, {284, 900}},
         failing(read_command, 284),
         0.01},
    };
    // Address parts 161 to 164, between ReadRegister's 160 and SensorCommands' 165.
    int last_part = 161;
    for (const pitch_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string address = accessor_test_address(last_part++);
        client_fixture fixture(address.c_str(), c.presets);
        ASSERT_EQ(fixture.connect(), 0);
        // The fault goes in after connect, so connecting itself is not affected by the failing
        // read.
        if (c.fault) fixture.sensor.inject(*c.fault);
        EXPECT_DOUBLE_EQ(fixture.client.yPitch(), c.expected_mm);
    }
}

TEST(SensorCommands, ReachTheSensor) {
    client_fixture fixture("127.0.22.165", {{clientRegisters::imagingMode, 0}});
    ASSERT_EQ(fixture.connect(), 0);
    LinelaserClient& client = fixture.client;
    // Clears the traffic, runs one command, checks its result and returns only the frames that
    // command caused.
    const auto frames_after = [&](const std::function<int()>& command, int result) {
        fixture.sensor.clear_traffic();
        EXPECT_EQ(command(), result);
        return sensor_frames(fixture);
    };

    EXPECT_EQ(frames_after([&] { return client.rebootController(); }, 0),
              std::vector<frame>{w(227, 1)});
    // setRegister272 writes 0 for 0 and 1 for any other value, as the 5 case shows.
    EXPECT_EQ(frames_after([&] { return client.setRegister272(0); }, 0),
              std::vector<frame>{w(272, 0)});
    EXPECT_EQ(frames_after([&] { return client.setRegister272(5); }, 0),
              std::vector<frame>{w(272, 1)});
    // The kit starts a measurement only in batch mode.
    EXPECT_EQ(frames_after([&] { return client.startMeasure(0); }, 5005), std::vector<frame>{});
    // A software trigger; the multiple-exposure read is refused while that mode is off.
    EXPECT_EQ(frames_after([&] { return client.triggerOnce(); }, out_of_range),
              std::vector<frame>{w(2, 1)});

    // 7 has no common factor with 256, so i * 7 truncated to a byte gives 256 different values. A
    // shifted or reordered block cannot compare equal.
    std::vector<std::uint8_t> mask(256);
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<std::uint8_t>(i * 7);
    EXPECT_EQ(client.ignoreAreaBlock(write, 1, mask.data(), 256), 0);
    EXPECT_EQ(fixture.sensor.state().mask_block(false), mask);
    std::vector<std::uint8_t> read_back(256, 0);
    EXPECT_EQ(client.ignoreAreaBlock(read, 1, read_back.data(), 256), 0);
    EXPECT_EQ(read_back, mask);
    // A length of 255 instead of 256 is refused.
    EXPECT_EQ(client.ignoreAreaBlock(write, 1, mask.data(), 255), refused);
}

// The values a client gives before any connect: no rates, a profile width of 4096, an image width
// of 2048 and -9999.0 as the null height. sdkVersion works anyway and gives four dotted numbers.
TEST(DeviceFacts, WithoutADevice) {
    own_client client;
    EXPECT_EQ(client.realMaxHz(), 0);
    std::vector<int> rates;
    EXPECT_EQ(client.samplingFrequencies(&rates), 0);
    EXPECT_TRUE(rates.empty());
    EXPECT_EQ(client.profileWidth(), 4096);
    EXPECT_EQ(client.imageWidth(), 2048);
    EXPECT_EQ(client.takeWarning(), 0);
    EXPECT_EQ(client.zNullValue(), -9999.0);
    int mode = 1;
    EXPECT_EQ(client.measureSwitch(write, &mode), no_device);
    EXPECT_EQ(client.rebootController(), no_device);
    QString version;
    EXPECT_EQ(client.sdkVersion(&version), 0);
    EXPECT_TRUE(QRegExp("\\d+\\.\\d+\\.\\d+\\.\\d+").exactMatch(version)) << version.toStdString();
}

// The list is the standard rates up to and including realMaxHz, in ascending order. copy_if keeps
// the list's order, and a rate equal to the maximum stays in.
TEST(DeviceFacts, SamplingRatesStopAtTheSensorsMaximum) {
    client_fixture fixture("127.0.22.166");
    ASSERT_EQ(fixture.connect(), 0);
    const int maximum = fixture.client.realMaxHz();
    ASSERT_GT(maximum, 0);
    const std::vector<int> standard_rates = {10,   20,    50,    100,   200,   500,  1000, 2000,
                                             3000, 3500,  4000,  5000,  6000,  7000, 7700, 8000,
                                             9000, 10000, 12000, 14000, 20000, 23000};
    std::vector<int> expected;
    std::copy_if(standard_rates.begin(), standard_rates.end(), std::back_inserter(expected),
                 [maximum](int rate) { return rate <= maximum; });
    std::vector<int> rates;
    EXPECT_EQ(fixture.client.samplingFrequencies(&rates), 0);
    EXPECT_EQ(rates, expected) << "maximum " << maximum << " Hz";
}

}  // namespace
