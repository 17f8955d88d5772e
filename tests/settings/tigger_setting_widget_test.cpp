// The trigger page against an emulated sensor: what loading shows and writes back, the batch
// switch with its threads, the sampling list and each control's writes. The registers are the
// kit's item writer's. Addresses 127.0.70.1 to 127.0.70.59.
#include "settings/tigger_setting_widget.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "named_control.h"
#include "sdk/net/sensor_registers.h"
#include "support/accessible_toggle.h"
#include "support/client_fixture.h"
#include "support/client_traffic.h"
#include "support/failure_boxes.h"
#include "support/modal_answer.h"
#include "support/qt_print.h"
#include "support/setting_exchange.h"

namespace {

using setting_exchange::address;
using setting_exchange::failing;
using setting_exchange::frame;
using setting_exchange::r;
using setting_exchange::then;
using setting_exchange::w;
using setting_exchange::writes_of;
// (1 << 16) + 277 is 65813; a load and every batch switch are expected to write 0 to it before
// their other batch writes.
constexpr std::uint32_t batch_control = (1u << 16) + 277;  // sub-command 1 of the batch pointer

// What the sensor is told when batch mode is left, after the batch-control command.
const std::vector<frame> leave_batch = {w(sensor_registers::trigger_source, 1),
                                        w(clientRegisters::batchBusy, 0),
                                        w(208, 1),
                                        w(159, 1),
                                        w(157, 3000),
                                        w(clientRegisters::batchMode, 0)};

// The trigger page's tests take their own block, 127.0.70.x, instead of settings_test_address;
// each test picks last parts no other test uses.
std::string trigger_address(int last_part) { return "127.0.70." + std::to_string(last_part); }

// The writes up to and including the first `last`; all of them when it is missing.
std::vector<frame> writes_through(const std::vector<frame>& frames, const frame& last) {
    // Worked example: writes [a, b, c, b] with last b give [a, b]; with no b at all the list comes
    // back whole, so a missing frame shows up as extra frames in the comparison.
    std::vector<frame> writes = writes_of(frames);
    const auto end = std::find(writes.begin(), writes.end(), last);
    if (end != writes.end()) writes.erase(end + 1, writes.end());
    return writes;
}

struct page_on_sensor {
    // Members are built in declaration order, address, fixture, page, so the page is destroyed
    // before the fixture it talks through.
    page_on_sensor(int last_part, const std::vector<register_preset>& presets)
        : address(trigger_address(last_part)), fixture(address.c_str(), presets) {}

    // Connects, shows the page as the settings dialog does and forgets the traffic so far.
    testing::AssertionResult connect_and_load() {
        if (const int result = fixture.connect())
            return testing::AssertionFailure() << "connect gave " << result;
        // The guard expects no message box during the load; returning its count makes a box fail
        // the caller's ASSERT.
        failure_boxes none(0);
        page.refresh();
        // Clearing after the load leaves only the frames of the step a test takes next.
        fixture.sensor.clear_traffic();
        return none.count(0);
    }
    void set(std::uint32_t reg, std::uint32_t value) {
        // The emulator's state is changed directly, so the page sees the new value only at its
        // next load.
        fixture.sensor.state().set_register(reg, value);
    }
    std::vector<frame> frames() const { return sensor_frames(fixture); }
    template <typename Control>
    Control& control(const char* name) {
        return named_control<Control>(page, name);
    }
    // Enabled state is read on the control itself, independent of whether the page is shown.
    bool enabled(const char* name) { return control<QWidget>(name).isEnabled(); }
    // isHidden reports a control's own hidden flag; isVisible would be false for every control
    // here because the page itself is never shown.
    bool hidden(const char* name) { return control<QWidget>(name).isHidden(); }
    // Waits, at most 5 s, for the sensor to have received the frame.
    testing::AssertionResult received(const frame& expected) {
        // qWaitFor keeps processing events while it polls, which the frames sent from the client's
        // threads need; polling ends as soon as the frame appears or after 5000 ms.
        const bool seen = QTest::qWaitFor(
            [&] {
                const std::vector<frame> all = frames();
                return std::find(all.begin(), all.end(), expected) != all.end();
            },
            5000);
        if (seen) return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "the sensor never received " << testing::PrintToString(expected);
    }

