// The IO page: what it shows of the client's IO record, live against an emulated sensor, and
// its copy and reset buttons. Addresses 127.0.81.1 to 127.0.81.19.
#include "settings/io_listen_form.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "named_control.h"
#include "sdk/net/sensor_registers.h"
#include "support/client_fixture.h"
#include "support/client_traffic.h"
#include "support/qt_print.h"
#include "support/setting_exchange.h"

namespace {

using setting_exchange::address;
using setting_exchange::fault_on;
using setting_exchange::frame;
using setting_exchange::r;
using setting_exchange::run;
using setting_exchange::w;

// These are the exact sheets the page sets. colours() compares the whole text, so any other sheet
// shows as '?'.
const QString green = "background-color: green;color: white;border:0px";
const QString red = "background-color: red;color: white;border:0px";
// This is the longest that each qWaitFor waits before a test fails.
constexpr int wait_ms = 5000;

// These are the five indicators fed by the IO record, in the order start, stop, A, B, Z.
const char* const shown_indicators[] = {"pushButton_m_start", "pushButton_m_stop",
                                        "pushButton_pin1", "pushButton_pin2", "pushButton_pin3"};

QString style(IOListenForm& page, const char* indicator) {
    return named_control<QPushButton>(page, indicator).styleSheet();
}
QString encoder_text(IOListenForm& page) {
    return named_control<QLineEdit>(page, "lineEdit_encoder_val").text();
}
QString batch_text(IOListenForm& page) {
    return named_control<QLineEdit>(page, "lineEdit_batch_nums").text();
}

// The five shown indicators' colours, "g" or "r" each, in the page's order.
std::string colours(IOListenForm& page) {
    std::string shown;
    for (const char* indicator : shown_indicators) {
        const QString sheet = style(page, indicator);
        shown += sheet == green ? 'g' : sheet == red ? 'r' : '?';
    }
    return shown;
}

// Writes the client's IO record directly, without a sensor, for the page's next tick to read.
void set_record(LinelaserClient& client, const IoStatus& status) {
    ClientTestAccess(client).setIoStatus(status);
}

// Counts the reads of one register in the sensor's traffic, used to see that the IO-status thread
// polls.
long count_frames_of(const client_fixture& fixture, std::uint32_t read_register) {
    const std::vector<frame> frames = sensor_frames(fixture);
    return std::count(frames.begin(), frames.end(), r(read_register));
}

IoStatus record(LinelaserClient& client) { return client.copyIoStatus(); }

TEST(IOListenForm, TheFormAsTheUserFindsIt) {
    IOListenForm page;
    page.show();
    EXPECT_EQ(page.size(), QSize(577, 522));
    const std::map<std::string, std::string> texts = {
        {"pushButton_m_start", "Measure Start"}, {"pushButton_m_stop", "Measure Stop"},
        {"pushButton_pin1", "IN_PIN_A"},         {"pushButton_pin2", "IN_PIN_B"},
        {"pushButton_pin3", "IN_PIN_Z"},         {"pushButton_pin4", "IN_PIN4"},
        {"pushButton_pin5", "IN_PIN5"},          {"pushButton_pin6", "IN_PIN6"},
        {"pushButton_pin7", "IN_PIN7"},          {"pushButton_pin8", "IN_PIN8"},
        {"pushButton_pin9", "IN_PIN9"},
    };
    for (const auto& [name, text] : texts) {
        const auto& indicator = named_control<QPushButton>(page, name.c_str());
        EXPECT_EQ(indicator.text().toStdString(), text);
        EXPECT_EQ(indicator.styleSheet(), red) << name;
        EXPECT_EQ(indicator.size(), QSize(121, 23)) << name;
        // String order marks pin4 to pin9 as hidden, since "pushButton_pin1" to "pin3" and the m_
        // names sort before "pushButton_pin4".
        const bool unfed = name >= "pushButton_pin4";
        EXPECT_EQ(indicator.isVisible(), !unfed) << name;
    }
    EXPECT_FALSE(named_control<QPushButton>(page, "pushButton_resetall").isVisible());
    EXPECT_TRUE(named_control<QPushButton>(page, "pushButton_encoder_copy").isVisible());
}

TEST(IOListenForm, ATickShowsTheRecordWithUnsignedNumbersAndGreenOnlyForFlag1) {
    LinelaserClient& client = LinelaserClient::instance();
    // The client is a single shared instance, so its record is saved here and put back at the end.
    const IoStatus before = record(client);
    struct record_case {
        const char* name;
        IoStatus status;
        const char* encoder;
        const char* batches;
        std::string colours;
    };
    // The fields are encoder, batches, start flag, stop flag and pins A, B, Z. Only a flag of
    // exactly 1 is green, and the counters show as unsigned 32-bit numbers: -1 gives 4294967295
    // and INT_MIN gives 2147483648.
    const std::vector<record_case> cases = {
        {"all inactive", IoStatus{}, "0", "0", "rrrrr"},
        {"start and A", IoStatus{12, 34, 1, 0, {1, 0, 0}}, "12", "34", "grgrr"},
        {"stop, B and Z", IoStatus{1, 2, 0, 1, {0, 1, 1}}, "1", "2", "rgrgg"},
        {"a flag of 2 is no active input", IoStatus{0, 0, 2, 2, {2, 255, 1}}, "0", "0", "rrrrg"},
        {"counters beyond the signed range", IoStatus{-1, INT_MIN, 1, 1, {1, 1, 1}}, "4294967295",
         "2147483648", "ggggg"},
    };
    IOListenForm page;
    for (const record_case& c : cases) {
        SCOPED_TRACE(c.name);
        set_record(client, c.status);
        // Calls the timer slot directly, so each case is shown without waiting for a timer.
        page.slot_OnTimmerTask();
        EXPECT_EQ(encoder_text(page), c.encoder);
        EXPECT_EQ(batch_text(page), c.batches);
        EXPECT_EQ(colours(page), c.colours);
    }
    // The unfed pins stay red even when the record holds active flags.
    for (const char* unfed : {"pushButton_pin4", "pushButton_pin9"})
        EXPECT_EQ(style(page, unfed), red) << unfed;
    set_record(client, before);
}

// The client connected to an emulated sensor, its IO-status thread running and the page's
// monitor started, as the settings dialog opens its IO page.
struct monitor_on_sensor {
    // address is declared before fixture, so it is built first and its c_str() is valid when the
    // fixture takes it.
    explicit monitor_on_sensor(int last_part)
        : address("127.0.81." + std::to_string(last_part)), fixture(address.c_str()) {}

