// The imaging settings panel against an emulated sensor: what loading shows, what each control
// writes, and the failure box. Addresses 127.0.30.60 to 127.0.30.119.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "camera_panel_sensor.h"
#include "panel_controls.h"
#include "sdk/net/sensor_registers.h"
#include "support/modal_answer.h"
#include "support/qt_print.h"
#include "views/camera/exposure_steps.h"
#include "views/camera/full_view_setting_widget.h"

namespace {

using setting_exchange::address;
using setting_exchange::failing;
using setting_exchange::frame;
using setting_exchange::frames_of;
using setting_exchange::r;
using setting_exchange::then;
using setting_exchange::w;

// The peak detection thresholds of sensitivities 0 to 6; the list shows 1 to 6.
constexpr std::uint32_t thresholds[] = {130, 110, 90, 70, 50, 30, 20};

// A sampling period long enough for every exposure, so that an exposure write changes nothing
// but the exposure and the synchronisation period (0 without synchronised sampling).
const register_preset slow_sampling{clientRegisters::samplingPeriod, 100000};

// Copies the base presets and appends the extra ones, so each case shares the loaded settings and
// adds only its own registers; duplicates are not merged here.
std::vector<register_preset> then_presets(std::vector<register_preset> first,
                                          std::initializer_list<register_preset> more) {
    first.insert(first.end(), more);
    return first;
}

// Each test gets a fresh panel, passed through shown_active before any control is touched.
std::unique_ptr<FullViewSettingWidget> open_imaging_panel() {
    return shown_active(std::make_unique<FullViewSettingWidget>());
}

// What the controls show, as the user reads them.
struct imaging_view {
    QString z_range;
    QString hdr;
    QString gain;
    QString exposure;
    // The exposure label's text, which follows the exposure register in microseconds rather than
    // the chosen list step.
    QString laser_exposure;
    // The laser power button's text.
    QString power_mode;
    QString threshold;
    int fill_count;
    QString peak;
    QString mode;
    // Uses isVisibleTo against the panel, so it follows the spin box's own hidden state rather
    // than whether the panel window is on screen.
    bool count_shown;
    int count;
    bool transparency_on;
    bool transparency_off;

    // Compares every field, so an EXPECT_EQ on two views fails if any control differs.
    bool operator==(const imaging_view& o) const {
        return z_range == o.z_range && hdr == o.hdr && gain == o.gain && exposure == o.exposure &&
               laser_exposure == o.laser_exposure && power_mode == o.power_mode &&
               threshold == o.threshold && fill_count == o.fill_count && peak == o.peak &&
               mode == o.mode && count_shown == o.count_shown && count == o.count &&
               transparency_on == o.transparency_on && transparency_off == o.transparency_off;
    }
};

// Found by gtest through argument lookup, so a failed comparison prints every field of both views
// instead of raw bytes.
void PrintTo(const imaging_view& v, std::ostream* out) {
    *out << "{" << v.z_range.toStdString() << ", " << v.hdr.toStdString() << ", "
         << v.gain.toStdString() << ", " << v.exposure.toStdString() << ", "
         << v.laser_exposure.toStdString() << ", " << v.power_mode.toStdString() << ", "
         << v.threshold.toStdString() << ", fill " << v.fill_count << ", " << v.peak.toStdString()
         << ", " << v.mode.toStdString() << ", count " << (v.count_shown ? "shown " : "hidden ")
         << v.count << ", on " << v.transparency_on << ", off " << v.transparency_off << "}";
}

// Combo boxes are read by their current text, so a list with no selection reads as an empty
// string.
imaging_view view_of(FullViewSettingWidget& panel) {
    auto text = [&panel](const char* combo) {
        return control<QComboBox>(panel, combo).currentText();
    };
    auto& count = control<QSpinBox>(panel, "spinBox_many_times");
    return {text("comboBox_cmos_zrange"),
            text("comboBox_hdr_range"),
            text("comboBox_cmos_gain"),
            text("comboBox_cmos_exposure_time"),
            control<QLabel>(panel, "label_lock_msg").text(),
            control<QPushButton>(panel, "pushButton_laser_power_control").text(),
            text("comboBox_cmos_threshold"),
            control<QSpinBox>(panel, "spinBox_cmos_auto_complete_num").value(),
            text("comboBox_cmos_peak_selection"),
            text("comboBox_cmos_imaging_mode"),
            count.isVisibleTo(&panel),
            count.value(),
            control<QRadioButton>(panel, "radioButton_transparency_on").isChecked(),
            control<QRadioButton>(panel, "radioButton_transparency_off").isChecked()};
}

// The form before any loading.
const imaging_view unloaded = {
    "FULL", "高精度",         "1档",      "2us", "10us", "MANUAL", "1(低)",
    0,      "标准(最大峰值)", "标准模式", true,  2,      false,    false};

// Every one of these controls must have its signals unblocked after a failed load.
const char* const input_controls[] = {
    "comboBox_cmos_zrange",         "comboBox_hdr_range",         "comboBox_cmos_gain",
    "comboBox_cmos_exposure_time",  "comboBox_cmos_threshold",    "spinBox_cmos_auto_complete_num",
    "comboBox_cmos_peak_selection", "comboBox_cmos_imaging_mode", "spinBox_many_times",
    "radioButton_transparency_off", "radioButton_transparency_on"};

// Without loadSettings, the form shows its designed defaults and exchanges nothing with the
// sensor. The exposure list holds 17 steps, from 2us to 2000us. The exposure-count spin box has
// keyboard tracking off, so typing emits nothing until editing ends; the fill count has it on.
TEST(ImagingPanelForm, StartsUnloadedAndWritesNothingUntilLoaded) {
    panel_sensor sensor(60, {});
    ASSERT_TRUE(sensor.connect());
    const auto panel = open_imaging_panel();

    EXPECT_EQ(view_of(*panel), unloaded);
    auto& steps = control<QComboBox>(*panel, "comboBox_cmos_exposure_time");
    ASSERT_EQ(steps.count(), 17);
    EXPECT_EQ(steps.itemText(0), "2us");
    EXPECT_EQ(steps.itemText(3), "25us");
    EXPECT_EQ(steps.itemText(16), "2000us");
    EXPECT_FALSE(control<QSpinBox>(*panel, "spinBox_many_times").keyboardTracking());
    EXPECT_TRUE(control<QSpinBox>(*panel, "spinBox_cmos_auto_complete_num").keyboardTracking());
    EXPECT_EQ(panel->size(), QSize(350, 583));
    EXPECT_EQ(sensor.writes(), std::vector<frame>{});
    EXPECT_EQ(sensor.reads(), std::vector<frame>{});
}

// Needs no sensor: the three clicks and selecting page 0 together emit exactly two page signals,
// carrying 4 and then 3.
TEST(ImagingPanelForm, ItsButtonsLeadToTheLaserPowerAndMaskPages) {
    FullViewSettingWidget panel;
    QSignalSpy pages(&panel, &FullViewSettingWidget::signal_clicked);

    control<QPushButton>(panel, "pushButton_linghe_setting_advanced").click();
    control<QPushButton>(panel, "pushButton_ignore_monitor_2").click();
    control<QPushButton>(panel, "pushButton_laser_power_control").click();
    panel.selectPage(0);

    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0][0].toInt(), 4);
    EXPECT_EQ(pages[1][0].toInt(), 3);
}

