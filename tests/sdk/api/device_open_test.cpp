/*
 * Exercises opening a sensor against a local emulator through opened_device. It covers which
 * register values an open accepts, and that a refused or failed open leaves the id free for a
 * later open. It also checks the order of register writes around the ready register, and how a
 * second open, closing twice and a missing listener behave. Each test uses its own loopback
 * address, and most of them start an opened_device there and read back the frames that the open
 * sent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "opened_device.h"
#include "sdk/api/device_opener.h"
#include "sdk/net/laserclient_cmd.h"
#include "support/low_port.h"

namespace {

using frame = opened_device::frame;

// The id is free again: nothing answers under it and a close finds nothing.
void expect_id_free(const opened_device& link) {
    EXPECT_FALSE(link.device());
    EXPECT_EQ(TRQ5_CommunicationClose(link.id), TRQ5_ERR_NO_DEVICE);
}

// One open attempt: value is written into register reg of the emulator before opening, expected is
// the code open must return, and voltage_top, when set, is the scale_max the device must report
// afterwards.
struct register_case {
    std::uint32_t reg;
    std::uint32_t value;
    int expected;
    std::optional<double> voltage_top;  // checked after a successful open
};

TEST(DeviceOpen, FirmwareRegistersDecideWhetherTheSensorIsServed) {
    // The cases bound the accepted range of 134 at 1024 and 3840, with 1023 and 3841 refused.
    // Within that range, 1024 and 1279 give a scale top of 4.9 and 1280 and 3840 give 3.3. For
    // 135, 1289 is refused, 1290 through 65280 open, and 65281 fails with a connection code rather
    // than a firmware one.
    const std::vector<register_case> cases = {
        {134, 1023, TRQ5_ERR_FIRMWARE, {}}, {134, 3841, TRQ5_ERR_FIRMWARE, {}},
        {134, 1024, TRQ5_OK, 4.9},          {134, 3840, TRQ5_OK, 3.3},
        {134, 1279, TRQ5_OK, 4.9},          {134, 1280, TRQ5_OK, 3.3},
        {135, 1289, TRQ5_ERR_FIRMWARE, {}}, {135, 1290, TRQ5_OK, {}},
        {135, 65280, TRQ5_OK, {}},          {135, 65281, TRQ5_ERR_CONNECT, {}},
    };
    for (const register_case& c : cases) {
        SCOPED_TRACE("register " + std::to_string(c.reg) + " = " + std::to_string(c.value));
        // A fresh link per case, so a refused open cannot leave state that the next case's open
        // would run into.
        opened_device link("127.0.9.1");
        link.sensor.state().set_register(c.reg, c.value);
        ASSERT_EQ(link.open(), c.expected);
        // Every refused open must hand its id back; the scale check only makes sense for an open
        // that went through.
        if (c.expected != TRQ5_OK) {
            expect_id_free(link);
            continue;
        }
        if (c.voltage_top) {
            EXPECT_DOUBLE_EQ(link.device()->cmd.scale_max, *c.voltage_top);
        }
    }
}

TEST(DeviceOpen, ForeignDescriptionIsRefusedAndTheIdFreed) {
    opened_device link("127.0.9.2");
    // The injected fault makes the sensor answer 176 with a wrong magic value, which the open must
    // take as a foreign description.
    link.sensor.inject(fault_on(emulator::fault_kind::wrong_magic, 176));
    EXPECT_EQ(link.open(), TRQ5_ERR_CONNECT);
    expect_id_free(link);
    // Nothing is left behind: the same id opens once the sensor describes itself properly.
    EXPECT_EQ(link.open(), TRQ5_OK);
}

TEST(DeviceOpen, FailedCalibrationReadPassesItsCodeAndFreesTheId) {
    opened_device link("127.0.9.3");
    // A short answer body for 177 must surface as that read's own failure code, not be folded into
    // the generic transfer error.
    link.sensor.inject(fault_on(emulator::fault_kind::short_body, 177));
    const int code = link.open();
    EXPECT_NE(code, TRQ5_OK);
    EXPECT_NE(code, TRQ5_ERR_TRANSFER);
    expect_id_free(link);
}

// load_calibration is called directly on a bare laserclient_cmd, so only the shape check is
// exercised, with no sensor involved.
TEST(DeviceOpen, CalibrationTableOfAnotherShapeIsRefused) {
    using table = std::vector<std::vector<double>>;
    // Every row holds 10 values, so only the row count or the shortened first row decides each
    // case.
    const std::vector<double> row(10, 0.5);
    struct shape_case {
        const char* name;
        table rows;
        int expected;
    };
    table short_first_row(2048, row);
    // Only the first row loses a value, which shows that the first row's length alone is enough to
    // refuse the table.
    short_first_row.front().pop_back();
    const std::vector<shape_case> cases = {
        {"empty", {}, TRQ5_ERR_BAD_DATA},
        {"2047 rows", table(2047, row), TRQ5_ERR_BAD_DATA},
        {"2049 rows", table(2049, row), TRQ5_ERR_BAD_DATA},
        {"first row of 9", short_first_row, TRQ5_ERR_BAD_DATA},
        {"2048 rows of 10", table(2048, row), TRQ5_OK},
    };
    for (const shape_case& c : cases) {
        SCOPED_TRACE(c.name);
        laserclient_cmd cmd;
        EXPECT_EQ(device_opener(cmd).load_calibration(c.rows), c.expected);
    }
}

// The open must write 0 to 272 before anything else and end with 297 = 3, 299 = 0 and finally 272
// = 1, leaving the register at 1 on the sensor.
TEST(DeviceOpen, ClearsTheReadyRegisterFirstAndSetsItLast) {
    opened_device link("127.0.9.4");
    ASSERT_EQ(link.open(), TRQ5_OK);
    const std::vector<frame> seen = link.frames();
    // At least four frames are needed so that the first write and the last three writes are
    // distinct frames.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen.front(), write_of(272, 0));
    const std::vector<frame> last(seen.end() - 3, seen.end());
    EXPECT_EQ(last, (std::vector<frame>{write_of(297, 3), write_of(299, 0), write_of(272, 1)}));
    EXPECT_EQ(link.sensor.state().get_register(272), 1u);
}

// Register 287 is set on the sensor before the open. Only the value 1 makes the open write 287 = 1
// again after the ready write, while 0 and 2 leave nothing after it.
TEST(DeviceOpen, BatchModeIsAppliedAgainOnlyWhenOn) {
    struct batch_case {
        std::uint32_t mode;
        bool applied;
    };
    for (const batch_case c : {batch_case{0, false}, batch_case{1, true}, batch_case{2, false}}) {
        SCOPED_TRACE("batch mode " + std::to_string(c.mode));
        opened_device link("127.0.9.5");
        link.sensor.state().set_register(287, c.mode);
        ASSERT_EQ(link.open(), TRQ5_OK);
        const std::vector<frame> seen = link.frames();
        // Frames after the ready write (272 = 1) are the ones that come after the ready register
        // is set; the ready write must be present for the split to mean anything.
        const auto ready = std::find(seen.begin(), seen.end(), write_of(272, 1));
        ASSERT_NE(ready, seen.end());
        const std::vector<frame> after(ready + 1, seen.end());
        if (!c.applied) {
            EXPECT_TRUE(after.empty());
            continue;
        }
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after.back(), write_of(287, 1));
    }
}

// A second open of an id that is already open must not dial again. The first connection keeps
// working, as a register changed after the open is read back live through it.
TEST(DeviceOpen, SecondOpenOfAnOpenIdLeavesTheFirstConnection) {
    opened_device link("127.0.9.6");
    ASSERT_EQ(link.open(), TRQ5_OK);
    EXPECT_EQ(link.open(), TRQ5_ERR_ALREADY_OPEN);
    EXPECT_EQ(link.sensor.command_connections(), 1);
    // The value is set only after the open, so reading 777 proves the read reached the sensor
    // rather than returning something cached at open time.
    link.sensor.state().set_register(285, 777);
    std::uint32_t pitch = 0;
    EXPECT_EQ(TRQ5_GetXpitch(link.id, &pitch), TRQ5_OK);
    EXPECT_EQ(pitch, 777u);
}

TEST(DeviceOpen, CloseTwiceFindsNothingTheSecondTime) {
    opened_device link("127.0.9.7");
    // Closing an id that was never opened already reports no device.
    EXPECT_EQ(TRQ5_CommunicationClose(link.id), TRQ5_ERR_NO_DEVICE);
    ASSERT_EQ(link.open(), TRQ5_OK);
    // A close through the TRQ5_2_ entry point frees an id opened by TRQ5_EthernetOpen, so the
    // following TRQ5_CommunicationClose finds nothing.
    EXPECT_EQ(TRQ5_2_CommClose(link.id), TRQ5_OK);
    EXPECT_EQ(TRQ5_CommunicationClose(link.id), TRQ5_ERR_NO_DEVICE);
    // Traffic is cleared so that any frame the trigger sent would show; a trigger on a closed id
    // must send none.
    link.sensor.clear_traffic();
    EXPECT_EQ(TRQ5_Trigger(link.id), TRQ5_ERR_NO_DEVICE);
    EXPECT_TRUE(link.sensor.traffic().empty());
}

TEST(DeviceOpen, NoSensorListeningGivesAConnectionFailure) {
    opened_device link("127.0.9.8");
    // The address is taken while the emulator still runs, then the listener is stopped so the open
    // has nothing to connect to.
    TRQ5_ETHERNET_CONFIG address = link.config();
    link.sensor.stop();
    EXPECT_EQ(TRQ5_EthernetOpen(link.id, &address), TRQ5_ERR_CONNECT);
    expect_id_free(link);
}

TEST(DeviceOpen, SecondFamilyOpenUsesTheFixedCommandPort) {
    // The test runs only where port 7 can be bound on this address, because TRQ5_2_EthernetOpen
    // takes no port and dials a fixed one.
    SKIP_UNLESS_PORT_BINDS("127.0.9.9", 7);
    emulator::sensor_emulator sensor("127.0.9.9", 7, 0);
    ASSERT_TRUE(sensor.start()) << sensor.error();
    const std::uint8_t address[4] = {127, 0, 9, 9};
    // Id 5 with just the four address bytes; exactly one command connection on the emulator
    // confirms that the fixed port was dialled.
    EXPECT_EQ(TRQ5_2_EthernetOpen(5, address), TRQ5_OK);
    EXPECT_EQ(sensor.command_connections(), 1);
    EXPECT_EQ(TRQ5_2_CommClose(5), TRQ5_OK);
}

}  // namespace
