// The laser power panel and its cursor page against an emulated sensor: what loading shows and
// writes (it switches the sensor to LOCK), the writes of each control, and the failure box.
// Addresses 127.0.30.1 to 127.0.30.59.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "camera_panel_sensor.h"
#include "panel_controls.h"
#include "sdk/net/sensor_registers.h"
#include "support/modal_answer.h"
#include "support/qt_print.h"
#include "views/camera/full_view_light_ab_line_setting_widget.h"
#include "views/camera/full_view_light_setting_widget.h"

namespace {

using setting_exchange::address;
using setting_exchange::failing;
using setting_exchange::frame;
using setting_exchange::w;

// Firmware below 1280 drives the laser up to 4.9 V instead of 3.3 V.
constexpr std::uint32_t high_voltage_firmware = 1100;

// The laser drive as the sensor's tools scale it, in single precision: percent of the span from
// 1.0 V to the top voltage, where 5 V are 65535 counts. On the 3.3 V range 1 % is 301.461
// counts above 13107, so a limit of 50 % is 13107 + 15073 = 28180 counts; on the 4.9 V range
// 1 % is 511.173 counts and 50 % is 13107 + 25558 = 38665.
struct drive_scale {
    // The members are initialised in declaration order, and per_percent depends on that because it
    // reads low and high. If it were declared above them, it would read them uninitialised. On 3.3
    // V, low is 13107, high is 43253.1 and per_percent is 30146.1 / 100.
    explicit drive_scale(double top_volts)
        : low(static_cast<float>(1.0 / 5.0 * 65535.0)),
          high(static_cast<float>(top_volts / 5.0 * 65535.0)),
          per_percent((high - low) / 100.0f) {}

    // Truncates the percent's share of the span, adds low, then truncates again and caps. On 4.9
    // V, 99 % is 99 × 511.173 = 50606.1, truncated to 50606; adding 13107 gives 63713, which is
    // below the 64224.3 top, so no cap applies.
    std::uint32_t limit_counts(int percent) const {
        return capped(std::trunc(std::trunc(static_cast<float>(percent) * per_percent) + low));
    }
    // The power itself gets 0.9 counts before truncation, so that it reads back unchanged.
    std::uint32_t power_counts(int percent) const {
        // Numbers for the 0.9: on 3.3 V, 45 % is 13565.745 steps. limit_counts gives 13565 + 13107
        // = 26672, but this gives 13566 + 13107 = 26673. At 50 % (15073.05 steps) both give 28180.
        const auto steps =
            static_cast<int>(static_cast<double>(static_cast<float>(percent) * per_percent) + 0.9);
        return capped(std::trunc(static_cast<float>(steps) + low));
    }
    // Inverts the scale and truncates toward zero, so a count just under an exact percent reads
    // one lower. 28180 is 15073 / 30146.1 = 0.49999 of the span, which reads as 49 %. Counts below
    // low give a negative share: 10 counts read as -43 on 3.3 V.
    int percent_of(std::uint32_t counts) const {
        const float share = (static_cast<float>(counts) - low) / (high - low);
        const auto percent = static_cast<int>(static_cast<double>(share) * 100.0);
        // Only an exact zero is lifted to 1; negative percents pass through unchanged.
        return percent == 0 ? 1 : percent;
    }

    // The three values are public so the cases can read them, and all are floats. Only
    // power_counts and percent_of widen a product to double before converting it to int.
    float low;
    float high;
    float per_percent;