// "2us" gives 2 and "5ms" gives 5000, while empty or non-numeric text gives 0. List indices 0 to
// 16 map to their steps' microseconds, and any other index is returned unchanged: 17 gives 17 and
// −1 gives −1.
TEST(ExposureSteps, TextsAndMicroseconds) {
    struct text_case {
        QString text;
        int us;
    };
    for (const text_case& c : std::vector<text_case>{
             {"2us", 2}, {"2000us", 2000}, {"5ms", 5000}, {"", 0}, {"fast", 0}}) {
        EXPECT_EQ(exposureSteps::microsecondsOfText(c.text), c.us) << c.text.toStdString();
    }
    EXPECT_EQ(exposureSteps::microsecondsOf(0), 2);
    EXPECT_EQ(exposureSteps::microsecondsOf(9), 400);
    EXPECT_EQ(exposureSteps::microsecondsOf(16), 2000);
    EXPECT_EQ(exposureSteps::microsecondsOf(17), 17);
    EXPECT_EQ(exposureSteps::microsecondsOf(-1), -1);
}

// A load case holds its own address, the registers the sensor starts with, and the view expected
// after loading.
struct imaging_load_case {
    std::string name;
    int address;
    std::vector<register_preset> presets;
    imaging_view shown;
};

// The peak threshold shows as its index in thresholds: 50 is thresholds[4] and shows "4". The gain
// register is a list index, so 2 selects the third item. The exposure label follows the exposure
// register, so 1500 µs shows even though step 16 is 2000us.
TEST(ImagingPanelLoad, ShowsWhatTheSensorHolds) {
    // In the case with values past each list's end, every list stays empty. Laser control 5 still
    // shows LOCK, and 300 rows match no Z range. In the last case, an unset peak threshold matches
    // no listed threshold and leaves that list empty.
    const std::vector<imaging_load_case> cases = {
        {"half the rows, multiple exposures, transparency on",
         61,
         {{clientRegisters::cameraRows, 512},
          {sensor_registers::hdr_level, 3},
          {sensor_registers::gain, 2},
          {sensor_registers::exposure_step, 16},
          {sensor_registers::exposure, 1500},
          {sensor_registers::laser_control, 0},
          {sensor_registers::peak_threshold, thresholds[4]},
          {sensor_registers::gap_fill, 7},
          {sensor_registers::peak_code, 1},
          {sensor_registers::peak_selection, 1},
          {clientRegisters::imagingMode, 1},
          {sensor_registers::exposure_count, 4},
          {sensor_registers::transparent, 3}},
         {"1/2", "高动态范围3", "3档", "2000us", "1500 us", "AUTO", "4", 7, "FAR", "多次(合成)",
          true, 4, true, false}},
        // One exposure is below the spin box's range; standard mode hides it anyway.
        {"an eighth of the rows, standard mode, one exposure",
         62,
         {{clientRegisters::cameraRows, 128},
          {sensor_registers::hdr_level, 9},
          {sensor_registers::gain, 0},
          {sensor_registers::exposure_step, 0},
          {sensor_registers::exposure, 2},
          {sensor_registers::laser_control, 1},
          {sensor_registers::peak_threshold, thresholds[1]},
          {sensor_registers::gap_fill, 255},
          {sensor_registers::peak_code, 3},
          {clientRegisters::imagingMode, 0},
          {sensor_registers::exposure_count, 1},
          {sensor_registers::transparent, 0}},
         {"1/8", "高动态范围9", "1档", "2us", "2 us", "MANUAL", "1(低)", 255, "使之转化为无效数据",
          "标准模式", false, 2, false, true}},
        {"all rows, LOCK",
         63,
         {{clientRegisters::cameraRows, 1024},
          {sensor_registers::exposure_step, 9},
          {sensor_registers::exposure, 400},
          {sensor_registers::laser_control, 2},
          {sensor_registers::peak_threshold, thresholds[6]},
          {sensor_registers::peak_code, 2},
          {sensor_registers::peak_selection, 0},
          {clientRegisters::imagingMode, 2},
          {sensor_registers::exposure_count, 5}},
         {"FULL", "高精度", "1档", "400us", "400 us", "LOCK", "6(高)", 0, "NEAR", "多次(最佳化)",
          true, 5, false, true}},
        {"values outside the lists select nothing",
         64,
         {{clientRegisters::cameraRows, 300},
          {sensor_registers::hdr_level, 12},
          {sensor_registers::gain, 7},
          {sensor_registers::exposure_step, 40},
          {sensor_registers::exposure, 40},
          {sensor_registers::laser_control, 5},
          {sensor_registers::peak_threshold, thresholds[0]},
          {sensor_registers::peak_code, 0},
          {sensor_registers::peak_selection, 9},
          {clientRegisters::imagingMode, 3},
          {sensor_registers::exposure_count, 3}},
         {"", "", "", "", "40 us", "LOCK", "", 0, "", "", true, 3, false, true}},
        {"a quarter of the rows",
         65,
         {{clientRegisters::cameraRows, 256},
          {sensor_registers::peak_code, 2},
          {sensor_registers::peak_selection, 2}},
         {"1/4", "高精度", "1档", "2us", "100 us", "AUTO", "", 0, "标准(最大峰值)", "标准模式",
          false, 2, false, true}},
    };
    // Each case gets a fresh sensor and panel. Loading must only read, so no writes and no failure
    // box are expected.
    for (const imaging_load_case& c : cases) {
        SCOPED_TRACE(c.name);
        panel_sensor sensor(c.address, c.presets);
        ASSERT_TRUE(sensor.connect());
        const auto panel = open_imaging_panel();
        // Created before loading, so any failure box is answered and counted instead of blocking
        // the test.
        modal_answerer answers(failure_box_answers());

        panel->loadSettings();

        EXPECT_EQ(view_of(*panel), c.shown);
        EXPECT_EQ(sensor.writes(), std::vector<frame>{});
        expect_failure_boxes(answers, 0);
    }
}

