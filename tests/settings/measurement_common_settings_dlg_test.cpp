// The common measurement settings dialog against an emulated sensor: what opening shows, what
// 确定 writes in which order, and the boxes of failed reads and writes. The registers behind
// the items are the kit's: 146 the encoder input time in 20 ns ticks, 205 the terminal input
// time in µs, 310 the batch start delay in µs, 285 the X pitch in 0.00001 mm, 199 the power
// mode. Addresses 127.0.80.1 to 127.0.80.59.
#include "settings/measurement_common_settings_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "named_control.h"
#include "sdk/api/device_lookup.h"
#include "sdk/net/sensor_registers.h"
#include "support/client_fixture.h"
#include "support/client_traffic.h"
#include "support/modal_answer.h"
#include "support/qt_print.h"
#include "support/setting_exchange.h"

namespace {

using setting_exchange::address;
using setting_exchange::failing;
using setting_exchange::fault_on;
using setting_exchange::frame;
using setting_exchange::frames_of;
using setting_exchange::r;
using setting_exchange::w;

// A sensor whose every item loads into an entry: 1500 ns, 250 µs, 5 ms, 0.009 mm, normal
// power, rising start edge, falling stop edge.
const std::vector<register_preset> loadable = {
    {sensor_registers::encoder_input_time, 75}, {sensor_registers::terminal_input_time, 250},
    {sensor_registers::x_pitch, 900},           {sensor_registers::batch_start_timeout, 5000},
    {sensor_registers::power_consumption, 1},   {clientRegisters::batchStartEdge, 1},
    {clientRegisters::batchStopEdge, 0},
};

// Appends the changes after the presets, so a register listed in both appears twice. The tests
// count on the later entry taking effect, as the power mode case bears out: it loads 0 and shows
// 快速响应模式.
std::vector<register_preset> with(std::vector<register_preset> presets,
                                  const std::vector<register_preset>& changes) {
    presets.insert(presets.end(), changes.begin(), changes.end());
    return presets;
}

// What an unchanged 确定 writes after loading `loadable`.
const std::vector<frame> loadable_written = {
    w(sensor_registers::encoder_input_time, 50), w(sensor_registers::terminal_input_time, 250),
    w(sensor_registers::x_pitch, 900),           w(sensor_registers::batch_start_timeout, 5000),
    w(sensor_registers::power_consumption, 1),   w(clientRegisters::batchStartEdge, 1),
    w(clientRegisters::batchStopEdge, 0),
};

// Drops every frame on the register and keeps the rest in order. It serves items whose loaded
// value matched no entry, which 确定 then leaves out of its writes.
std::vector<frame> without(std::vector<frame> frames, std::uint32_t reg) {
    frames.erase(std::remove_if(frames.begin(), frames.end(),
                                [reg](const frame& f) { return f.reg == reg; }),
                 frames.end());
    return frames;
}

// Copies frames up to and including the first one on the register, or all of them if none matches.
// A failed write still reaches the sensor, so its frame stays in the list, and nothing after it
// does.
std::vector<frame> up_to(const std::vector<frame>& frames, std::uint32_t reg) {
    std::vector<frame> first;
    for (const frame& f : frames) {
        first.push_back(f);
        if (f.reg == reg) break;
    }
    return first;
}

// Converts explicitly from UTF-8, so the Chinese texts and the Greek mu compare as the characters
// they are.
QString text_of(const char* utf8) { return QString::fromUtf8(utf8); }

// The boxes a step showed, each answered with Ok.
struct boxes_seen {
    // Must be built before the step that opens the boxes, since the answerer is primed here with
    // one Ok answer for each expected box.
    explicit boxes_seen(int expected)
        : answers(std::vector<modal_answer>(expected, modal_answer::button(QMessageBox::Ok))) {}