    std::string address;
    client_fixture fixture;
    TiggerSettingWidget page;
};

// The order here is the index order of the checked and shown vectors in sync_buttons and in the
// table of expected states.
const char* const sync_names[] = {
    "radioButton_async_off",    "radioButton_async_on",           "radioButton_async_server",
    "radioButton_async_client", "radioButton_async_client_alter", "radioButton_async_client_sync"};

// The six synchronisation buttons, in sync_names' order: checked ones and shown ones.
struct sync_buttons {
    std::vector<bool> checked;
    std::vector<bool> shown;
    // Two states are equal only when both the checked and the shown vectors match entry by entry.
    bool operator==(const sync_buttons& o) const {
        return checked == o.checked && shown == o.shown;
    }
};
// Prints each vector as 0/1 flags so a failed comparison of sync states is readable in the test
// output.
std::ostream& operator<<(std::ostream& out, const sync_buttons& b) {
    out << "checked";
    for (bool c : b.checked) out << ' ' << c;
    out << ", shown";
    for (bool s : b.shown) out << ' ' << s;
    return out;
}

// Builds both vectors in one pass over sync_names, so their order matches the expected table's
// rows.
sync_buttons sync_state(page_on_sensor& sensor) {
    sync_buttons state;
    for (const char* name : sync_names) {
        state.checked.push_back(sensor.control<QRadioButton>(name).isChecked());
        state.shown.push_back(!sensor.hidden(name));
    }
    return state;
}

// The synchronisation table: off / on, server / client, alternate / sync.
const sync_buttons sync_shown[] = {
    {{1, 0, 1, 0, 1, 0}, {1, 1, 0, 0, 0, 0}},
    {{0, 1, 1, 0, 1, 0}, {1, 1, 1, 1, 0, 0}},
    {{0, 1, 0, 1, 1, 0}, {1, 1, 1, 1, 1, 1}},
    {{0, 1, 0, 1, 0, 1}, {1, 1, 1, 1, 1, 1}},
};

// The second list is appended after the first; the first is taken by value so callers keep their
// own lists unchanged.
std::vector<register_preset> then_presets(std::vector<register_preset> first,
                                          const std::vector<register_preset>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Sync mode 2 takes the shortest frame period of the head; the others none.
frame sync_period_of(LinelaserClient& client, int mode) {
    // 1000000 / Hz gives the period in microseconds: a head whose realMaxHz is 20000 gives 50 for
    // mode 2, and every other mode writes 0.
    return w(sensor_registers::sync_period, mode == 2 ? 1000000 / client.realMaxHz() : 0);
}

TEST(TiggerSettingWidgetLoad, ShowsTheTriggerMethodAndWhatBatchModeAllows) {
    struct load_case {
        const char* name;
        std::vector<register_preset> presets;
        const char* method;
        bool encoder_group_shown;
        bool batch_on;
    };
    // An unknown trigger mode, 7, is expected to show the same entry as mode 2; mode 0 hides the
    // encoder group.
    const load_case cases[] = {
        {"external trigger, batch off",
         {{clientRegisters::triggerMode, 2}, {clientRegisters::batchMode, 0}},
         "编码器触发",
         true,
         false},
        {"an unknown trigger mode is the encoder",
         {{clientRegisters::triggerMode, 7}},
         "编码器触发",
         true,
         false},
        {"continuous", {{clientRegisters::triggerMode, 0}}, "连续触发", false, false},
        {"batch on",
         {{clientRegisters::triggerMode, 2}, {clientRegisters::batchMode, 1}},
         "编码器触发",
         true,
         true},
    };
    // Each case gets a new sensor, so the last part runs from 1 to 4.
    int last_part = 1;
    for (const load_case& c : cases) {
        SCOPED_TRACE(c.name);
        page_on_sensor sensor(last_part++, c.presets);
        // The spy is attached before the load so it catches the batch state the load announces;
        // exactly one announcement is expected.
        QSignalSpy batch_state(&sensor.page, &TiggerSettingWidget::signal_trigger_batch);
        ASSERT_TRUE(sensor.connect_and_load());
        EXPECT_EQ(sensor.control<QComboBox>("comboBox_trigger_method").currentText(), c.method);
        EXPECT_EQ(!sensor.hidden("groupBox_trigger_method_3"), c.encoder_group_shown);
        ASSERT_EQ(batch_state.size(), 1);
        EXPECT_EQ(batch_state[0][0].toBool(), c.batch_on);
        EXPECT_EQ(sensor.control<QRadioButton>("radioButton_trigger_batch_on").isChecked(),
                  c.batch_on);
        // These controls follow the sensor's batch mode: live when it is on, disabled when it is
        // off.
        for (const char* name : {"comboBox_trigger_method", "groupBox_trigger_method_3",
                                 "spinBox_trigger_batch_size", "comboBox_batchModel"})
            EXPECT_EQ(sensor.enabled(name), c.batch_on) << name;
        for (const char* name : sync_names) EXPECT_EQ(sensor.enabled(name), c.batch_on) << name;
        // The view list stays disabled with the default batch content, which is profiles only.
        EXPECT_FALSE(sensor.enabled("comboBox_bacthView")) << "profiles only";
        // These controls are live whatever the batch mode.
        for (const char* name :
             {"radioButton_trigger_batch_off", "radioButton_trigger_batch_on",
              "comboBox_sampling_period", "radioButton_trigger_yinterval_off",
              "radioButton_trigger_yinterval_on", "doubleSpinBox_trigger_yinterval"})
            EXPECT_TRUE(sensor.enabled(name)) << name;
        EXPECT_TRUE(sensor.hidden("comboBox_async_func_en"));
    }
}

TEST(TiggerSettingWidgetLoad, ShowsEachItem) {
    page_on_sensor sensor(5, {{sensor_registers::encoder_mode, 3},
                              {sensor_registers::encoder_interval_on, 1},
                              {sensor_registers::encoder_interval, 250},
                              {clientRegisters::yIntervalOn, 1},
                              {clientRegisters::yInterval, 2500},
                              {sensor_registers::batch_points, 1200},
                              {sensor_registers::batch_content, 1},
                              {clientRegisters::batchMode, 1}});
    ASSERT_TRUE(sensor.connect_and_load());
    EXPECT_EQ(sensor.control<QComboBox>("comboBox_trigger_encoder_mode").currentText(), "2相4递增");
    EXPECT_TRUE(
        sensor.control<QRadioButton>("radioButton_trigger_encoder_interval_on").isChecked());
    EXPECT_EQ(sensor.control<QSpinBox>("spinBox_trigger_encoder_interval").value(), 250);
    EXPECT_TRUE(sensor.control<QRadioButton>("radioButton_trigger_yinterval_on").isChecked());
    // The Y interval register counts units of 0.00001 mm, so 2500 shows as 0.025.
    EXPECT_DOUBLE_EQ(sensor.control<QDoubleSpinBox>("doubleSpinBox_trigger_yinterval").value(),
                     0.025);
    EXPECT_EQ(sensor.control<QSpinBox>("spinBox_trigger_batch_size").value(), 1200);
    EXPECT_EQ(sensor.control<QComboBox>("comboBox_batchModel").currentText(), "轮廓+亮度");
    EXPECT_TRUE(sensor.enabled("comboBox_bacthView")) << "batch on with intensities";
    // The label takes the head's maximum frame rate from the client, not from a fixed number.
    EXPECT_EQ(sensor.control<QLabel>("label_sampling_period1").text(),
              QString::number(sensor.fixture.client.realMaxHz()) + " 帧(HZ)");
    // Without keyboard tracking a spin box changes its value only when editing ends, so typing
    // 1200 does not pass through 1, 12 and 120; the Y interval box is expected to track each key.
    EXPECT_FALSE(sensor.control<QSpinBox>("spinBox_trigger_batch_size").keyboardTracking());
    EXPECT_FALSE(sensor.control<QSpinBox>("spinBox_trigger_encoder_interval").keyboardTracking());
    EXPECT_TRUE(
        sensor.control<QDoubleSpinBox>("doubleSpinBox_trigger_yinterval").keyboardTracking());
}

TEST(TiggerSettingWidgetLoad, ReadsInOrderAndWritesBackBatchStateAndSyncMode) {
    page_on_sensor sensor(6, {{sensor_registers::sync_mode, 1}});
    // The load is done by hand here, unlike connect_and_load, so that its own frames are kept and
    // compared.
    ASSERT_EQ(sensor.fixture.connect(), 0);
    sensor.fixture.sensor.clear_traffic();
    failure_boxes none(0);
    sensor.page.refresh();
    EXPECT_TRUE(none.count(0));
    // The expected order: the trigger items are read, then batch mode; batch-control is written
    // and the trigger mode read again before the steps that leave batch mode; then batch points,
    // content and sync mode are read, mode 1 is written back with period 0, and the sampling
    // period is read twice.
    const std::vector<frame> expected = then(
        then({r(clientRegisters::triggerMode), r(sensor_registers::encoder_mode),
              r(sensor_registers::encoder_interval_on), r(sensor_registers::encoder_interval),
              r(clientRegisters::yIntervalOn), r(clientRegisters::yInterval),
              r(clientRegisters::batchMode), w(batch_control, 0), r(clientRegisters::triggerMode)},
             leave_batch),
        {r(sensor_registers::batch_points), r(sensor_registers::batch_content),
         r(sensor_registers::sync_mode), w(sensor_registers::sync_mode, 1),
         w(sensor_registers::sync_period, 0), r(clientRegisters::samplingPeriod),
         r(clientRegisters::samplingPeriod)});
    EXPECT_EQ(sensor.frames(), expected);
}

TEST(TiggerSettingWidgetLoad, SyncModesOfThePageAreWrittenBackTheKitsOwnAreNot) {
    int last_part = 7;
    // Modes 0 to 3 are the page's and are written back with their period; modes 4 and 5 are read
    // but not written, keep their register value and show the buttons of mode 0.
    for (int mode = 0; mode <= 5; ++mode) {
        SCOPED_TRACE(mode);
        page_on_sensor sensor(last_part++,
                              {{sensor_registers::sync_mode, static_cast<std::uint32_t>(mode)}});
        ASSERT_EQ(sensor.fixture.connect(), 0);
        sensor.fixture.sensor.clear_traffic();
        failure_boxes none(0);
        sensor.page.refresh();
        EXPECT_TRUE(none.count(0));
        // Every load writes the batch-control command and the steps that leave batch mode,
        // whatever the sync mode.
        std::vector<frame> expected = then({w(batch_control, 0)}, leave_batch);
        if (mode <= 3)
            expected =
                then(expected, {w(sensor_registers::sync_mode, static_cast<std::uint32_t>(mode)),
                                sync_period_of(sensor.fixture.client, mode)});
        EXPECT_EQ(writes_of(sensor.frames()), expected);
        EXPECT_EQ(sensor.fixture.sensor.state().get_register(sensor_registers::sync_mode),
                  static_cast<std::uint32_t>(mode));
        EXPECT_EQ(sync_state(sensor), sync_shown[mode <= 3 ? mode : 0]);
    }
}

TEST(TiggerSettingWidgetLoad, AFailedStepEndsTheLoadWithOneBox) {
    struct failed_step {
        const char* name;
        emulator::fault fault;
        frame last;  // the frame the load ended with
    };
    // Each fault ends the load on the frame it hits, and that frame is the last one the sensor
    // receives.
    const failed_step cases[] = {
        {"the first read", failing(read_command, clientRegisters::triggerMode),
         r(clientRegisters::triggerMode)},
        {"the Y interval switch", failing(read_command, clientRegisters::yIntervalOn),
         r(clientRegisters::yIntervalOn)},
        {"the batch-state write-back", failing(write_command, clientRegisters::batchMode),
         w(clientRegisters::batchMode, 0)},
        {"the batch content", failing(read_command, sensor_registers::batch_content),
         r(sensor_registers::batch_content)},
    };
    int last_part = 13;
    for (const failed_step& c : cases) {
        SCOPED_TRACE(c.name);
        // The first load shows 10 and 0.01; the sensor is then changed to 77 and 0.03, so the
        // second load's partial progress shows in which values changed.
        page_on_sensor sensor(last_part++, {{sensor_registers::encoder_interval, 10},
                                            {clientRegisters::yInterval, 1000}});
        ASSERT_TRUE(sensor.connect_and_load());
        sensor.set(sensor_registers::encoder_interval, 77);
        sensor.set(clientRegisters::yInterval, 3000);
        sensor.fixture.sensor.inject(c.fault);
        failure_boxes boxes(1);
        sensor.page.refresh();
        EXPECT_TRUE(boxes.count(1));
        EXPECT_EQ(sensor.frames().back(), c.last) << "the load went on";
        // Read before the Y interval switch, and so loaded unless the first read failed.
        const bool first_failed = c.last == r(clientRegisters::triggerMode);
        EXPECT_EQ(sensor.control<QSpinBox>("spinBox_trigger_encoder_interval").value(),
                  first_failed ? 10 : 77);
        // The Y interval is read after its switch, so it is loaded only if neither the first read
        // nor the switch's read failed.
        const bool interval_loaded = !first_failed && !(c.last == r(clientRegisters::yIntervalOn));
        EXPECT_DOUBLE_EQ(sensor.control<QDoubleSpinBox>("doubleSpinBox_trigger_yinterval").value(),
                         interval_loaded ? 0.03 : 0.01);
        // Both combo boxes must have their signals unblocked after an aborted load, or their later
        // changes would emit nothing.
        EXPECT_FALSE(sensor.control<QComboBox>("comboBox_trigger_method").signalsBlocked());
        EXPECT_FALSE(sensor.control<QComboBox>("comboBox_bacthView").signalsBlocked());
    }
}

TEST(TiggerSettingWidgetLoad, AFailedSyncWriteBackShowsItsBoxAndTheLoadGoesOn) {
    // Mode 3 has a nonzero sync period in the table of expected states; the fault below fails that
    // period write.
    page_on_sensor sensor(17, {{sensor_registers::sync_mode, 3}});
    ASSERT_EQ(sensor.fixture.connect(), 0);
    sensor.fixture.sensor.clear_traffic();
    // The kit takes the mode's result from its period write.
    sensor.fixture.sensor.inject(failing(write_command, sensor_registers::sync_period));
    failure_boxes boxes(1);
    sensor.page.refresh();
    EXPECT_TRUE(boxes.count(1));
    // The failure box is shown, yet the load still reaches the sampling list's reads, which come
    // last.
    EXPECT_EQ(sensor.frames().back(), r(clientRegisters::samplingPeriod))
        << "the sampling list was not filled";
    // The buttons still show mode 3 after the failed write-back.
    EXPECT_EQ(sync_state(sensor), sync_shown[3]);
}

// A head of 128 rows and a short exposure: its maximum lies between 20000 and 23000 Hz.
const std::vector<register_preset> fast_head = {{clientRegisters::cameraRows, 128},
                                                {sensor_registers::exposure, 10}};

TEST(TiggerSettingWidgetSampling, TheListEndsWithTheMaximumAndSelectsTheRateReadBack) {
    // 1000000 / 7700 is 129 µs, which reads back as 1000000 / 129 = 7751 Hz.
    page_on_sensor sensor(
        18, then_presets(fast_head, {{clientRegisters::samplingPeriod, 1000000 / 7700}}));
    ASSERT_TRUE(sensor.connect_and_load());
    const int max_hz = sensor.fixture.client.realMaxHz();
    ASSERT_GE(max_hz, 20000);
    ASSERT_LT(max_hz, 23000);
    auto& box = sensor.control<QComboBox>("comboBox_sampling_period");
    // The list has 21 rates up to 20KHZ and, after them, the maximum entry, at index 21.
    ASSERT_EQ(box.count(), 22);
    EXPECT_EQ(box.itemText(20), "20KHZ");
    EXPECT_EQ(box.itemText(21), "最大采样周期");
    EXPECT_EQ(box.currentText(), "7.7KHZ") << "7700 reads back as 7751";

    // 1000000 / 3000 is 333 µs, which reads back as 3003 Hz.
    sensor.set(clientRegisters::samplingPeriod, 1000000 / 3000);
    sensor.page.refresh();
    EXPECT_EQ(box.currentText(), "3KHZ") << "3000 reads back as 3003";
    // A rate above every listed entry, and above this head's maximum, selects the maximum entry.
    sensor.set(clientRegisters::samplingPeriod, 40);  // 25000 Hz, beyond the list
    sensor.page.refresh();
    EXPECT_EQ(box.currentText(), "最大采样周期");
}

TEST(TiggerSettingWidgetSampling, EveryEntryWrites) {
    struct choice {
        const char* text;
        std::function<std::uint32_t(int max_hz)> period_us;
    };
    const choice cases[] = {
        {"7.7KHZ", [](int) { return 1000000 / 7700; }},
        {"500HZ", [](int) { return 1000000 / 500; }},
        {"20KHZ", [](int) { return 1000000 / 20000; }},
        {"最大采样周期", [](int max_hz) { return 1000000 / max_hz; }},
        // Offered by faster heads than the emulator's, after the 21st entry.
        {"23KHZ", [](int) { return 1000000 / 23000; }},
    };
    int last_part = 19;
    for (const choice& c : cases) {
        SCOPED_TRACE(c.text);
        page_on_sensor sensor(last_part++, fast_head);
        ASSERT_TRUE(sensor.connect_and_load());
        auto& box = sensor.control<QComboBox>("comboBox_sampling_period");
        // The emulated head never offers 23KHZ, so the entry is inserted at index 21, before the
        // maximum entry, as a faster head's list would hold it.
        if (box.findText(c.text) < 0) box.insertItem(21, c.text);
        failure_boxes none(0);
        box.setCurrentText(c.text);
        EXPECT_TRUE(none.count(0));
        // Every choice writes its period in microseconds and then a zero sync period: 500HZ writes
        // 2000, 20KHZ writes 50, and the maximum entry writes 1000000 / realMaxHz.
        EXPECT_EQ(writes_of(sensor.frames()),
                  (std::vector<frame>{w(clientRegisters::samplingPeriod,
                                        c.period_us(sensor.fixture.client.realMaxHz())),
                                      w(sensor_registers::sync_period, 0)}));
    }
}

TEST(TiggerSettingWidgetSampling, AChosenRateReloadsAsItsEntry) {
    page_on_sensor sensor(24, fast_head);
    ASSERT_TRUE(sensor.connect_and_load());
    auto& box = sensor.control<QComboBox>("comboBox_sampling_period");
    // The reload in between checks that a chosen rate reads back as the same entry before the next
    // change is measured.
    box.setCurrentText("2KHZ");
    sensor.page.refresh();
    ASSERT_EQ(box.currentText(), "2KHZ");
    sensor.fixture.sensor.clear_traffic();
    box.setCurrentText("7.7KHZ");
    // 1000000 / 7700 = 129.87 is written as 129, which reloads as 7751 Hz and so as the 7.7KHZ
    // entry.
    EXPECT_EQ(writes_of(sensor.frames()),
              (std::vector<frame>{w(clientRegisters::samplingPeriod, 129),
                                  w(sensor_registers::sync_period, 0)}));
    sensor.page.refresh();
    EXPECT_EQ(box.currentText(), "7.7KHZ");
}

// Batch mode on the sensor: the trigger controls are live.
TEST(TiggerSettingWidgetBatch, SwitchingOnStopsTheThreadsWritesTheItemAndStartsTheBatchThread) {
    // Encoder trigger, 500 batch points and content 1 preset here, so the writes of enter_batch
    // can be traced to them: the trigger source 2, the 500 batch rows and the intensity section 1.
    page_on_sensor sensor(25, {{clientRegisters::triggerMode, 2},
                               {sensor_registers::batch_points, 500},
                               {sensor_registers::batch_content, 1}});
    ASSERT_TRUE(sensor.connect_and_load());
    LinelaserClient& client = sensor.fixture.client;
    // Acquisition is running before the switch, so the switch has to stop it first.
    ASSERT_EQ(client.startOutlineThread(), 1);
    // The spy is attached after the load, so it counts only the switch's announcement.
    QSignalSpy batch_state(&sensor.page, &TiggerSettingWidget::signal_trigger_batch);
    failure_boxes none(0);
    sensor.fixture.sensor.clear_traffic();

    sensor.control<QRadioButton>("radioButton_trigger_batch_on").click();
    // The io_mode write is the last frame of enter_batch; waiting for it lets the asynchronous
    // part of the switch finish before acquisition is stopped and the traffic compared.
    ASSERT_TRUE(sensor.received(w(sensor_registers::io_mode, 15)));
    client.stopAcquisition();
    const std::vector<frame> enter_batch = {w(batch_control, 0),
                                            w(208, 0),
                                            w(clientRegisters::batchBusy, 1),
                                            w(159, 1),
                                            w(157, 10),
                                            w(194, 5),
                                            w(clientRegisters::batchRows, 500),
                                            w(sensor_registers::trigger_source, 2),
                                            w(sensor_registers::intensity_section, 1),
                                            w(clientRegisters::batchMode, 1),
                                            w(sensor_registers::io_mode, 15)};
    // The outline thread's frame requests come before the switch.
    std::vector<frame> writes = writes_of(sensor.frames());
    // Everything before the first batch-control write is dropped, which removes the outline
    // thread's frames.
    writes.erase(writes.begin(), std::find(writes.begin(), writes.end(), w(batch_control, 0)));
    // writes_through cuts the list after the io_mode write, so frames the batch thread sends later
    // do not count.
    EXPECT_EQ(writes_through(writes, w(sensor_registers::io_mode, 15)), enter_batch);
    ASSERT_EQ(batch_state.size(), 1);
    EXPECT_TRUE(batch_state[0][0].toBool());
    EXPECT_TRUE(none.count(0));
    // After the switch the batch controls are live, including the view list, because the content
    // preset holds intensities.
    for (const char* name :
         {"comboBox_trigger_method", "groupBox_trigger_method_3", "spinBox_trigger_batch_size",
          "comboBox_batchModel", "comboBox_bacthView", "radioButton_async_on"})
        EXPECT_TRUE(sensor.enabled(name)) << name;

    // A click on the selected button runs the switch again.
    ASSERT_EQ(client.startOutlineThread(), 1);
    sensor.fixture.sensor.clear_traffic();
    sensor.control<QRadioButton>("radioButton_trigger_batch_on").click();
    ASSERT_TRUE(sensor.received(w(sensor_registers::io_mode, 15)));
    client.stopAcquisition();
    writes = writes_of(sensor.frames());
    writes.erase(writes.begin(), std::find(writes.begin(), writes.end(), w(batch_control, 0)));
    EXPECT_EQ(writes_through(writes, w(sensor_registers::io_mode, 15)), enter_batch);
}

TEST(TiggerSettingWidgetBatch, SwitchingOffStartsTheOutlineThread) {
    // Batch mode preset on, so the click on the off button leaves it.
    page_on_sensor sensor(26,
                          {{clientRegisters::batchMode, 1}, {sensor_registers::batch_content, 1}});
    ASSERT_TRUE(sensor.connect_and_load());
    QSignalSpy batch_state(&sensor.page, &TiggerSettingWidget::signal_trigger_batch);
    sensor.control<QRadioButton>("radioButton_trigger_batch_off").click();
    // The outline thread asks for a profile with the software trigger.
    ASSERT_TRUE(sensor.received(w(2, 1)));
    sensor.fixture.client.stopAcquisition();
    // Leaving batch mode writes batch-control and then the leave_batch frames, up to the batchMode
    // 0 write.
    EXPECT_EQ(writes_through(sensor.frames(), w(clientRegisters::batchMode, 0)),
              then({w(batch_control, 0)}, leave_batch));
    ASSERT_EQ(batch_state.size(), 1);
    EXPECT_FALSE(batch_state[0][0].toBool());
    // These controls return to their disabled state once batch mode is off.
    for (const char* name : {"comboBox_trigger_method", "spinBox_trigger_batch_size",
                             "comboBox_batchModel", "comboBox_bacthView", "radioButton_async_off"})
        EXPECT_FALSE(sensor.enabled(name)) << name;
}

// The switch acts on the buttons' state, whatever changes it: a screen reader's toggle or a
// choice made in code writes the item once and starts the batch thread, like a click.
TEST(TiggerSettingWidgetBatch, AnySwitchOfTheButtonWritesOnce) {
    const struct {
        const char* name;
        int last_part;
        std::function<void(QRadioButton&)> act;
    } cases[] = {
        {"setChecked", 46, [](QRadioButton& on) { on.setChecked(true); }},
        {"the accessible toggle action", 47,
         [](QRadioButton& on) { ASSERT_TRUE(accessibleToggle(on)); }},
        {"a click", 48, [](QRadioButton& on) { on.click(); }},
    };
    // Each case uses its own last part, 46 to 48, and a fresh sensor.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page_on_sensor sensor(c.last_part, {});
        ASSERT_TRUE(sensor.connect_and_load());
        failure_boxes none(0);
        c.act(sensor.control<QRadioButton>("radioButton_trigger_batch_on"));
        ASSERT_TRUE(sensor.received(w(sensor_registers::io_mode, 15)));
        sensor.fixture.client.stopAcquisition();
        const std::vector<frame> writes = writes_of(sensor.frames());
        // Whichever way the button changes, batchMode 1 is written exactly once.
        EXPECT_EQ(std::count(writes.begin(), writes.end(), w(clientRegisters::batchMode, 1)), 1);
        EXPECT_TRUE(sensor.enabled("spinBox_trigger_batch_size")) << "the state shown";
        EXPECT_TRUE(none.count(0));
    }
}

TEST(TiggerSettingWidgetBatch, AFailedSwitchLeavesAcquisitionStopped) {
    page_on_sensor sensor(27, {});
    ASSERT_TRUE(sensor.connect_and_load());
    LinelaserClient& client = sensor.fixture.client;
    ASSERT_EQ(client.startOutlineThread(), 1);
    QSignalSpy batch_state(&sensor.page, &TiggerSettingWidget::signal_trigger_batch);
    // The fault fails the batchMode write during the switch.
    sensor.fixture.sensor.inject(failing(write_command, clientRegisters::batchMode));
    failure_boxes boxes(1);
    sensor.control<QRadioButton>("radioButton_trigger_batch_on").click();
    EXPECT_TRUE(boxes.count(1));
    // The failed switch stops acquisition and does not start either thread.
    EXPECT_FALSE(ClientTestAccess(client).running());
    EXPECT_FALSE(ClientTestAccess(client).outlineThread());
    EXPECT_FALSE(ClientTestAccess(client).batchThread());
    // No batch state is announced when the switch fails.
    EXPECT_TRUE(batch_state.isEmpty());
    EXPECT_TRUE(sensor.control<QRadioButton>("radioButton_trigger_batch_on").isChecked())
        << "the user's choice";
    // The button shows the user's choice, while the controls keep the state of batch mode off.
    EXPECT_FALSE(sensor.enabled("spinBox_trigger_batch_size")) << "the former state";
}

// One control's case: the presets that make the control live, the action on it and the exact
// writes it must cause.
struct write_case {
    const char* name;
    std::vector<register_preset> presets;
    std::function<void(page_on_sensor&)> act;
    std::vector<frame> writes;
};

TEST(TiggerSettingWidgetWrites, EachControlWritesItsSetting) {
    // Batch mode on makes the trigger controls live, as the load test shows.
    const std::vector<register_preset> batch_on = {{clientRegisters::batchMode, 1}};
    // The encoder group is live in batch mode with the encoder trigger.
    const std::vector<register_preset> encoder = {{clientRegisters::batchMode, 1},
                                                  {clientRegisters::triggerMode, 2}};
    const write_case cases[] = {
        {"encoder trigger in batch mode",
         batch_on,
         [](page_on_sensor& s) {
             s.control<QComboBox>("comboBox_trigger_method").setCurrentText("编码器触发");
             EXPECT_FALSE(s.hidden("groupBox_trigger_method_3"));
             EXPECT_TRUE(s.enabled("groupBox_trigger_method_3"));
         },
         {w(clientRegisters::triggerMode, 2), w(sensor_registers::trigger_source, 2)}},
        {"continuous trigger in batch mode",
         {{clientRegisters::batchMode, 1}, {clientRegisters::triggerMode, 2}},
         [](page_on_sensor& s) {
             s.control<QComboBox>("comboBox_trigger_method").setCurrentText("连续触发");
             EXPECT_TRUE(s.hidden("groupBox_trigger_method_3"));
         },
         {w(clientRegisters::triggerMode, 0), w(sensor_registers::trigger_source, 0)}},
        {"encoder mode",
         encoder,
         [](page_on_sensor& s) {
             // The encoder mode's index is the code written: index 2 writes 2.
             s.control<QComboBox>("comboBox_trigger_encoder_mode").setCurrentIndex(2);
         },
         {w(sensor_registers::encoder_mode, 2)}},
        {"encoder interval on",
         encoder,
         [](page_on_sensor& s) {
             s.control<QRadioButton>("radioButton_trigger_encoder_interval_on").click();
         },
         {w(sensor_registers::encoder_interval_on, 1)}},
        {"encoder interval off",
         then_presets(encoder, {{sensor_registers::encoder_interval_on, 1}}),
         [](page_on_sensor& s) {
             s.control<QRadioButton>("radioButton_trigger_encoder_interval_off").click();
         },
         {w(sensor_registers::encoder_interval_on, 0)}},
        {"encoder interval",
         encoder,
         [](page_on_sensor& s) {
             s.control<QSpinBox>("spinBox_trigger_encoder_interval").setValue(640);
         },
         {w(sensor_registers::encoder_interval, 640)}},
        {"Y interval on",
         {},
         [](page_on_sensor& s) {
             s.control<QRadioButton>("radioButton_trigger_yinterval_on").click();
         },
         {w(clientRegisters::yIntervalOn, 1)}},
        {"Y interval off",
         {{clientRegisters::yIntervalOn, 1}},
         [](page_on_sensor& s) {
             s.control<QRadioButton>("radioButton_trigger_yinterval_off").click();
         },
         {w(clientRegisters::yIntervalOn, 0)}},
        {"Y interval to the nearest 0.00001 mm",
         {},
         [](page_on_sensor& s) {
             // 0.009 mm in units of 0.00001 mm is 900.
             s.control<QDoubleSpinBox>("doubleSpinBox_trigger_yinterval").setValue(0.009);
         },
         {w(clientRegisters::yInterval, 900)}},
        {"batch content with intensities",
         batch_on,
         [](page_on_sensor& s) {
             // Content index 1 writes the content and then the intensity section, both 1, and
             // enables the view list.
             s.control<QComboBox>("comboBox_batchModel").setCurrentIndex(1);
             EXPECT_TRUE(s.enabled("comboBox_bacthView"));
         },
         {w(sensor_registers::batch_content, 1), w(sensor_registers::intensity_section, 1)}},
        {"batch content profiles only",
         {{clientRegisters::batchMode, 1}, {sensor_registers::batch_content, 1}},
         [](page_on_sensor& s) {
             // With content 0 the intensity section is written 0 and the view list is disabled
             // again.
             s.control<QComboBox>("comboBox_batchModel").setCurrentIndex(0);
             EXPECT_FALSE(s.enabled("comboBox_bacthView"));
         },
         {w(sensor_registers::batch_content, 0), w(sensor_registers::intensity_section, 0)}},
    };
    // Eleven cases take last parts 28 to 38.
    int last_part = 28;
    for (const write_case& c : cases) {
        SCOPED_TRACE(c.name);
        page_on_sensor sensor(last_part++, c.presets);
        ASSERT_TRUE(sensor.connect_and_load());
        failure_boxes none(0);
        c.act(sensor);
        EXPECT_TRUE(none.count(0));
        // The comparison is on the writes only, so reads the page makes after a change do not
        // count.
        EXPECT_EQ(writes_of(sensor.frames()), c.writes);
    }
}

TEST(TiggerSettingWidgetWrites, BatchPointsAnnounceTheBatchState) {
    page_on_sensor sensor(39, {{clientRegisters::batchMode, 1}});
    ASSERT_TRUE(sensor.connect_and_load());
    QSignalSpy batch_state(&sensor.page, &TiggerSettingWidget::signal_trigger_batch);
    // A new batch point count writes the points and then the same number of batch rows, and
    // announces batch state on.
    sensor.control<QSpinBox>("spinBox_trigger_batch_size").setValue(800);
    EXPECT_EQ(writes_of(sensor.frames()),
              (std::vector<frame>{w(sensor_registers::batch_points, 800),
                                  w(clientRegisters::batchRows, 800)}));
    ASSERT_EQ(batch_state.size(), 1);
    EXPECT_TRUE(batch_state[0][0].toBool());

    // The fault fails the points write, which comes first, so neither the rows nor an announcement
    // should follow.
    sensor.fixture.sensor.inject(failing(write_command, sensor_registers::batch_points));
    failure_boxes boxes(1);
    sensor.control<QSpinBox>("spinBox_trigger_batch_size").setValue(900);
    EXPECT_TRUE(boxes.count(1));
    EXPECT_EQ(batch_state.size(), 1) << "a failed write announced the batch state";
}

TEST(TiggerSettingWidgetWrites, AFailedWriteShowsTheBoxAndKeepsTheChoice) {
    struct failed_write {
        const char* name;
        std::uint32_t reg;
        std::function<void(page_on_sensor&)> act;
        std::function<bool(page_on_sensor&)> choice_kept;
    };
    const failed_write cases[] = {
        {"batch content", sensor_registers::intensity_section,
         [](page_on_sensor& s) { s.control<QComboBox>("comboBox_batchModel").setCurrentIndex(1); },
         [](page_on_sensor& s) {
             // The second write, the intensity section, fails, so the content list keeps index 1
             // while the view list stays disabled.
             return s.control<QComboBox>("comboBox_batchModel").currentIndex() == 1 &&
                    !s.enabled("comboBox_bacthView");
         }},
        {"Y interval", clientRegisters::yInterval,
         [](page_on_sensor& s) {
             s.control<QDoubleSpinBox>("doubleSpinBox_trigger_yinterval").setValue(1.5);
         },
         [](page_on_sensor& s) {
             return s.control<QDoubleSpinBox>("doubleSpinBox_trigger_yinterval").value() == 1.5;
         }},
        {"sampling rate", clientRegisters::samplingPeriod,
         [](page_on_sensor& s) {
             s.control<QComboBox>("comboBox_sampling_period").setCurrentText("2KHZ");
         },
         [](page_on_sensor& s) {
             return s.control<QComboBox>("comboBox_sampling_period").currentText() == "2KHZ";
         }},
        {"trigger method", clientRegisters::triggerMode,
         [](page_on_sensor& s) {
             s.control<QComboBox>("comboBox_trigger_method").setCurrentIndex(1);
         },
         [](page_on_sensor& s) {
             // A failed trigger mode write still hides the encoder group for the chosen entry.
             return s.control<QComboBox>("comboBox_trigger_method").currentIndex() == 1 &&
                    s.hidden("groupBox_trigger_method_3");
         }},
    };
    int last_part = 40;
    for (const failed_write& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts in batch mode so the controls are live; the last parts run from 40 to
        // 43.
        page_on_sensor sensor(last_part++, {{clientRegisters::batchMode, 1}});
        ASSERT_TRUE(sensor.connect_and_load());
        sensor.fixture.sensor.inject(failing(write_command, c.reg));
        failure_boxes boxes(1);
        c.act(sensor);
        EXPECT_TRUE(boxes.count(1));
        EXPECT_TRUE(c.choice_kept(sensor));
    }
}

TEST(TiggerSettingWidgetWrites, SyncButtonsApplyTheirModes) {
    struct click {
        const char* button;
        int mode;
    };
    // One page takes all six clicks in turn; the alternate button leads back to mode 2 from mode
    // 3, and the server button to mode 1.
    const click clicks[] = {
        {"radioButton_async_on", 1},          {"radioButton_async_client", 2},
        {"radioButton_async_client_sync", 3}, {"radioButton_async_client_alter", 2},
        {"radioButton_async_server", 1},      {"radioButton_async_off", 0}};
    page_on_sensor sensor(44, {{clientRegisters::batchMode, 1}});
    ASSERT_TRUE(sensor.connect_and_load());
    for (const click& c : clicks) {
        SCOPED_TRACE(c.button);
        sensor.fixture.sensor.clear_traffic();
        failure_boxes none(0);
        sensor.control<QRadioButton>(c.button).click();
        EXPECT_TRUE(none.count(0));
        // After each click the buttons must match the table's row for that mode.
        EXPECT_EQ(sync_state(sensor), sync_shown[c.mode]);
        const std::vector<frame> frames = sensor.frames();
        // Each click writes its mode and then the period of sync_period_of: 1000000 / realMaxHz
        // for mode 2, 0 otherwise.
        EXPECT_EQ(
            writes_of(frames),
            (std::vector<frame>{w(sensor_registers::sync_mode, static_cast<std::uint32_t>(c.mode)),
                                sync_period_of(sensor.fixture.client, c.mode)}));
        // The last frame must be the sampling period's read, which refills the sampling list after
        // the mode changes.
        EXPECT_EQ(frames.back(), r(clientRegisters::samplingPeriod))
            << "the sampling list was not refilled";
    }
}

TEST(TiggerSettingWidgetDisplay, TheLuminanceViewGoesToTheGrayImagePage) {
    page_on_sensor sensor(45,
                          {{clientRegisters::batchMode, 1}, {sensor_registers::batch_content, 1}});
    ASSERT_TRUE(sensor.connect_and_load());
    auto& view = sensor.control<QComboBox>("comboBox_bacthView");
    QSignalSpy batch_state(&sensor.page, &TiggerSettingWidget::signal_trigger_batch);

    view.setCurrentIndex(1);  // nothing handed over yet: nothing outside the page changes
    // Going back to the profile view announces batch state on, once.
    view.setCurrentIndex(0);
    ASSERT_EQ(batch_state.size(), 1) << "back to the profile view";
    EXPECT_TRUE(batch_state[0][0].toBool());

    QPushButton start_batch;
    start_batch.setEnabled(false);
    QStackedWidget left_pages;
    // addWidget reparents each page to the stacked widget, which deletes them with itself; six
    // pages make index 4 valid.
    for (int i = 0; i < 6; ++i) left_pages.addWidget(new QWidget);
    sensor.page.setBatchControls(&start_batch);
    sensor.page.setLeftPages(&left_pages);
    // With the controls handed over, the luminance view shows page 4 and enables the start button,
    // and announces nothing.
    view.setCurrentIndex(1);
    EXPECT_EQ(left_pages.currentIndex(), 4);
    EXPECT_TRUE(start_batch.isEnabled());
    EXPECT_EQ(batch_state.size(), 1);

    // The reset returns the view to profiles and announces batch state on again, all without
    // writing to the sensor.
    sensor.page.resetBatchView();
    EXPECT_EQ(view.currentIndex(), 0);
    ASSERT_EQ(batch_state.size(), 2) << "the display slot did not run";
    EXPECT_TRUE(batch_state[1][0].toBool());
    EXPECT_TRUE(sensor.frames().empty()) << "the display wrote to the sensor";
}

}  // namespace