  private:
    // Anything above high becomes high - 1 and is then truncated: on 3.3 V that is 43252.1, stored
    // as 43252. Values at or below high are only truncated.
    std::uint32_t capped(float counts) const {
        return static_cast<std::uint32_t>(counts > high ? high - 1.0f : counts);
    }
};

// A sensor preset with firmware 1100 is checked against the 4.9 V scale and one preset with 1282
// against the 3.3 V scale. Every sensor without a preset version is checked against the 3.3 V
// scale.
const drive_scale low_voltage_drive(3.3);
const drive_scale high_voltage_drive(4.9);

// A power item read as the client delivers it (16 bits) and held by a spin box of 10 to 99.
int shown_power(int percent) {
    // The cast wraps a negative percent modulo 65536, so -43 becomes 65493 and the clamp gives 99.
    // A percent of 5 is clamped up to 10, and 49 stays 49.
    const auto delivered = static_cast<std::uint16_t>(percent);
    return std::clamp<int>(delivered, 10, 99);
}

// The writes of a switch to LOCK with the exposure and power the sensor holds: the exposure
// written again (no sampling change at the emulator's 1000 µs period, no synchronisation
// period), then the power.
std::vector<frame> lock_writes(std::uint32_t exposure, std::uint32_t power_counts) {
    // The recorded writes are compared as a whole vector, so both the values and this order must
    // match: the adjust item is cleared first and the laser control is set to 2 last.
    return {w(sensor_registers::laser_adjust, 0),
            w(sensor_registers::exposure, exposure),
            w(sensor_registers::sync_period, 0),
            w(sensor_registers::laser_power_source, 10),
            w(sensor_registers::laser_power, power_counts),
            w(sensor_registers::laser_control, 2)};
}

// These are the writes of choosing AUTO, in order. The limits are constants here (power 10 to
// 65534, exposure 2 to 2000), independent of what the spin boxes show.
const std::vector<frame> auto_writes = {w(153, 180),
                                        w(155, 30),
                                        w(sensor_registers::laser_adjust, 1),
                                        w(sensor_registers::power_lower_limit, 10),
                                        w(sensor_registers::power_upper_limit, 65534),
                                        w(sensor_registers::exposure_lower_limit, 2),
                                        w(sensor_registers::exposure_upper_limit, 2000),
                                        w(213, 0),
                                        w(214, 3),
                                        w(sensor_registers::laser_control, 0)};
// MANUAL shares the first three frames with AUTO but writes no limits, only laser control 1 at the
// end.
const std::vector<frame> manual_writes = {w(153, 180), w(155, 30),
                                          w(sensor_registers::laser_adjust, 1),
                                          w(sensor_registers::laser_control, 1)};

// The panel as the settings dialog builds it: it loads at once. The caller answers the boxes.
std::unique_ptr<FullViewLightSettingWidget> loaded_panel() {
    // The loading runs within this call, so any fault a case injects and the modal_answerer for
    // its boxes must already be in place. shown_active then waits for the panel to become the
    // active window.
    return shown_active(std::make_unique<FullViewLightSettingWidget>());
}

// The same from a sensor that answers every read of the loading.
std::unique_ptr<FullViewLightSettingWidget> open_light_panel() {
    // This answerer covers only the loading. Tests that commit values afterwards build a fresh
    // one, so each count covers just their own step.
    modal_answerer answers(failure_box_answers());
    auto panel = loaded_panel();
    expect_failure_boxes(answers, 0);
    return panel;
}

// One loading scenario. The presets and the optional fault set up the emulated sensor at its own
// address. The other fields give what the panel must show afterwards, the frames it must have
// written in order, and the number of failure boxes.
struct light_load_case {
    std::string name;
    int address;
    std::vector<register_preset> presets;
    std::optional<emulator::fault> fault;
    QString range_text;
    int exposure_maximum;
    int laser_exposure_shown;
    int lower_power_shown;
    int fixed_power_shown;
    QString mode_shown;
    bool mode_choosable;
    std::vector<frame> writes;
    std::size_t boxes;
};

TEST(LaserPowerPanelLoad, ShowsTheSensorsSettingsAndLeavesTheSensorInLock) {
    const drive_scale& drive = low_voltage_drive;
    // 30 % is 9043.83 steps, truncated to 9043, giving 22150 counts; 50 % gives 28180.
    const std::uint32_t lower_counts = drive.limit_counts(30);
    const std::uint32_t power_counts = drive.limit_counts(50);
    // The sensor's own scale reads 30 % back as 29 % and 50 % as 49 %.
    const int lower_read = drive.percent_of(lower_counts);
    const int power_read = drive.percent_of(power_counts);
    // Laser control 2 is LOCK, the mode that loading switches to, so the three cases built only on
    // these presets expect no writes.
    const std::vector<register_preset> locked = {
        {sensor_registers::laser_control, 2},
        {sensor_registers::power_lower_limit, lower_counts},
        {sensor_registers::laser_power, power_counts}};
    // Takes the base presets by value, so each case gets its own copy with the extra presets
    // appended.
    auto with = [](std::vector<register_preset> presets,
                   std::initializer_list<register_preset> more) {
        presets.insert(presets.end(), more);
        return presets;
    };

    // The AUTO and MANUAL cases rewrite the power from the percent read, not from the preset
    // counts. 28180 reads as 49 %; power_counts(49) is 14771.589 + 0.9, truncated to 14772, plus
    // 13107 = 27879, which reads back as 49 % again. The failed-step case expects the values the
    // panel holds when loading stops there.
    const std::vector<light_load_case> cases = {
        {"step 9 bounds the laser exposure at 400 us",
         1,
         with(locked, {{sensor_registers::exposure_step, 9}, {sensor_registers::exposure, 1000}}),
         {},
         "(2-400us)",
         400,
         400,
         shown_power(lower_read),
         shown_power(power_read),
         "LOCK",
         false,
         {},
         0},
        {"step 16 bounds it at 2000 us",
         2,
         with(locked, {{sensor_registers::exposure_step, 16}, {sensor_registers::exposure, 1000}}),
         {},
         "(2-2000us)",
         2000,
         1000,
         shown_power(lower_read),
         shown_power(power_read),
         "LOCK",
         false,
         {},
         0},
        {"a step beyond the table is taken as microseconds",
         3,
         with(locked, {{sensor_registers::exposure_step, 300}, {sensor_registers::exposure, 250}}),
         {},
         "(2-300us)",
         300,
         250,
         shown_power(lower_read),
         shown_power(power_read),
         "LOCK",
         false,
         {},
         0},
        // AUTO keeps its lower limit at 10 counts, below the 1.0 V start of the scale: it reads
        // as a negative percent, which the 16-bit item and the spin box's range turn into 99.
        {"a sensor in AUTO is switched to LOCK",
         4,
         {{sensor_registers::exposure_step, 16},
          {sensor_registers::exposure, 700},
          {sensor_registers::laser_control, 0},
          {sensor_registers::power_lower_limit, 10},
          {sensor_registers::laser_power, power_counts}},
         {},
         "(2-2000us)",
         2000,
         700,
         shown_power(drive.percent_of(10)),
         shown_power(drive.percent_of(drive.power_counts(power_read))),
         "LOCK",
         false,
         lock_writes(700, drive.power_counts(power_read)),
         0},
        {"a sensor in MANUAL is switched to LOCK",
         5,
         {{sensor_registers::exposure_step, 16},
          {sensor_registers::exposure, 700},
          {sensor_registers::laser_control, 1},
          {sensor_registers::power_lower_limit, lower_counts},
          {sensor_registers::laser_power, power_counts}},
         {},
         "(2-2000us)",
         2000,
         700,
         shown_power(lower_read),
         shown_power(drive.percent_of(drive.power_counts(power_read))),
         "LOCK",
         false,
         lock_writes(700, drive.power_counts(power_read)),
         0},
        {"a failed read of the exposure step ends the loading",
         6,
         locked,
         failing(read_command, sensor_registers::exposure_step),
         "(2-1000us)",
         65535,
         2,
         99,
         10,
         "AUTO",
         true,
         {},
         1},
    };

    // Each case gets its own sensor at its own address and its own panel, so nothing one case
    // writes or shows reaches the next.
    for (const light_load_case& c : cases) {
        SCOPED_TRACE(c.name);
        panel_sensor sensor(c.address, c.presets);
        ASSERT_TRUE(sensor.connect());
        // The fault goes in after connecting and before the panel exists, so the loading meets it.
        if (c.fault) sensor.inject(*c.fault);
        modal_answerer answers(failure_box_answers());
        const auto panel = loaded_panel();

        EXPECT_EQ(control<QLabel>(*panel, "label_extime_range").text(), c.range_text);
        // Both laser exposure spin boxes must carry the same range, whose top follows the step
        // read from the sensor.
        for (const char* name : {"spinBox_laser_extime_max", "spinBox_laser_extime_min"}) {
            EXPECT_EQ(control<QSpinBox>(*panel, name).maximum(), c.exposure_maximum) << name;
            EXPECT_EQ(control<QSpinBox>(*panel, name).minimum(), 2) << name;
        }
        EXPECT_EQ(control<QSpinBox>(*panel, "spinBox_laser_extime_max").value(),
                  c.laser_exposure_shown);
        EXPECT_EQ(control<QSpinBox>(*panel, "spinBox_laser_power_min").value(),
                  c.lower_power_shown);
        EXPECT_EQ(control<QSpinBox>(*panel, "spinBox_laser_power_max").value(),
                  c.fixed_power_shown);
        // After a complete loading the combo box is disabled; only the failed loading leaves it
        // enabled.
        const auto& mode = control<QComboBox>(*panel, "comboBox_laser_power_control");
        EXPECT_EQ(mode.currentText(), c.mode_shown);
        EXPECT_EQ(mode.isEnabled(), c.mode_choosable);
        // Lists every frame written during loading, in order; the list is empty when the sensor
        // was already in LOCK.
        EXPECT_EQ(sensor.writes(), c.writes);
        expect_failure_boxes(answers, c.boxes);
    }
}

// Which value controls a layout shows, and the label of the upper ones.
struct layout_seen {
    // Each flag is visibility relative to the panel, as layout_of reads it.
    bool power_upper;
    bool exposure_upper;
    bool lower_limits;  // both lower spin boxes and their labels
    QString upper_label;