// Loading reads twelve registers in the order of all_reads and stops at the first failure, showing
// a single box. Controls filled before the failure keep their loaded values; the rest keep the
// form's defaults.
TEST(ImagingPanelLoad, TheFirstFailedReadEndsItWithOneBox) {
    const std::vector<register_preset> presets = {{clientRegisters::cameraRows, 256},
                                                  {sensor_registers::hdr_level, 2},
                                                  {sensor_registers::exposure, 700},
                                                  {sensor_registers::laser_control, 2},
                                                  {sensor_registers::peak_threshold, thresholds[2]},
                                                  {sensor_registers::gap_fill, 9},
                                                  {sensor_registers::peak_code, 3},
                                                  {clientRegisters::imagingMode, 1},
                                                  {sensor_registers::exposure_count, 3},
                                                  {sensor_registers::transparent, 3}};
    const std::vector<frame> all_reads = {
        r(clientRegisters::cameraRows),      r(sensor_registers::hdr_level),
        r(sensor_registers::gain),           r(sensor_registers::exposure_step),
        r(sensor_registers::exposure),       r(sensor_registers::laser_control),
        r(sensor_registers::peak_threshold), r(sensor_registers::gap_fill),
        r(sensor_registers::peak_code),      r(clientRegisters::imagingMode),
        r(sensor_registers::exposure_count), r(sensor_registers::transparent)};
    // Returns the first count reads, the failing one included. A failure at the peak threshold,
    // the seventh read, gives reads_up_to(7).
    auto reads_up_to = [&all_reads](std::size_t count) {
        return std::vector<frame>(all_reads.begin(), all_reads.begin() + count);
    };
    // After six reads, the Z range, HDR, exposure label and power mode are filled. The gain and
    // step texts match the unloaded form because their registers have no preset.
    imaging_view middle = unloaded;
    middle.z_range = "1/4";
    middle.hdr = "高动态范围2";
    middle.laser_exposure = "700 us";
    middle.power_mode = "LOCK";
    // Every read succeeds except transparency, which is read last, so neither radio button is
    // checked.
    const imaging_view last = {
        "1/4", "高动态范围2",        "1档",        "2us", "700 us", "LOCK", "2",
        9,     "使之转化为无效数据", "多次(合成)", true,  3,        false,  false};
    struct failed_case {
        std::string name;
        int address;
        std::uint32_t reg;
        std::vector<frame> reads;
        imaging_view shown;
    };
    const std::vector<failed_case> cases = {
        {"the first read", 66, clientRegisters::cameraRows, reads_up_to(1), unloaded},
        {"the peak sensitivity", 67, sensor_registers::peak_threshold, reads_up_to(7), middle},
        {"the last read", 68, sensor_registers::transparent, all_reads, last},
    };
    for (const failed_case& c : cases) {
        SCOPED_TRACE(c.name);
        panel_sensor sensor(c.address, presets);
        ASSERT_TRUE(sensor.connect());
        const auto panel = open_imaging_panel();
        sensor.inject(failing(read_command, c.reg));
        modal_answerer answers(failure_box_answers());

        panel->loadSettings();

        expect_failure_boxes(answers, 1);
        EXPECT_EQ(sensor.reads(), c.reads);
        EXPECT_EQ(view_of(*panel), c.shown);
        // A blocked control would not emit its signals, so later user edits would reach no handler
        // and write nothing.
        for (const char* name : input_controls)
            EXPECT_FALSE(control<QWidget>(*panel, name).signalsBlocked()) << name;
        EXPECT_EQ(sensor.writes(), std::vector<frame>{});
    }
}