    // Connects the client, then starts the page's monitor and the IO-status thread, which must
    // report 1.
    testing::AssertionResult start() {
        if (const int result = fixture.connect())
            return testing::AssertionFailure() << "connect gave " << result;
        return run();
    }
    testing::AssertionResult run() {
        page.startMonitor();
        if (fixture.client.startIoStatusThread() != 1)
            return testing::AssertionFailure() << "no IO-status thread";
        return testing::AssertionSuccess();
    }
    // Returns once the page shows a poll that began after this call: the sensor's encoder
    // value is a marker, and the poll that read the second marker began after the one that
    // read the first had ended.
    testing::AssertionResult wait_fresh_page() {
        // The first wait can be satisfied by a poll already running; the second marker proves a
        // whole poll began afterwards.
        for (int round = 0; round < 2; ++round) {
            const QString marker = QString::number(++marker_);
            // Markers count up from 1001 across calls, so no earlier value can match a later wait.
            fixture.sensor.state().set_register(clientRegisters::encoderCount, marker_);
            if (!QTest::qWaitFor([&] { return encoder_text(page) == marker; }, wait_ms))
                return testing::AssertionFailure() << "the page never showed " << marker_;
        }
        return testing::AssertionSuccess();
    }

    std::string address;
    client_fixture fixture;
    IOListenForm page;

  private:
    std::uint32_t marker_ = 1000;
};

TEST(IOListenForm, RightAfterTheStartTheCountersShow0AndThePinsRedUntilThePoll) {
    monitor_on_sensor sensor(1);
    ASSERT_EQ(sensor.fixture.connect(), 0);
    sensor.fixture.set_command_timeout(client_fixture::silent_timeout_ms);
    // The record starts with every flag set, so a tick that shows "ggggg" proves the later change
    // came from the start.
    set_record(sensor.fixture.client, IoStatus{5, 6, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1}});
    sensor.page.slot_OnTimmerTask();
    ASSERT_EQ(colours(sensor.page), "ggggg");
    // No poll gets through, so the page shows what the start left.
    emulator::fault no_word =
        fault_on(emulator::fault_kind::short_reply, read_command, sensor_registers::io_status, 10);
    no_word.times = -1;
    sensor.fixture.sensor.inject(no_word);
    ASSERT_TRUE(sensor.run());
    // Waits for at least two io_status reads, so the thread has surely polled into the fault.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return count_frames_of(sensor.fixture, sensor_registers::io_status) >= 2; }, wait_ms))
        << "the IO-status thread does not poll";
    // The start reset the counters to 0 and the pins to inactive, while the start and stop flags
    // stay green.
    ASSERT_TRUE(QTest::qWaitFor([&] { return encoder_text(sensor.page) == "0"; }, wait_ms));
    EXPECT_EQ(batch_text(sensor.page), "0");
    // The measure flags are left from before.
    EXPECT_EQ(colours(sensor.page), "ggrrr");
}