    // Exactly these texts, each in a box titled "提示" with Ok only.
    testing::AssertionResult are(const std::vector<const char*>& texts) const {
        // Problems the answerer collected are reported first, joined one per line, before any box
        // is looked at.
        if (!answers.problems().isEmpty())
            return testing::AssertionFailure() << answers.problems().join('\n').toStdString();
        std::vector<std::string> shown;
        for (const modal_box& box : answers.boxes()) {
            // A box with another title, or with any button besides Ok, fails at once and is named
            // by its title.
            if (box.title != text_of("提示") || box.buttons != QMessageBox::Ok)
                return testing::AssertionFailure() << "box \"" << box.title.toStdString() << "\"";
            shown.push_back(box.text.toStdString());
        }
        // Order matters: the shown texts must equal the expected list element by element. Two
        // boxes in swapped order fail, and the message lists what was actually shown.
        if (shown != std::vector<std::string>(texts.begin(), texts.end())) {
            testing::AssertionResult failure = testing::AssertionFailure() << "boxes:";
            for (const std::string& text : shown) failure << " \"" << text << "\"";
            return failure;
        }
        return testing::AssertionSuccess();
    }

    modal_answerer answers;
};

// An emulated sensor with the presets and the client connected to it; the dialog is built when
// the test says so, as the settings dialog builds it.
struct measurement_dialog_on_sensor {
    // Each test passes its own last address part, so each emulator gets a distinct 127.0.80.x
    // address. The fixture is built from the string after it is set, because address is declared
    // first.
    measurement_dialog_on_sensor(int last_part, const std::vector<register_preset>& presets)
        : address("127.0.80." + std::to_string(last_part)), fixture(address.c_str(), presets) {}

    testing::AssertionResult connect() {
        // A nonzero connect result is reported as the failure. On success the handshake traffic is
        // cleared, so frame checks see only the dialog's exchanges.
        if (const int result = fixture.connect())
            return testing::AssertionFailure() << "connect gave " << result;
        fixture.sensor.clear_traffic();
        return testing::AssertionSuccess();
    }
    // Builds the dialog; the boxes of its loading must be these.
    testing::AssertionResult open(const std::vector<const char*>& boxes = {}) {
        // The answerer is primed before construction because building the dialog is what reads the
        // sensor and raises any boxes. With an empty list, no box may appear.
        boxes_seen seen(static_cast<int>(boxes.size()));
        dialog = std::make_unique<MeasurementCommonSettingsDlg>();
        return seen.are(boxes);
    }
    // Connects, plays the fault if any, opens without a box, shows the dialog and forgets the
    // traffic so far.
    testing::AssertionResult connect_and_open(const std::optional<emulator::fault>& fault = {}) {
        testing::AssertionResult result = connect();
        // The fault is injected after connecting and before construction, so it hits the loading
        // reads rather than the handshake.
        if (result && fault) fixture.sensor.inject(*fault);
        if (result) result = open();
        // Shown so that later isVisible checks after 确定 or closing mean something.
        if (result) dialog->show();
        // Traffic is cleared even when a step failed, so a caller only ever sees frames from what
        // it does next.
        fixture.sensor.clear_traffic();
        return result;
    }
    template <typename Control>
    Control& control(const char* name) {
        // Throws with the name if the form has no such control, so a renamed widget fails the test
        // by that name.
        return named_control<Control>(*dialog, name);
    }
    QString combo_text(const char* name) { return control<QComboBox>(name).currentText(); }
    int combo_index(const char* name) { return control<QComboBox>(name).currentIndex(); }
    // 确定, with the boxes it must show.
    testing::AssertionResult ok(const std::vector<const char*>& boxes = {}) {
        boxes_seen seen(static_cast<int>(boxes.size()));
        control<QPushButton>("pushButton_ok").click();
        return seen.are(boxes);
    }
    std::vector<frame> frames() const { return sensor_frames(fixture); }