// The label defaults to the loaded 100 us. The optional fault is injected after loading, and boxes
// is the number of failure boxes expected.
struct action_case {
    std::string name;
    int address;
    std::function<void(FullViewSettingWidget&)> act;
    std::vector<frame> writes;
    QString label = "100 us";  // the laser exposure shown afterwards
    std::optional<emulator::fault> fault = {};
    std::size_t boxes = 0;
};

// Picks the text through choose and checks that the list kept it; refused writes are expected to
// keep the choice too.
std::function<void(FullViewSettingWidget&)> choosing(const char* combo, QString text) {
    return [combo, text](FullViewSettingWidget& panel) {
        auto& list = control<QComboBox>(panel, combo);
        choose(list, text);
        EXPECT_EQ(list.currentText(), text) << "the choice is not kept";
    };
}

// Sends a real mouse click at (5, 8) inside the widget, so an already-checked radio button is
// clicked again through its own handling.
std::function<void(FullViewSettingWidget&)> clicking(const char* button) {
    return [button](FullViewSettingWidget& panel) {
        QTest::mouseClick(&control<QWidget>(panel, button), Qt::LeftButton, Qt::NoModifier,
                          QPoint(5, 8));
    };
}

// Each case starts from the same loaded state, cleared of traffic, and runs one user action. The
// resulting writes, the exposure label and the number of failure boxes are compared.
TEST(ImagingPanelActions, EachControlWritesItsItem) {
    // The loaded state: all rows, high dynamic range 4, 100 µs, the strongest peak, standard
    // imaging, transparency on.
    const std::vector<register_preset> presets = {slow_sampling,
                                                  {sensor_registers::hdr_level, 4},
                                                  {sensor_registers::exposure_count, 1},
                                                  {sensor_registers::exposure_step, 5},
                                                  {sensor_registers::peak_code, 2},
                                                  {sensor_registers::peak_selection, 2},
                                                  {sensor_registers::transparent, 3}};
    // An HDR change writes its four HDR registers, then rewrites the loaded 100 µs exposure with
    // sync period 0.
    const std::vector<frame> exposure_100_again = {w(sensor_registers::exposure, 100),
                                                   w(sensor_registers::sync_period, 0)};
    // A step is written as its list index and then in microseconds, so "25us" writes 3 and then
    // 25. A refused step stops before the microsecond write. A sensitivity writes the same
    // threshold to three registers, so "1(低)" writes 110 three times. Transparency writes 0 or 3,
    // then 1 to its apply register, even when the button was already checked. Gain "3档" writes
    // index 2, and "1/4" writes 256 rows.
    const std::vector<action_case> cases = {
        {"the 2000 us step",
         70,
         choosing("comboBox_cmos_exposure_time", "2000us"),
         {w(sensor_registers::exposure_step, 16), w(sensor_registers::exposure, 2000),
          w(sensor_registers::sync_period, 0)},
         "2000 us"},
        {"the 25 us step",
         71,
         choosing("comboBox_cmos_exposure_time", "25us"),
         {w(sensor_registers::exposure_step, 3), w(sensor_registers::exposure, 25),
          w(sensor_registers::sync_period, 0)},
         "25 us"},
        {"a refused step keeps the label and the choice",
         72,
         choosing("comboBox_cmos_exposure_time", "2000us"),
         {w(sensor_registers::exposure_step, 16)},
         "100 us",
         failing(write_command, sensor_registers::exposure_step),
         1},
        {"sensitivity 5, the default",
         73,
         choosing("comboBox_cmos_threshold", "5(默认)"),
         {w(sensor_registers::peak_threshold, thresholds[5]),
          w(sensor_registers::peak_threshold_second, thresholds[5]),
          w(sensor_registers::peak_threshold_third, thresholds[5])}},
        {"sensitivity 1",
         74,
         choosing("comboBox_cmos_threshold", "1(低)"),
         {w(sensor_registers::peak_threshold, thresholds[1]),
          w(sensor_registers::peak_threshold_second, thresholds[1]),
          w(sensor_registers::peak_threshold_third, thresholds[1])}},
        {"transparency off",
         75,
         clicking("radioButton_transparency_off"),
         {w(sensor_registers::transparent, 0), w(sensor_registers::transparent_apply, 1)}},
        {"transparency on, already checked, written again",
         76,
         clicking("radioButton_transparency_on"),
         {w(sensor_registers::transparent, 3), w(sensor_registers::transparent_apply, 1)}},
        {"sensor_registers::gain 3",
         77,
         choosing("comboBox_cmos_gain", "3档"),
         {w(sensor_registers::gain, 2)}},
        {"a refused sensor_registers::gain",
         78,
         choosing("comboBox_cmos_gain", "3档"),
         {w(sensor_registers::gain, 2)},
         "100 us",
         failing(write_command, sensor_registers::gain),
         1},
        {"a quarter of the rows",
         79,
         choosing("comboBox_cmos_zrange", "1/4"),
         {w(clientRegisters::cameraRows, 256)}},
        {"high dynamic range 2", 80, choosing("comboBox_hdr_range", "高动态范围2"),
         then({w(sensor_registers::hdr_enable, 1), w(sensor_registers::hdr_level, 2),
               w(sensor_registers::hdr_steps, 4), w(sensor_registers::hdr_gain, 8)},
              exposure_100_again)},
        {"high precision", 81, choosing("comboBox_hdr_range", "高精度"),
         then({w(sensor_registers::hdr_enable, 0), w(sensor_registers::hdr_level, 0),
               w(sensor_registers::hdr_steps, 0), w(sensor_registers::hdr_gain, 0)},
              exposure_100_again)},
        {"the nearest peak",
         82,
         choosing("comboBox_cmos_peak_selection", "NEAR"),
         {w(sensor_registers::peak_selection, 0), w(sensor_registers::peak_code, 0)}},
        {"no peak where there are several",
         83,
         choosing("comboBox_cmos_peak_selection", "使之转化为无效数据"),
         {w(sensor_registers::peak_selection, 2), w(sensor_registers::peak_code, 3)}},
        {"typing 12 into the fill count",
         84,
         [](FullViewSettingWidget& panel) {
             // Keyboard tracking is on for the fill count, so typing "12" writes after each key:
             // first 1, then 12.
             type_value(control<QSpinBox>(panel, "spinBox_cmos_auto_complete_num"), 12);
         },
         {w(sensor_registers::gap_fill, 1), w(sensor_registers::gap_fill, 12)}},
    };
    // Loading comes before the clear, so only the action's writes are compared. The fault is
    // injected after loading, so loading itself succeeds.
    for (const action_case& c : cases) {
        SCOPED_TRACE(c.name);
        panel_sensor sensor(c.address, presets);
        ASSERT_TRUE(sensor.connect());
        modal_answerer answers(failure_box_answers());
        const auto panel = open_imaging_panel();
        panel->loadSettings();
        // Drops the load's reads so that only the action's own traffic is compared.
        sensor.clear();
        if (c.fault) sensor.inject(*c.fault);

        c.act(*panel);

        EXPECT_EQ(sensor.writes(), c.writes);
        EXPECT_EQ(control<QLabel>(*panel, "label_lock_msg").text(), c.label);
        expect_failure_boxes(answers, c.boxes);
    }
}