TEST(IOListenForm, TheRunningMonitorShowsEachInputAsTheSensorReportsIt) {
    monitor_on_sensor sensor(2);
    sensor.fixture.sensor.state().set_register(clientRegisters::batchCounter, 321);
    // The batch counter is seeded before the start, and every case expects it unchanged at 321.
    ASSERT_TRUE(sensor.start());
    // An input is active while its bit is clear: start 0x4000, stop 0x2000, A 0x100, B 0x200,
    // Z 0x400.
    const struct {
        std::uint16_t word;
        const char* colours;
    } cases[] = {
        {0xFE00, "rrgrr"}, {0xFD00, "rrrgr"}, {0xFB00, "rrrrg"}, {0xBF00, "grrrr"},
        {0xDF00, "rgrrr"}, {0x0000, "ggggg"}, {0xFFFF, "rrrrr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word);
        sensor.fixture.sensor.state().set_io_status(c.word, 0);
        ASSERT_TRUE(sensor.wait_fresh_page());
        EXPECT_EQ(colours(sensor.page), c.colours);
        EXPECT_EQ(batch_text(sensor.page), "321");
    }
}

TEST(IOListenForm, AnEncoderValueOfAllOnesShowsAndCopiesUnsigned) {
    monitor_on_sensor sensor(3);
    ASSERT_TRUE(sensor.start());
    sensor.fixture.sensor.state().set_register(clientRegisters::encoderCount, 0xFFFFFFFFu);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return encoder_text(sensor.page) == "4294967295"; }, wait_ms));
    // The clipboard is preset to another text, so the copy shows as a change.
    QGuiApplication::clipboard()->setText("before");
    named_control<QPushButton>(sensor.page, "pushButton_encoder_copy").click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "4294967295");
}

TEST(IOListenForm, TheCopyTakesTheTextOnDisplay) {
    IOListenForm page;  // stopped: nothing overwrites the typed text
    named_control<QLineEdit>(page, "lineEdit_encoder_val").setText("typed 42");
    named_control<QPushButton>(page, "pushButton_encoder_copy").click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "typed 42");
}

TEST(IOListenForm, AStoppedMonitorLeavesThePageAsItWas) {
    monitor_on_sensor sensor(4);
    // Only input A is active, with bit 0x100 clear, so the page should show "rrgrr".
    sensor.fixture.sensor.state().set_io_status(0xFE00, 0);
    ASSERT_TRUE(sensor.start());
    ASSERT_TRUE(sensor.wait_fresh_page());
    const QString encoder = encoder_text(sensor.page);
    ASSERT_EQ(colours(sensor.page), "rrgrr");

    sensor.page.stopMonitor();
    sensor.fixture.sensor.state().set_io_status(0x0000, 0);
    sensor.fixture.sensor.state().set_register(clientRegisters::encoderCount, 77);
    sensor.fixture.sensor.state().set_register(clientRegisters::batchCounter, 88);
    // Waits for the client's record to take the new values, with B now active, before judging the
    // stopped page.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const IoStatus now = record(sensor.fixture.client);
            return now.encoderValue == 77 && now.batchCount == 88 && now.pins[1] == 1;
        },
        wait_ms))
        << "the client never took the new inputs";
    // A twin page started after the stop ticks at the same interval: once it shows the new
    // inputs, a tick of the stopped page would have come too.
    IOListenForm twin;
    twin.startMonitor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return encoder_text(twin) == "77"; }, wait_ms))
        << "the twin page never ticked";
    EXPECT_EQ(colours(twin), "ggggg");
    // The stopped page still shows the encoder text and colours from before the stop.
    EXPECT_EQ(encoder_text(sensor.page), encoder);
    EXPECT_EQ(colours(sensor.page), "rrgrr");
}

TEST(IOListenForm, TheHiddenResetWrites0ToTheCountersRegister) {
    monitor_on_sensor sensor(5);
    // Only connected, with no monitor running, so the write is the only frame after clearing.
    ASSERT_EQ(sensor.fixture.connect(), 0);
    sensor.fixture.sensor.clear_traffic();
    // The button is hidden, but clicking it in code still sends the reset.
    named_control<QPushButton>(sensor.page, "pushButton_resetall").click();
    EXPECT_EQ(sensor_frames(sensor.fixture),
              std::vector<frame>{w(clientRegisters::ioCountersReset, 0)});
}

}  // namespace