    std::string address;
    client_fixture fixture;
    std::unique_ptr<MeasurementCommonSettingsDlg> dialog;
};

// Lists every item text in order; the form check joins them with spaces.
QStringList entries(const QComboBox& box) {
    QStringList texts;
    for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
    return texts;
}

// Checks the form before any user action: title, size, flags, entry lists, ranges and which groups
// show. It then checks that 帮助 neither closes the dialog nor talks to the sensor.
TEST(MeasurementCommonSettingsDlg, TheFormAsTheUserFindsIt) {
    measurement_dialog_on_sensor sensor(1, loadable);
    ASSERT_TRUE(sensor.connect());
    ASSERT_TRUE(sensor.open());
    MeasurementCommonSettingsDlg& dialog = *sensor.dialog;
    EXPECT_EQ(dialog.windowTitle(), text_of("测量公共设定"));
    EXPECT_EQ(dialog.size(), QSize(363, 591));
    // Masking with the type bits and the two button hints leaves just Dialog plus the close hint,
    // so a minimize or maximize button would show up here.
    EXPECT_EQ(dialog.windowFlags() &
                  (Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint | Qt::WindowType_Mask),
              Qt::Dialog | Qt::WindowCloseButtonHint);
    const struct {
        const char* box;
        const char* texts;
    } lists[] = {
        {"comboBox_encoder", "50ns 100ns 500ns 1us 10us 50us 100us 500us 1ms"},
        {"comboBox_out_mintimes", "250μs 500μs 1ms 5ms 10ms 20ms 30ms 40ms 50ms"},
        {"comboBox_batch_start_ns", "下降沿 上升沿"},
        {"comboBox_batch_stop_ns", "下降沿 上升沿"},
        {"comboBox_consumption", "快速响应模式 正常模式"},
    };
    // Each list is compared whole, so a changed order or spelling of any entry fails with the
    // combo box's name.
    for (const auto& list : lists)
        EXPECT_EQ(entries(sensor.control<QComboBox>(list.box)).join(' '), text_of(list.texts))
            << list.box;
    // The first entry is 250μs, and its fourth character must be the Greek small mu U+03BC; a
    // micro sign would look the same but fail here.
    EXPECT_EQ(entries(sensor.control<QComboBox>("comboBox_out_mintimes"))[0].at(3), QChar(0x03BC));
    EXPECT_FALSE(sensor.control<QComboBox>("comboBox_consumption").isEnabled());
    const auto& delay = sensor.control<QSpinBox>("spinBox_batch_start_timeout");
    EXPECT_EQ(delay.maximum(), 4294967);  // register 310 holds it times 1000 in 32 bits
    const auto& pitch = sensor.control<QDoubleSpinBox>("doubleSpinBox_xptich");
    EXPECT_EQ(pitch.decimals(), 5);
    // Five decimals stepping by 0.00001 mm match register 285's unit, so 0.009 mm goes to the
    // sensor as 900.
    EXPECT_DOUBLE_EQ(pitch.maximum(), 99.99);
    EXPECT_DOUBLE_EQ(pitch.singleStep(), 0.00001);

    // Visibility only means something once the dialog is shown; before that, every child reports
    // not visible.
    dialog.show();
    for (const char* hidden : {"groupBox_3", "groupBox_7"})
        EXPECT_FALSE(sensor.control<QWidget>(hidden).isVisible()) << hidden;
    for (const char* shown : {"groupBox_2", "groupBox_4", "groupBox", "groupBox_8"})
        EXPECT_TRUE(sensor.control<QWidget>(shown).isVisible()) << shown;

    // Cleared so that the empty-frames check covers the help click alone.
    sensor.fixture.sensor.clear_traffic();
    boxes_seen none(0);
    sensor.control<QPushButton>("pushButton_help").click();
    EXPECT_TRUE(none.are({}));
    EXPECT_TRUE(dialog.isVisible()) << "帮助 closed the dialog";
    EXPECT_TRUE(sensor.frames().empty());
}

TEST(MeasurementCommonSettingsDlg, OpeningShowsTheSensorsValuesAndUnchangedOkWritesThemBack) {
    measurement_dialog_on_sensor sensor(2, loadable);
    // The head model set on the emulator is what label_model must show after loading.
    emulator::laser_model model;
    model.head_model = "CV-HEAD-52";
    sensor.fixture.sensor.state().set_laser_model(model);
    ASSERT_TRUE(sensor.connect());
    ASSERT_TRUE(sensor.open());
    // The reads go encoder time, terminal time, batch start delay, X pitch, power mode, then the
    // two edges. Note that loadable_written puts X pitch before the delay when writing.
    EXPECT_EQ(sensor.frames(),
              (std::vector<frame>{
                  r(sensor_registers::encoder_input_time), r(sensor_registers::terminal_input_time),
                  r(sensor_registers::batch_start_timeout), r(sensor_registers::x_pitch),
                  r(sensor_registers::power_consumption), r(clientRegisters::batchStartEdge),
                  r(clientRegisters::batchStopEdge)}))
        << "opening reads the items, then the edges, and writes nothing";

    EXPECT_EQ(sensor.combo_text("comboBox_encoder"), "1us");  // 1500 ns, rounded down
    EXPECT_EQ(sensor.combo_text("comboBox_out_mintimes"), text_of("250μs"));
    // 5000 µs in register 310 shows as 5, since the spin box counts whole milliseconds.
    EXPECT_EQ(sensor.control<QSpinBox>("spinBox_batch_start_timeout").value(), 5);
    // 900 in register 285 is 0.009 mm, printed with all five decimals.
    EXPECT_EQ(sensor.control<QDoubleSpinBox>("doubleSpinBox_xptich").text(), "0.00900");
    EXPECT_EQ(sensor.control<QLabel>("label_model").text(), "CV-HEAD-52");
    EXPECT_EQ(sensor.combo_text("comboBox_consumption"), text_of("正常模式"));
    EXPECT_EQ(sensor.combo_text("comboBox_batch_start_ns"), text_of("上升沿"));
    EXPECT_EQ(sensor.combo_text("comboBox_batch_stop_ns"), text_of("下降沿"));
    EXPECT_TRUE(sensor.control<QPushButton>("pushButton_ok").isEnabled());

    sensor.dialog->show();
    // Cleared after show so that the frames hold only what 确定 writes.
    sensor.fixture.sensor.clear_traffic();
    ASSERT_TRUE(sensor.ok());
    // 1500 ns shows as 1us, which is what goes back: 1000 ns, 50 ticks.
    EXPECT_EQ(sensor.frames(), loadable_written);
    // 确定 closes the dialog after writing.
    EXPECT_FALSE(sensor.dialog->isVisible());
}

TEST(MeasurementCommonSettingsDlg, OkWritesWhatTheUserChose) {
    // The power mode is preset to 0, so the loaded entry is 快速响应模式 and 0 is what goes back.
    measurement_dialog_on_sensor sensor(3,
                                        with(loadable, {{sensor_registers::power_consumption, 0}}));
    ASSERT_TRUE(sensor.connect_and_open());
    EXPECT_EQ(sensor.combo_text("comboBox_consumption"), text_of("快速响应模式"));
    sensor.control<QComboBox>("comboBox_encoder").setCurrentText("1ms");
    sensor.control<QComboBox>("comboBox_out_mintimes").setCurrentText("1ms");
    sensor.control<QSpinBox>("spinBox_batch_start_timeout").setValue(12);
    sensor.control<QDoubleSpinBox>("doubleSpinBox_xptich").setValue(0.02345);
    sensor.control<QComboBox>("comboBox_batch_start_ns").setCurrentIndex(0);
    sensor.control<QComboBox>("comboBox_batch_stop_ns").setCurrentIndex(1);
    ASSERT_TRUE(sensor.ok());
    // Each choice in sensor units: 1 ms is 1000000 ns, or 50000 ticks of 20 ns. 1 ms is 1000 µs,
    // 0.02345 mm is 2345, and 12 ms is 12000 µs. Index 0 of each edge list, 下降沿, is written as 0.
    EXPECT_EQ(
        sensor.frames(),
        (std::vector<frame>{
            w(sensor_registers::encoder_input_time, 1000000 / 20),
            w(sensor_registers::terminal_input_time, 1000), w(sensor_registers::x_pitch, 2345),
            w(sensor_registers::batch_start_timeout, 12000),
            w(sensor_registers::power_consumption, 0), w(clientRegisters::batchStartEdge, 0),
            w(clientRegisters::batchStopEdge, 1)}));
}

// The sensor holds the delay times 1000 in 32 bits: typing and stepping stop at the longest
// delay that fits, and 确定 writes that one whole.
TEST(MeasurementCommonSettingsDlg, TheDelayStopsAtTheLongestTheSensorHolds) {
    measurement_dialog_on_sensor sensor(50, loadable);
    ASSERT_TRUE(sensor.connect_and_open());
    auto& delay = sensor.control<QSpinBox>("spinBox_batch_start_timeout");
    // selectAll makes the typed digits replace the loaded 5 instead of being added to it.
    delay.selectAll();
    // Eight digits go past the maximum. However the last digit is handled, the value must end at
    // 4294967, and Key_Up at the maximum must not pass it.
    QTest::keyClicks(&delay, "42949679");
    QTest::keyClick(&delay, Qt::Key_Up);
    EXPECT_EQ(delay.value(), 4294967);
    ASSERT_TRUE(sensor.ok());
    std::vector<frame> expected = loadable_written;
    // Index 3 of loadable_written is the delay frame. 4294967 ms times 1000 is 4294967000 µs, just
    // under 2^32.
    expected[3] = w(sensor_registers::batch_start_timeout, 4294967000u);
    EXPECT_EQ(sensor.frames(), expected);
}

TEST(MeasurementCommonSettingsDlg, CancelAndTheCloseButtonWriteNothing) {
    // One closer clicks pushButton_close; the other calls close(), as the window's close button
    // does. Each closer runs on a fresh sensor at addresses 4 and 5.
    const std::vector<std::function<void(measurement_dialog_on_sensor&)>> closers = {
        [](measurement_dialog_on_sensor& s) { s.control<QPushButton>("pushButton_close").click(); },
        [](measurement_dialog_on_sensor& s) { s.dialog->close(); },
    };
    int last_part = 4;
    for (const auto& close : closers) {
        measurement_dialog_on_sensor sensor(last_part++, loadable);
        ASSERT_TRUE(sensor.connect_and_open());
        // An edited delay gives the cancel path something it could write, yet no frame may follow.
        sensor.control<QSpinBox>("spinBox_batch_start_timeout").setValue(77);
        close(sensor);
        EXPECT_FALSE(sensor.dialog->isVisible());
        EXPECT_TRUE(sensor.frames().empty());
    }
}

const std::vector<const char*> communication_failed = {"通信失败!"};

// One way of breaking the sensor before the dialog loads, with the boxes loading must show in
// order, and the delay and model texts left afterwards.
struct load_failure_case {
    const char* name;
    std::function<void(measurement_dialog_on_sensor&)> break_sensor;
    std::vector<const char*> boxes;
    const char* delay_shown;  // the batch start delay afterwards: loaded or the form's 0
    // The text label_model shows afterwards.
    const char* model_shown;
};

TEST(MeasurementCommonSettingsDlg, AFailedLoadShowsItsBoxesAndLeavesOkDisabled) {
    // The delay is read third, after the encoder and terminal times. A failure at the encoder
    // therefore leaves the form's 0, while a failure at X pitch, read fourth, leaves the loaded 5.
    const std::vector<load_failure_case> cases = {
        {"unreachable sensor", [](measurement_dialog_on_sensor& s) { s.fixture.sensor.stop(); },
         communication_failed, "0", "TR"},
        {"encoder time",
         [](measurement_dialog_on_sensor& s) {
             s.fixture.sensor.inject(failing(read_command, sensor_registers::encoder_input_time));
         },
         communication_failed, "0", "TR"},
        {"X pitch",
         [](measurement_dialog_on_sensor& s) {
             s.fixture.sensor.inject(failing(read_command, sensor_registers::x_pitch));
         },
         communication_failed, "5", "TR"},
        {"power mode",
         [](measurement_dialog_on_sensor& s) {
             // A failed power mode read raises its own box first and then the general one.
             s.fixture.sensor.inject(failing(read_command, sensor_registers::power_consumption));
         },
         {"获取功耗失败!", "通信失败!"},
         "5",
         "CV-LP2048"},
    };
    // Addresses 10 to 13, one per case.
    int last_part = 10;
    for (const load_failure_case& c : cases) {
        SCOPED_TRACE(c.name);
        measurement_dialog_on_sensor sensor(last_part++, loadable);
        ASSERT_TRUE(sensor.connect());
        // The sensor is broken after connect and before construction, so only the loading reads
        // are affected.
        c.break_sensor(sensor);
        ASSERT_TRUE(sensor.open(c.boxes));
        EXPECT_EQ(QString::number(sensor.control<QSpinBox>("spinBox_batch_start_timeout").value()),
                  c.delay_shown);
        EXPECT_EQ(sensor.control<QLabel>("label_model").text(), c.model_shown);
        EXPECT_FALSE(sensor.control<QPushButton>("pushButton_ok").isEnabled())
            << "确定 would write values that were never loaded";
        // Closing must stay possible however loading ended.
        EXPECT_TRUE(sensor.control<QPushButton>("pushButton_close").isEnabled());
    }
}

TEST(MeasurementCommonSettingsDlg, AMissingHeadModelShowsItsBoxBeforeTheFailureBox) {
    measurement_dialog_on_sensor sensor(20, loadable);
    ASSERT_TRUE(sensor.connect());
    // The sensor holds back its X pitch reply while the device is closed in the kit, as a lost
    // connection leaves it: the read itself succeeds, the head model finds no device.
    constexpr int held_reply_ms = 1500;
    // The command timeout is four times the hold, 6000 ms against 1500 ms, so the held reply still
    // arrives as a success.
    sensor.fixture.set_command_timeout(4 * held_reply_ms);
    emulator::fault hold =
        fault_on(emulator::fault_kind::delayed_reply, read_command, sensor_registers::x_pitch);
    hold.delay_ms = held_reply_ms;
    sensor.fixture.sensor.inject(hold);
    // The device id is taken through the test access class so that the watcher thread can close
    // that connection by id.
    const int id = ClientTestAccess(sensor.fixture.client).deviceId();
    emulator::sensor_emulator& emulated = sensor.fixture.sensor;
    bool closed_in_time = false;
    // The watcher polls the emulator's traffic every 5 ms and closes the device as soon as the X
    // pitch read appears, while that reply is still being held back.
    std::thread closer([&emulated, id, &closed_in_time] {
        // waited counts only the sleeps, so the watch gives up after about 1500 ms of polling if
        // the read never comes.
        for (int waited = 0; waited < held_reply_ms && !closed_in_time; waited += 5) {
            const std::vector<frame> seen = frames_of(emulated.traffic());
            if (std::find(seen.begin(), seen.end(), r(sensor_registers::x_pitch)) != seen.end()) {
                get_client_manager().close(id);
                closed_in_time = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    // The dialog is built on this thread while the watcher runs. The failed head model lookup must
    // raise 获取版本号失败! first, then the general box.
    const testing::AssertionResult opened = sensor.open({"获取版本号失败!", "通信失败!"});
    // Joined before any assertion, so the thread never outlives the references it captured.
    closer.join();
    ASSERT_TRUE(closed_in_time) << "the X pitch read never reached the sensor";
    EXPECT_TRUE(opened);
    // The X pitch read itself succeeded, so its value is shown.
    EXPECT_EQ(sensor.control<QDoubleSpinBox>("doubleSpinBox_xptich").text(), "0.00900");
    EXPECT_EQ(sensor.control<QLabel>("label_model").text(), "TR");
    EXPECT_FALSE(sensor.control<QPushButton>("pushButton_ok").isEnabled());
}

// A sensor state in which one item fits no entry, an optional fault played before opening, and the
// writes 确定 must then make.
struct undecided_case {
    const char* name;
    std::vector<register_preset> presets;
    std::optional<emulator::fault> fault;
    std::vector<frame> written;
};

TEST(MeasurementCommonSettingsDlg, ValuesThatLoadIntoNoEntryAreNotWritten) {
    // Neither 2 ms (100000 ticks) nor 2500 µs is in its list, and the edges only take 0 or 1. A
    // stop edge read that fails shows no box, since connect_and_open expects none.
    const std::vector<undecided_case> cases = {
        {"an encoder time of 2 ms is no entry",
         with(loadable, {{sensor_registers::encoder_input_time, 2000000 / 20}}),
         {},
         without(loadable_written, sensor_registers::encoder_input_time)},
        {"a terminal time of 2500 µs is no entry",
         with(loadable, {{sensor_registers::terminal_input_time, 2500}}),
         {},
         without(loadable_written, sensor_registers::terminal_input_time)},
        {"a start edge of 2",
         with(loadable, {{clientRegisters::batchStartEdge, 2}}),
         {},
         without(loadable_written, clientRegisters::batchStartEdge)},
        {"a stop edge that cannot be read", loadable,
         failing(read_command, clientRegisters::batchStopEdge),
         without(loadable_written, clientRegisters::batchStopEdge)},
    };
    // Addresses 21 to 24.
    int last_part = 21;
    for (const undecided_case& c : cases) {
        SCOPED_TRACE(c.name);
        measurement_dialog_on_sensor sensor(last_part++, c.presets);
        ASSERT_TRUE(sensor.connect_and_open(c.fault));
        ASSERT_TRUE(sensor.ok());
        // The undecided item is missing from the writes, and the rest keep their order.
        EXPECT_EQ(sensor.frames(), c.written);
    }
}

TEST(MeasurementCommonSettingsDlg, AnUnmatchedTimeKeepsItsEntryAndIsWrittenOnceTheUserPicksOne) {
    measurement_dialog_on_sensor sensor(
        30, with(loadable, {{sensor_registers::encoder_input_time, 2000000 / 20},
                            {clientRegisters::batchStartEdge, 2}}));
    ASSERT_TRUE(sensor.connect_and_open());
    // An encoder time with no entry leaves that list at its first entry, 50ns. The start edge, by
    // contrast, shows no entry at all, index -1.
    EXPECT_EQ(sensor.combo_text("comboBox_encoder"), "50ns");
    EXPECT_EQ(sensor.combo_index("comboBox_batch_start_ns"), -1);
    // Key_Down moves the encoder from index 0 to 100ns and the edge from -1 to index 0, 下降沿.
    // Either pick makes its item written again.
    QTest::keyClick(&sensor.control<QComboBox>("comboBox_encoder"), Qt::Key_Down);
    ASSERT_EQ(sensor.combo_text("comboBox_encoder"), "100ns");
    QTest::keyClick(&sensor.control<QComboBox>("comboBox_batch_start_ns"), Qt::Key_Down);
    ASSERT_EQ(sensor.combo_index("comboBox_batch_start_ns"), 0);
    ASSERT_TRUE(sensor.ok());
    std::vector<frame> expected = loadable_written;
    // 100 ns is 5 ticks of 20 ns. Index 5 of loadable_written is the start edge.
    expected[0] = w(sensor_registers::encoder_input_time, 100 / 20);
    expected[5] = w(clientRegisters::batchStartEdge, 0);
    EXPECT_EQ(sensor.frames(), expected);
}

// One register whose write the emulator fails, and the single box 确定 must then show.
struct apply_failure_case {
    std::uint32_t reg;  // the write that fails
    const char* box;
};

TEST(MeasurementCommonSettingsDlg, AFailedWriteShowsItsBoxAndEndsThePass) {
    // The four timing items share 通信失败!, the power mode has its own text, and both edges show
    // 设置失败!.
    const apply_failure_case cases[] = {
        {sensor_registers::encoder_input_time, "通信失败!"},
        {sensor_registers::terminal_input_time, "通信失败!"},
        {sensor_registers::x_pitch, "通信失败!"},
        {sensor_registers::batch_start_timeout, "通信失败!"},
        {sensor_registers::power_consumption, "设置功耗失败!"},
        {clientRegisters::batchStartEdge, "设置失败!"},
        {clientRegisters::batchStopEdge, "设置失败!"},
    };
    int last_part = 40;
    for (const apply_failure_case& c : cases) {
        SCOPED_TRACE(c.reg);
        measurement_dialog_on_sensor sensor(last_part++, loadable);
        ASSERT_TRUE(sensor.connect_and_open());
        // Injected after loading, so the loading reads are untouched.
        sensor.fixture.sensor.inject(failing(write_command, c.reg));
        ASSERT_TRUE(sensor.ok({c.box}));
        // The writes up to and including the failed one reach the sensor, and none after it.
        EXPECT_EQ(sensor.frames(), up_to(loadable_written, c.reg));
        EXPECT_FALSE(sensor.dialog->isVisible()) << "确定 closes after a failure too";
    }
}

}  // namespace