// The registers the imaging-mode and exposure-count changes and the exposure refresh write;
// the acquisition threads' own traffic left out.
std::vector<frame> sequence_writes(const panel_sensor& sensor) {
    // A write is kept only if its register is in this list; every other register's writes are
    // dropped.
    const std::uint32_t written[] = {
        sensor_registers::kit_ready,       sensor_registers::exposure_count,
        sensor_registers::exposure_output, clientRegisters::imagingMode,
        sensor_registers::exposure_step,   sensor_registers::exposure,
        sensor_registers::sync_period};
    std::vector<frame> writes = sensor.writes();
    writes.erase(std::remove_if(writes.begin(), writes.end(),
                                [&written](const frame& f) {
                                    return std::find(std::begin(written), std::end(written),
                                                     f.reg) == std::end(written);
                                }),
                 writes.end());
    return writes;
}

// Acquisition counts as stopped only if the client is not running and neither the outline nor the
// batch thread exists.
bool acquisition_stopped(LinelaserClient& client) {
    const ClientTestAccess access(client);
    return !access.running() && !access.outlineThread() && !access.batchThread();
}

// Connects, opens and loads the panel and starts acquisition, as the settings dialog leaves
// them; then clears the sensor's traffic.
testing::AssertionResult open_running_panel(panel_sensor& sensor,
                                            std::unique_ptr<FullViewSettingWidget>& panel,
                                            bool batch_thread = false) {
    // A failed connection's message is returned as it is.
    if (testing::AssertionResult connected = sensor.connect(); !connected) return connected;
    panel = open_imaging_panel();
    panel->loadSettings();
    LinelaserClient& client = sensor.fixture.client;
    // batch_thread chooses which thread to start, and any start result other than 1 counts as a
    // failure.
    if ((batch_thread ? client.startBatchThread() : client.startOutlineThread()) != 1)
        return testing::AssertionFailure() << "acquisition did not start";
    sensor.clear();
    return testing::AssertionSuccess();
}