    // Lets EXPECT_EQ compare whole layouts; all four fields take part.
    bool operator==(const layout_seen& other) const {
        return power_upper == other.power_upper && exposure_upper == other.exposure_upper &&
               lower_limits == other.lower_limits && upper_label == other.upper_label;
    }
};

// Lets googletest print a layout_seen in failure messages instead of its raw bytes.
void PrintTo(const layout_seen& l, std::ostream* out) {
    *out << "power upper " << l.power_upper << ", exposure upper " << l.exposure_upper
         << ", lower limits " << l.lower_limits << ", label " << l.upper_label.toStdString();
}

// Besides reading the layout, this checks rules that hold in every mode. Each lower spin box shows
// exactly when its label does, and both lower pairs show together. The two upper labels are always
// visible and carry the same text. isVisibleTo measures against the panel, not the screen.
layout_seen layout_of(QWidget& panel) {
    auto shown = [&panel](const char* name) {
        return control<QWidget>(panel, name).isVisibleTo(&panel);
    };
    const bool lower = shown("spinBox_laser_power_min");
    EXPECT_EQ(shown("label_laser_power_min"), lower);
    EXPECT_EQ(shown("spinBox_laser_extime_min"), lower);
    EXPECT_EQ(shown("label_laser_extime_min"), lower);
    const QString label = control<QLabel>(panel, "label_laser_power_max").text();
    EXPECT_EQ(control<QLabel>(panel, "label_laser_extime_max").text(), label);
    EXPECT_TRUE(shown("label_laser_power_max"));
    EXPECT_TRUE(shown("label_laser_extime_max"));
    return {shown("spinBox_laser_power_max"), shown("spinBox_laser_extime_max"), lower, label};
}

// These label texts are compared character for character with the panel's upper labels, so they
// stay as the panel spells them.
const layout_seen auto_layout{false, false, false, "ATUO"};
const layout_seen manual_layout{true, true, true, "上限值"};
const layout_seen lock_layout{true, true, false, "设定值"};

// When the first write of the switch to LOCK fails, the panel stops there. The only recorded frame
// is the adjust item set to 0, the sensor's control register keeps its mode, and the combo box and
// layout show that mode.
TEST(LaserPowerPanelLoad, ARefusedLockShowsTheModeTheSensorKept) {
    struct refused_case {
        std::string name;
        int address;
        std::uint32_t mode;
        QString mode_shown;
        layout_seen layout;
    };
    const std::vector<refused_case> cases = {
        {"AUTO", 10, 0, "AUTO", auto_layout},
        {"MANUAL", 11, 1, "MANUAL", manual_layout},
    };
    for (const refused_case& c : cases) {
        SCOPED_TRACE(c.name);
        // No power presets: this test looks only at the mode and the layout.
        panel_sensor sensor(c.address, {{sensor_registers::laser_control, c.mode},
                                        {sensor_registers::exposure_step, 16}});
        ASSERT_TRUE(sensor.connect());
        sensor.inject(failing(write_command, sensor_registers::laser_adjust));
        modal_answerer answers(failure_box_answers());
        const auto panel = loaded_panel();

        const auto& mode = control<QComboBox>(*panel, "comboBox_laser_power_control");
        EXPECT_EQ(mode.currentText(), c.mode_shown);
        EXPECT_TRUE(mode.isEnabled()) << "the user cannot try again";
        EXPECT_EQ(layout_of(*panel), c.layout);
        EXPECT_EQ(sensor.writes(), std::vector<frame>{w(sensor_registers::laser_adjust, 0)});
        // Reads the emulator's register directly, confirming the kept mode apart from what the
        // panel shows.
        EXPECT_EQ(sensor.fixture.sensor.state().get_register(sensor_registers::laser_control),
                  c.mode);
        expect_failure_boxes(answers, 1);
    }
}

// A loading that fails at its last read leaves the mode choosable, in the LOCK layout.
std::unique_ptr<FullViewLightSettingWidget> open_choosable_panel(panel_sensor& sensor) {
    // Failing this read of the loading leaves the panel in the LOCK layout with the combo box
    // enabled. The checks below assert that state before any test builds on it.
    sensor.inject(failing(read_command, sensor_registers::laser_power));
    modal_answerer answers(failure_box_answers());
    auto panel = loaded_panel();
    expect_failure_boxes(answers, 1);
    EXPECT_TRUE(control<QComboBox>(*panel, "comboBox_laser_power_control").isEnabled());
    EXPECT_EQ(layout_of(*panel), lock_layout);
    // Drops the loading's recorded writes so the caller's comparisons see only its own steps.
    sensor.clear();
    return panel;
}

// Each choice is compared on its own; the clear between them keeps MANUAL's frames from being
// appended to AUTO's.
TEST(LaserPowerPanelModes, AChoosableModeWritesItsItemAndShowsItsLayout) {
    panel_sensor sensor(
        12, {{sensor_registers::laser_control, 2}, {sensor_registers::exposure_step, 16}});
    ASSERT_TRUE(sensor.connect());
    const auto panel = open_choosable_panel(sensor);
    auto& mode = control<QComboBox>(*panel, "comboBox_laser_power_control");
    modal_answerer answers(failure_box_answers());

    choose(mode, "AUTO");
    EXPECT_EQ(sensor.writes(), auto_writes);
    EXPECT_EQ(layout_of(*panel), auto_layout);

    sensor.clear();
    choose(mode, "MANUAL");
    EXPECT_EQ(sensor.writes(), manual_writes);
    EXPECT_EQ(layout_of(*panel), manual_layout);
    EXPECT_EQ(control<QLabel>(*panel, "label_laser_power_min").text(), "下限值");
    EXPECT_EQ(control<QLabel>(*panel, "label_laser_extime_min").text(), "下限值");
    expect_failure_boxes(answers, 0);
}

// A failed write of the control item shows one box and keeps the LOCK layout, yet the combo box
// stays on AUTO. Afterwards, the choice shown and the layout disagree.
TEST(LaserPowerPanelModes, ARefusedModeKeepsTheLayoutAndTheChoice) {
    panel_sensor sensor(
        13, {{sensor_registers::laser_control, 2}, {sensor_registers::exposure_step, 16}});
    ASSERT_TRUE(sensor.connect());
    const auto panel = open_choosable_panel(sensor);
    auto& mode = control<QComboBox>(*panel, "comboBox_laser_power_control");
    sensor.inject(failing(write_command, sensor_registers::laser_control));
    modal_answerer answers(failure_box_answers());

    choose(mode, "AUTO");

    expect_failure_boxes(answers, 1);
    EXPECT_EQ(layout_of(*panel), lock_layout);
    EXPECT_EQ(mode.currentText(), "AUTO");
}

// drive must be the scale matching firmware_version, since the expected counts are computed with
// it. manual selects MANUAL before the commit; otherwise the panel stays in LOCK.
struct power_case {
    std::string name;
    int address;
    std::uint32_t firmware_version;
    const drive_scale* drive;
    bool manual;  // else LOCK
    const char* spin_box;
    int value;
    std::vector<frame> writes;
};

// LOCK writes the power source item and then the power in power_counts; MANUAL writes only the
// limit in limit_counts. On 4.9 V, 73 % is 37315.629 + 0.9, truncated to 37316, plus 13107 =
// 50423. The lower limit of 15 % is 7667.595 steps, truncated to 7667, giving 20774.
TEST(LaserPowerPanelPower, WritesTheCommittedPowerToTheItemOfTheMode) {
    const drive_scale& low = low_voltage_drive;
    const drive_scale& high = high_voltage_drive;
    const std::vector<power_case> cases = {
        {"LOCK, 3.3 V: the fixed power",
         20,
         1282,
         &low,
         false,
         "spinBox_laser_power_max",
         50,
         {w(sensor_registers::laser_power_source, 10),
          w(sensor_registers::laser_power, low.power_counts(50))}},
        {"LOCK, 4.9 V: the fixed power",
         21,
         high_voltage_firmware,
         &high,
         false,
         "spinBox_laser_power_max",
         73,
         {w(sensor_registers::laser_power_source, 10),
          w(sensor_registers::laser_power, high.power_counts(73))}},
        {"MANUAL, 3.3 V: the upper limit",
         22,
         1282,
         &low,
         true,
         "spinBox_laser_power_max",
         50,
         {w(sensor_registers::power_upper_limit, low.limit_counts(50))}},
        {"MANUAL, 4.9 V: the upper limit",
         23,
         high_voltage_firmware,
         &high,
         true,
         "spinBox_laser_power_max",
         99,
         {w(sensor_registers::power_upper_limit, high.limit_counts(99))}},
        {"MANUAL, 4.9 V: the lower limit",
         24,
         high_voltage_firmware,
         &high,
         true,
         "spinBox_laser_power_min",
         15,
         {w(sensor_registers::power_lower_limit, high.limit_counts(15))}},
    };
    for (const power_case& c : cases) {
        SCOPED_TRACE(c.name);
        panel_sensor sensor(c.address, {{sensor_registers::fpga_version, c.firmware_version},
                                        {sensor_registers::laser_control, 2},
                                        {sensor_registers::exposure_step, 16}});
        ASSERT_TRUE(sensor.connect());
        const auto panel = open_choosable_panel(sensor);
        // Choosing MANUAL writes its own frames; the clear below keeps them out of the comparison.
        if (c.manual) choose(control<QComboBox>(*panel, "comboBox_laser_power_control"), "MANUAL");
        sensor.clear();
        modal_answerer answers(failure_box_answers());

        commit_value(control<QSpinBox>(*panel, c.spin_box), c.value);

        EXPECT_EQ(sensor.writes(), c.writes);
        expect_failure_boxes(answers, 0);
    }
}

// Each failed write shows exactly one box, whether the fixed power or the lower limit was
// committed.
TEST(LaserPowerPanelPower, AFailedPowerWriteShowsOneBox) {
    struct failed_case {
        std::string name;
        int address;
        const char* spin_box;
        std::uint32_t reg;
    };
    const std::vector<failed_case> cases = {
        {"the fixed power", 25, "spinBox_laser_power_max", sensor_registers::laser_power},
        {"the lower limit", 26, "spinBox_laser_power_min", sensor_registers::power_lower_limit},
    };
    for (const failed_case& c : cases) {
        SCOPED_TRACE(c.name);
        panel_sensor sensor(c.address, {{sensor_registers::laser_control, 2},
                                        {sensor_registers::exposure_step, 16}});
        ASSERT_TRUE(sensor.connect());
        const auto panel = open_light_panel();
        // Injected after a complete loading, so the loading itself shows no box.
        sensor.inject(failing(write_command, c.reg));
        modal_answerer answers(failure_box_answers());

        commit_value(control<QSpinBox>(*panel, c.spin_box), 40);

        expect_failure_boxes(answers, 1);
    }
}

// The upper exposure writes the exposure, a synchronisation period of 0 and an upper limit equal
// to the value. A failed exposure ends the sequence after its one frame; a failed upper limit is
// the last frame, so all three still appear. The lower exposure writes only its own limit.
TEST(LaserPowerPanelExposure, WritesTheExposureThenItsLimits) {
    struct exposure_case {
        std::string name;
        int address;
        const char* spin_box;
        std::optional<emulator::fault> fault;
        std::vector<frame> writes;
        std::size_t boxes;
    };
    const std::vector<exposure_case> cases = {
        {"the upper limit follows the exposure",
         30,
         "spinBox_laser_extime_max",
         {},
         {w(sensor_registers::exposure, 300), w(sensor_registers::sync_period, 0),
          w(sensor_registers::exposure_upper_limit, 300)},
         0},
        {"no upper limit when the exposure fails",
         31,
         "spinBox_laser_extime_max",
         failing(write_command, sensor_registers::exposure),
         {w(sensor_registers::exposure, 300)},
         1},
        {"a failed upper limit",
         32,
         "spinBox_laser_extime_max",
         failing(write_command, sensor_registers::exposure_upper_limit),
         {w(sensor_registers::exposure, 300), w(sensor_registers::sync_period, 0),
          w(sensor_registers::exposure_upper_limit, 300)},
         1},
        {"the lower limit alone",
         33,
         "spinBox_laser_extime_min",
         {},
         {w(sensor_registers::exposure_lower_limit, 300)},
         0},
        {"a failed lower limit",
         34,
         "spinBox_laser_extime_min",
         failing(write_command, sensor_registers::exposure_lower_limit),
         {w(sensor_registers::exposure_lower_limit, 300)},
         1},
    };
    for (const exposure_case& c : cases) {
        SCOPED_TRACE(c.name);
        panel_sensor sensor(c.address, {{sensor_registers::laser_control, 2},
                                        {sensor_registers::exposure_step, 16}});
        ASSERT_TRUE(sensor.connect());
        const auto panel = open_light_panel();
        // With the LOCK preset, loading writes nothing, but the clear still confines each
        // comparison to the commit.
        sensor.clear();
        if (c.fault) sensor.inject(*c.fault);
        modal_answerer answers(failure_box_answers());

        commit_value(control<QSpinBox>(*panel, c.spin_box), 300);

        EXPECT_EQ(sensor.writes(), c.writes);
        expect_failure_boxes(answers, c.boxes);
    }
}

// Three ways of ending an edit; each must produce the same two frames after it and none before it.
TEST(LaserPowerPanelEditing, TypedDigitsWriteOnlyOnceTheValueIsCommitted) {
    struct commit_case {
        std::string name;
        int address;
        std::function<void(FullViewLightSettingWidget&, QSpinBox&)> commit;
    };
    const std::vector<commit_case> cases = {
        {"Enter", 40,
         [](FullViewLightSettingWidget&, QSpinBox& box) { QTest::keyClick(&box, Qt::Key_Enter); }},
        {"the focus moves on", 41,
         [](FullViewLightSettingWidget& panel, QSpinBox&) {
             control<QSpinBox>(panel, "spinBox_laser_extime_max").setFocus();
         }},
        {"a click on the group's background", 42,
         [](FullViewLightSettingWidget& panel, QSpinBox&) {
             // The point is in groupBox_21's own coordinates; a click there must commit the edit.
             QTest::mouseClick(&control<QWidget>(panel, "groupBox_21"), Qt::LeftButton,
                               Qt::NoModifier, QPoint(20, 200));
         }},
    };
    for (const commit_case& c : cases) {
        SCOPED_TRACE(c.name);
        panel_sensor sensor(c.address, {{sensor_registers::laser_control, 2},
                                        {sensor_registers::exposure_step, 16}});
        ASSERT_TRUE(sensor.connect());
        const auto panel = open_light_panel();
        // Loading leaves the focus on lineEdit_tmp. The streamed message explains a failure: focus
        // anywhere else would mean a spin box is being edited from the start.
        EXPECT_EQ(QApplication::focusWidget(), &control<QLineEdit>(*panel, "lineEdit_tmp"))
            << "a spin box starts in edit mode";
        sensor.clear();
        auto& power = control<QSpinBox>(*panel, "spinBox_laser_power_max");
        modal_answerer answers(failure_box_answers());

        type_value(power, 45);
        EXPECT_EQ(sensor.writes(), std::vector<frame>{}) << "written while typing";
        c.commit(*panel, power);

        // This uses power_counts, not limit_counts: 45 % is 26673 here, one above the limit
        // scale's 26672.
        EXPECT_EQ(sensor.writes(), (std::vector<frame>{w(sensor_registers::laser_power_source, 10),
                                                       w(sensor_registers::laser_power,
                                                         low_voltage_drive.power_counts(45))}));
        expect_failure_boxes(answers, 0);
    }
}

// Keyboard tracking off is what keeps typed digits from writing, as the previous test checks for
// one spin box. The count of six fails as soon as a spin box is added or removed.
TEST(LaserPowerPanelEditing, KeyboardTrackingIsOffForEverySpinBox) {
    panel_sensor sensor(
        43, {{sensor_registers::laser_control, 2}, {sensor_registers::exposure_step, 16}});
    ASSERT_TRUE(sensor.connect());
    const auto panel = open_light_panel();
    const auto boxes = panel->findChildren<QSpinBox*>();
    EXPECT_EQ(boxes.size(), 6);
    for (const QSpinBox* box : boxes)
        EXPECT_FALSE(box->keyboardTracking()) << box->objectName().toStdString();
}

// The feedback range spin boxes and the cursor page's spinBox_6 and spinBox_7 must record no frame
// when committed. The cursor page is built without loading and shown so its spin boxes take focus.
TEST(LaserPowerPanelEditing, TheFeedbackRangeAndTheCursorPanelWriteNothing) {
    panel_sensor sensor(
        44, {{sensor_registers::laser_control, 2}, {sensor_registers::exposure_step, 16}});
    ASSERT_TRUE(sensor.connect());
    const auto panel = open_light_panel();
    FullViewLightABLineSettingWidget cursor;
    cursor.show();
    sensor.clear();

    commit_value(control<QSpinBox>(*panel, "spinBox_laser_power_feedback_left"), 100);
    commit_value(control<QSpinBox>(*panel, "spinBox_laser_power_feedback_right"), 2000);
    for (const char* name : {"spinBox_6", "spinBox_7"})
        commit_value(control<QSpinBox>(cursor, name), 50);

    EXPECT_EQ(sensor.writes(), std::vector<frame>{});
}

// signal_clicked carries a page number. On the panel, close sends 1 and the cursor button sends 6;
// the cursor page sends 4 for both save and close. The test expects the hidden cursor button's
// click() to emit as well.
TEST(LaserPowerPanelButtons, LeadToTheirPages) {
    panel_sensor sensor(
        45, {{sensor_registers::laser_control, 2}, {sensor_registers::exposure_step, 16}});
    ASSERT_TRUE(sensor.connect());
    const auto panel = open_light_panel();
    QSignalSpy panel_pages(panel.get(), &FullViewLightSettingWidget::signal_clicked);
    auto& cursor_button = control<QPushButton>(*panel, "pushButton_light_setting_cursor");
    EXPECT_FALSE(cursor_button.isVisibleTo(panel.get()));

    control<QPushButton>(*panel, "pushButton_light_setting_close").click();
    cursor_button.click();

    ASSERT_EQ(panel_pages.size(), 2);
    EXPECT_EQ(panel_pages[0][0].toInt(), 1);
    EXPECT_EQ(panel_pages[1][0].toInt(), 6);

    FullViewLightABLineSettingWidget cursor;
    QSignalSpy cursor_pages(&cursor, &FullViewLightABLineSettingWidget::signal_clicked);
    control<QPushButton>(cursor, "pushButton_light_setting_cursor_save").click();
    control<QPushButton>(cursor, "pushButton_light_setting_cursor_close").click();
    ASSERT_EQ(cursor_pages.size(), 2);
    EXPECT_EQ(cursor_pages[0][0].toInt(), 4);
    EXPECT_EQ(cursor_pages[1][0].toInt(), 4);
}

}  // namespace