// The exposure step written again with the list's step 5, 100 µs.
const std::vector<frame> step_5_again = {w(sensor_registers::exposure_step, 5),
                                         w(sensor_registers::exposure, 100),
                                         w(sensor_registers::sync_period, 0)};

// The exposure refresh starts with a read of the exposure step, so finding that read shows the
// refresh has run.
bool exposure_read_back_made(const panel_sensor& sensor) {
    const auto reads = sensor.reads();
    return std::find(reads.begin(), reads.end(), r(sensor_registers::exposure_step)) != reads.end();
}

struct mode_case {
    std::string name;
    int address;
    std::vector<register_preset> presets;
    QString mode;
    std::vector<frame> writes;  // before the refresh
    bool count_shown;
    bool batch_thread;  // else the outline thread
};

// A mode change sets kit_ready to 0, writes the exposure count twice, and sets exposure_output to
// count − 1, so 4 gives 3 and 1 gives 0. It then writes the mode, sets kit_ready back to 1, and
// restarts whichever thread was running.
TEST(ImagingPanelModes, AModeChangeStopsAcquisitionWritesAndRestartsIt) {
    const std::vector<register_preset> loaded = {slow_sampling,
                                                 {sensor_registers::exposure_step, 5}};
    const std::vector<mode_case> cases = {
        {"multiple exposures composited to standard",
         90,
         then_presets(loaded,
                      {{clientRegisters::imagingMode, 1}, {sensor_registers::exposure_count, 3}}),
         "标准模式",
         {w(sensor_registers::kit_ready, 0), w(sensor_registers::exposure_count, 1),
          w(sensor_registers::exposure_count, 1), w(sensor_registers::exposure_output, 0),
          w(clientRegisters::imagingMode, 0), w(sensor_registers::kit_ready, 1)},
         false,
         false},
        {"standard to composited with the four exposures shown",
         91,
         then_presets(loaded,
                      {{clientRegisters::imagingMode, 0}, {sensor_registers::exposure_count, 4}}),
         "多次(合成)",
         {w(sensor_registers::kit_ready, 0), w(sensor_registers::exposure_count, 4),
          w(sensor_registers::exposure_count, 4), w(sensor_registers::exposure_output, 3),
          w(clientRegisters::imagingMode, 1), w(sensor_registers::kit_ready, 1)},
         true,
         false},
        {"batch mode restarts the batch thread",
         92,
         then_presets(loaded, {{clientRegisters::imagingMode, 1},
                               {sensor_registers::exposure_count, 3},
                               {clientRegisters::batchMode, 1}}),
         "标准模式",
         {w(sensor_registers::kit_ready, 0), w(sensor_registers::exposure_count, 1),
          w(sensor_registers::exposure_count, 1), w(sensor_registers::exposure_output, 0),
          w(clientRegisters::imagingMode, 0), w(sensor_registers::kit_ready, 1)},
         false,
         true},
    };
    for (const mode_case& c : cases) {
        SCOPED_TRACE(c.name);
        panel_sensor sensor(c.address, c.presets);
        modal_answerer answers(failure_box_answers());
        std::unique_ptr<FullViewSettingWidget> panel;
        ASSERT_TRUE(open_running_panel(sensor, panel, c.batch_thread));
        // The restarted thread's requests are on their way while the change's last write and
        // the refresh go out: the kit keeps each exchange whole, so every read gets its own
        // answer, and a profile its own bytes.
        // The kit's image of the sensor keeps this step while the read-back gets no answer and
        // the refresh writes nothing.
        constexpr std::uint32_t step_unless_read_back = 12;
        sensor.fixture.set_device_register(sensor_registers::exposure_step, step_unless_read_back);
        // The refresh writes the step the list shows, whatever the sensor holds by then.
        sensor.fixture.sensor.state().set_register(sensor_registers::exposure_step, 9);
        LinelaserClient& client = sensor.fixture.client;

        // Afterwards the exposure-count spin box is shown only for the composited mode.
        choose(control<QComboBox>(*panel, "comboBox_cmos_imaging_mode"), c.mode);

        EXPECT_EQ(sequence_writes(sensor), c.writes);
        EXPECT_EQ(control<QSpinBox>(*panel, "spinBox_many_times").isVisibleTo(panel.get()),
                  c.count_shown);
        EXPECT_EQ(ClientTestAccess(client).batchThread(), c.batch_thread);
        EXPECT_EQ(ClientTestAccess(client).outlineThread(), !c.batch_thread);
        // Made on this thread, the refresh has ended once the sensor has its read.
        ASSERT_TRUE(events_until([&] { return exposure_read_back_made(sensor); }))
            << "no read-back of the exposure step";
        const int kept_step = client.readRegister(sensor_registers::exposure_step);
        ASSERT_NE(kept_step, -1) << "the kit has closed the device";
        // Under load the answer may come after the kit stopped waiting: a refresh whose read
        // fails writes nothing and shows no box.
        const bool answered = kept_step != static_cast<int>(step_unless_read_back);
        EXPECT_EQ(sequence_writes(sensor), answered ? then(c.writes, step_5_again) : c.writes);
        expect_failure_boxes(answers, 0);
    }
}

// After a mode change, the restarted outline thread must read profiles again, but none while the
// sensor takes the change.
TEST(ImagingPanelModes, TheRestartedOutlineThreadReadsProfilesAgain) {
    panel_sensor sensor(
        93,
        {slow_sampling, {clientRegisters::imagingMode, 1}, {sensor_registers::exposure_count, 3}});
    modal_answerer answers(failure_box_answers());
    std::unique_ptr<FullViewSettingWidget> panel;
    ASSERT_TRUE(open_running_panel(sensor, panel));

    choose(control<QComboBox>(*panel, "comboBox_cmos_imaging_mode"), "标准模式");

    // In the sensor's order: the change's writes, then profile reads again. A read already on
    // its way when the change began comes before the change's first write. The outline thread
    // restarts before register 272 is set back to 1, so its reads may precede that last write.
    const auto profile_reads_after_change = [&sensor](bool after) {
        // Frames are taken in the order the sensor saw them. The change spans from the kit_ready 0
        // write to the mode write, and profile reads are counted before or after that mode write.
        const auto frames = frames_of(sensor.fixture.sensor.traffic());
        const auto change =
            std::find(frames.begin(), frames.end(), w(sensor_registers::kit_ready, 0));
        const auto served_again =
            std::find(change, frames.end(), w(clientRegisters::imagingMode, 0));
        return std::count_if(
            after ? served_again : change, after ? frames.end() : served_again, [](const frame& f) {
                return f.command == read_command && f.reg == sensor_registers::data_request;
            });
    };
    // Expects no profile read between the change's first write and its mode write.
    EXPECT_EQ(profile_reads_after_change(false), 0)
        << "profiles were read while the sensor took the change";
    // Waits, while processing events, for at least two profile reads after the mode write.
    EXPECT_TRUE(events_until([&] { return profile_reads_after_change(true) >= 2; }))
        << "no profile read after the change";
    expect_failure_boxes(answers, 0);
}

struct refusal_case {
    std::string name;
    int address;
    QString mode;
    std::optional<emulator::fault> fault;
    std::vector<frame> writes;
};

// A refused change shows one box, still sets kit_ready back to 1, and leaves both threads stopped
// and the client not running. A refused count stops before the second count write, while a refused
// mode write comes after all the change's writes.
TEST(ImagingPanelModes, ARefusedChangeLeavesAcquisitionStopped) {
    const std::vector<refusal_case> cases = {
        // The sensor's kit reads the number of exposures before it refuses this mode.
        {"the optimised mode",
         94,
         "多次(最佳化)",
         {},
         {w(sensor_registers::kit_ready, 0), w(sensor_registers::exposure_count, 3),
          w(sensor_registers::kit_ready, 1)}},
        {"a refused number of exposures",
         95,
         "标准模式",
         failing(write_command, sensor_registers::exposure_count),
         {w(sensor_registers::kit_ready, 0), w(sensor_registers::exposure_count, 1),
          w(sensor_registers::kit_ready, 1)}},
        {"a refused mode",
         96,
         "标准模式",
         failing(write_command, clientRegisters::imagingMode),
         {w(sensor_registers::kit_ready, 0), w(sensor_registers::exposure_count, 1),
          w(sensor_registers::exposure_count, 1), w(sensor_registers::exposure_output, 0),
          w(clientRegisters::imagingMode, 0), w(sensor_registers::kit_ready, 1)}},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        panel_sensor sensor(c.address, {slow_sampling,
                                        {clientRegisters::imagingMode, 1},
                                        {sensor_registers::exposure_count, 3}});
        modal_answerer answers(failure_box_answers());
        std::unique_ptr<FullViewSettingWidget> panel;
        ASSERT_TRUE(open_running_panel(sensor, panel));
        if (c.fault) sensor.inject(*c.fault);

        choose(control<QComboBox>(*panel, "comboBox_cmos_imaging_mode"), c.mode);

        expect_failure_boxes(answers, 1);
        EXPECT_EQ(sequence_writes(sensor), c.writes);
        EXPECT_TRUE(acquisition_stopped(sensor.fixture.client));
    }
}

// With keyboard tracking off, typing 4 writes nothing. Return ends editing and writes only the
// count, with no kit_ready writes around it, while the outline thread keeps running. The exposure
// refresh follows.
TEST(ImagingPanelModes, TheExposureCountWritesOnceEditingEndsWithoutMarkingTheSensor) {
    panel_sensor sensor(97, {slow_sampling,
                             {sensor_registers::exposure_step, 5},
                             {clientRegisters::imagingMode, 1},
                             {sensor_registers::exposure_count, 3}});
    modal_answerer answers(failure_box_answers());
    std::unique_ptr<FullViewSettingWidget> panel;
    ASSERT_TRUE(open_running_panel(sensor, panel));
    auto& count = control<QSpinBox>(*panel, "spinBox_many_times");

    type_value(count, 4);
    EXPECT_EQ(sequence_writes(sensor), std::vector<frame>{}) << "written while typing";
    QTest::keyClick(&count, Qt::Key_Return);

    EXPECT_EQ(sequence_writes(sensor), std::vector<frame>{w(sensor_registers::exposure_count, 4)});
    EXPECT_TRUE(ClientTestAccess(sensor.fixture.client).outlineThread());
    // Waits for one count write plus the three refresh writes, four in all.
    ASSERT_TRUE(events_until([&] {
        return sequence_writes(sensor).size() == 1 + step_5_again.size();
    })) << "no refresh of the exposure step";
    EXPECT_EQ(sequence_writes(sensor),
              then({w(sensor_registers::exposure_count, 4)}, step_5_again));
    expect_failure_boxes(answers, 0);
}

// A refused count write shows one box and leaves acquisition stopped, as a refused mode change
// does.
TEST(ImagingPanelModes, ARefusedExposureCountLeavesAcquisitionStopped) {
    panel_sensor sensor(
        98,
        {slow_sampling, {clientRegisters::imagingMode, 1}, {sensor_registers::exposure_count, 3}});
    modal_answerer answers(failure_box_answers());
    std::unique_ptr<FullViewSettingWidget> panel;
    ASSERT_TRUE(open_running_panel(sensor, panel));
    sensor.inject(failing(write_command, sensor_registers::exposure_count));

    commit_value(control<QSpinBox>(*panel, "spinBox_many_times"), 4);

    expect_failure_boxes(answers, 1);
    EXPECT_EQ(sequence_writes(sensor), std::vector<frame>{w(sensor_registers::exposure_count, 4)});
    EXPECT_TRUE(acquisition_stopped(sensor.fixture.client));
}

// The first panel's mode change leads to an exposure refresh, and destroying the panel before that
// refresh runs must keep it from writing. Only one step-5 write may appear once the second panel's
// own refresh has run.
TEST(ImagingPanelModes, APanelDestroyedBeforeItsRefreshWritesNothing) {
    panel_sensor sensor(99, {slow_sampling,
                             {sensor_registers::exposure_step, 5},
                             {clientRegisters::imagingMode, 1},
                             {sensor_registers::exposure_count, 3}});
    ASSERT_TRUE(sensor.connect());
    modal_answerer answers(failure_box_answers());
    auto first = open_imaging_panel();
    first->loadSettings();
    sensor.clear();
    choose(control<QComboBox>(*first, "comboBox_cmos_imaging_mode"), "标准模式");
    first.reset();
    sensor.fixture.client.stopAcquisition();

    // A second panel's refresh, due after the first one's would have been.
    const auto second = open_imaging_panel();
    second->loadSettings();
    choose(control<QComboBox>(*second, "comboBox_cmos_imaging_mode"), "多次(合成)");
    const auto step_writes = [&sensor] {
        const auto writes = sequence_writes(sensor);
        return std::count(writes.begin(), writes.end(), w(sensor_registers::exposure_step, 5));
    };
    ASSERT_TRUE(events_until([&] { return step_writes() > 0; })) << "no refresh at all";

    EXPECT_EQ(step_writes(), 1) << "the destroyed panel wrote the step too";
    expect_failure_boxes(answers, 0);
}

// A refresh whose read fails, or that reads 300, which is no list index, writes no step. The label
// stays at 100 us and no box appears.
TEST(ImagingPanelModes, ARefreshThatCannotReadAStepWritesNothing) {
    struct silent_case {
        std::string name;
        int address;
        std::function<void(panel_sensor&)> arrange;
    };
    const std::vector<silent_case> cases = {
        {"a failed read", 100,
         [](panel_sensor& sensor) {
             // Only the exposure step read fails, so the mode change itself goes through.
             sensor.inject(failing(read_command, sensor_registers::exposure_step));
         }},
        {"microseconds in place of a step", 101,
         [](panel_sensor& sensor) {
             // Set after loading, so the panel loaded step 5 but the refresh reads 300.
             sensor.fixture.sensor.state().set_register(sensor_registers::exposure_step, 300);
         }},
    };
    for (const silent_case& c : cases) {
        SCOPED_TRACE(c.name);
        panel_sensor sensor(c.address, {slow_sampling,
                                        {sensor_registers::exposure_step, 5},
                                        {clientRegisters::imagingMode, 1},
                                        {sensor_registers::exposure_count, 3}});
        ASSERT_TRUE(sensor.connect());
        modal_answerer answers(failure_box_answers());
        const auto panel = open_imaging_panel();
        panel->loadSettings();
        sensor.clear();
        c.arrange(sensor);

        choose(control<QComboBox>(*panel, "comboBox_cmos_imaging_mode"), "标准模式");
        ASSERT_TRUE(events_until([&sensor] { return exposure_read_back_made(sensor); }))
            << "no refresh read";

        EXPECT_EQ(control<QLabel>(*panel, "label_lock_msg").text(), "100 us");
        const auto writes = sequence_writes(sensor);
        EXPECT_EQ(std::count(writes.begin(), writes.end(), w(sensor_registers::exposure_step, 5)),
                  0);
        expect_failure_boxes(answers, 0);
    }
}

}  // namespace
