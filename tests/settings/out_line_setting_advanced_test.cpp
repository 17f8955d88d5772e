// The advanced profile-processing page against an emulated sensor: what loading shows, what
// each control makes the sensor see, and the failure box. The registers behind the setting
// items are the kit's item writer's. Addresses 127.0.40.1 to 127.0.40.59.
#include "settings/out_line_setting_advanced.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/client/client_registers.h"
#include "named_control.h"
#include "sdk/net/sensor_registers.h"
#include "settings_test_address.h"
#include "shown_controls.h"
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
using setting_exchange::w;

// Reinterprets a negative preset as its two's-complement register word; -150000 becomes the word
// that loads back as -1.5.
std::uint32_t word_of(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// An emulated sensor with the presets, the client connected to it and a fresh page.
struct page_on_sensor {
    // settings_test_address gives each case its own address from the last part. The fixture is
    // built from it after it is set, because address is declared first.
    page_on_sensor(int last_part, const std::vector<register_preset>& presets)
        : address(settings_test_address(last_part)), fixture(address.c_str(), presets) {}

    // Connects, loads the page and forgets the traffic so far.
    testing::AssertionResult connect_and_load() {
        // A nonzero connect result is reported, and nothing is loaded.
        if (const int result = fixture.connect())
            return testing::AssertionFailure() << "connect gave " << result;
        // Traffic is cleared whatever the load gave, so later frame checks see only what the test
        // does next.
        const testing::AssertionResult loaded = load();
        fixture.sensor.clear_traffic();
        return loaded;
    }
    testing::AssertionResult load() {
        // No failure box may appear while loadSettings runs.
        failure_boxes boxes(0);
        page.loadSettings();
        return boxes.count(0);
    }
    void set(std::uint32_t reg, std::uint32_t value) {
        // Changes the emulator's register directly, for a later reload to pick up; no frame is
        // recorded, as the count of 14 after such changes shows.
        fixture.sensor.state().set_register(reg, value);
    }
    std::vector<frame> frames() const { return sensor_frames(fixture); }
    // at() throws if shown_controls has no entry for the name.
    QString shown(const char* name) const { return shown_controls(page).at(name); }

    std::string address;
    client_fixture fixture;
    OutLineSettingAdvanced page;
};

// A sensor state and the texts of the controls named in expected; other controls are not checked.
struct load_case {
    const char* name;
    std::vector<register_preset> presets;
    shown_state expected;  // the controls named here
};

TEST(OutLineSettingAdvancedLoad, ShowsWhatTheSensorHolds) {
    // Median widths 0 and 1 both read as off, and dead-angle mode 3 checks the third radio button.
    // Bit 0 of output_bits drives checkBox_reversal_2 and bit 1 drives checkBox_reversal1_2, so 2
    // ticks only the second. A sharpening register of 0 means checked.
    const std::vector<load_case> cases = {
        {"median widths 0 and 1 are off",
         {{sensor_registers::x_median, 0}, {sensor_registers::y_median, 1}},
         {{"comboBox_outline_filter_xmedian", "off"}, {"comboBox_outline_filter_ymedian", "off"}}},
        {"median widths above 1 are shown",
         {{sensor_registers::x_median, 5}, {sensor_registers::y_median, 7}},
         {{"comboBox_outline_filter_xmedian", "5"}, {"comboBox_outline_filter_ymedian", "7"}}},
        {"averages and counts",
         {{sensor_registers::x_average, 64},
          {sensor_registers::y_average, 256},
          {sensor_registers::invalid_hold, 12},
          {sensor_registers::invalid_confirm, 34}},
         {{"comboBox_outline_filter_xaverage", "64"},
          {"comboBox_outline_filter_yaverage", "256"},
          {"spinBox_outline_invalid_process", "12"},
          {"spinBox_outline_invalid_recover", "34"}}},
        {"dead-angle mode 0",
         {{sensor_registers::gap_mode, 0}},
         {{"radioButton_process_invalid_0", "checked"},
          {"radioButton_process_invalid_1", "unchecked"},
          {"radioButton_process_invalid_2", "unchecked"}}},
        {"dead-angle mode 1",
         {{sensor_registers::gap_mode, 1}},
         {{"radioButton_process_invalid_0", "unchecked"},
          {"radioButton_process_invalid_1", "checked"}}},
        {"dead-angle mode 3 is vertical interpolation",
         {{sensor_registers::gap_mode, 3}},
         {{"radioButton_process_invalid_1", "unchecked"},
          {"radioButton_process_invalid_2", "checked"}}},
        {"both reversals",
         {{sensor_registers::output_bits, 3}},
         {{"checkBox_reversal_2", "checked"}, {"checkBox_reversal1_2", "checked"}}},
        {"up-down reversal only",
         {{sensor_registers::output_bits, 2}},
         {{"checkBox_reversal_2", "unchecked"}, {"checkBox_reversal1_2", "checked"}}},
        {"register 303 = 0 is clientRegisters::sharpeningWindowSize on",
         {{clientRegisters::sharpeningWindowSize, 0}},
         {{"checkBox_windx", "checked"}}},
        {"any other value of 303 is clientRegisters::sharpeningWindowSize off",
         {{clientRegisters::sharpeningWindowSize, 2}},
         {{"checkBox_windx", "unchecked"}}},
        {"tilt correction off disables its button",
         {{clientRegisters::tiltCorrectionOn, 0}, {clientRegisters::tiltAngle, word_of(-150000)}},
         {{"checkBox_k_en", "unchecked"},
          {"pushButton_k", "button (disabled)"},
          {"lineEdit_k_val", "-1.5 (disabled)"}}},
        {"tilt correction on, angle to six digits",
         {{clientRegisters::tiltCorrectionOn, 1}, {clientRegisters::tiltAngle, 12345678}},
         {{"checkBox_k_en", "checked"},
          {"pushButton_k", "button"},
          {"lineEdit_k_val", "123.457 (disabled)"}}},
        {"the hidden height row",
         {{clientRegisters::heightCorrectionOn, 1}, {clientRegisters::heightFactor, 250000}},
         {{"checkBox_b_en", "checked"},
          {"pushButton_b", "button"},
          {"lineEdit_b_val", "2.5 (disabled)"}}},
        {"a height factor beyond the signed range stays positive",
         {{clientRegisters::heightCorrectionOn, 0}, {clientRegisters::heightFactor, 0x80000000u}},
         {{"checkBox_b_en", "unchecked"},
          {"pushButton_b", "button (disabled)"},
          {"lineEdit_b_val", "21474.8 (disabled)"}}},
    };
    // The angle fields keep six significant digits: 12345678 shows as 123.457, and -150000 as
    // -1.5. 0x80000000 is read unsigned, 2147483648 divided by 100000, and shows as 21474.8.
    // Addresses 1 to 14.
    int last_part = 1;
    for (const load_case& c : cases) {
        SCOPED_TRACE(c.name);
        page_on_sensor sensor(last_part++, c.presets);
        ASSERT_TRUE(sensor.connect_and_load());
        const shown_state shown = shown_controls(sensor.page);
        for (const auto& [name, text] : c.expected)
            EXPECT_EQ(shown.at(name), text) << name.toStdString();
    }
}

TEST(OutLineSettingAdvancedLoad, ReadsEightItemsThenFiveRegistersAndWritesNothing) {
    page_on_sensor sensor(20, {{sensor_registers::x_median, 9},
                               {sensor_registers::gap_mode, 2},
                               {sensor_registers::invalid_hold, 3}});
    // Connected by hand rather than through connect_and_load, so the load under test is the first
    // one and all its reads are recorded.
    ASSERT_EQ(sensor.fixture.connect(), 0);
    sensor.fixture.sensor.clear_traffic();
    ASSERT_TRUE(sensor.load());
    // output_bits is read twice in a row. Then come the tilt switch and angle, the height switch,
    // the sharpening register and the height factor: 14 frames and no write.
    const std::vector<frame> expected = {r(sensor_registers::x_average),
                                         r(sensor_registers::x_median),
                                         r(sensor_registers::y_average),
                                         r(sensor_registers::y_median),
                                         r(sensor_registers::invalid_hold),
                                         r(sensor_registers::invalid_confirm),
                                         r(sensor_registers::gap_mode),
                                         r(sensor_registers::output_bits),
                                         r(sensor_registers::output_bits),
                                         r(clientRegisters::tiltCorrectionOn),
                                         r(clientRegisters::tiltAngle),
                                         r(clientRegisters::heightCorrectionOn),
                                         r(clientRegisters::sharpeningWindowSize),
                                         r(clientRegisters::heightFactor)};
    EXPECT_EQ(sensor.frames(), expected);
    // The time-axis median row and its label stay hidden after loading.
    EXPECT_TRUE(sensor.page.findChild<QComboBox*>("comboBox_outline_filter_ymedian")->isHidden());
    EXPECT_TRUE(sensor.page.findChild<QWidget*>("label_9")->isHidden());
}

TEST(OutLineSettingAdvancedLoad, AValueThatIsNoEntryKeepsTheEntryAndLoadingGoesOn) {
    page_on_sensor sensor(21, {{sensor_registers::x_average, 8}, {sensor_registers::x_median, 13}});
    ASSERT_TRUE(sensor.connect_and_load());
    ASSERT_EQ(sensor.shown("comboBox_outline_filter_xaverage"), "8");

    sensor.set(sensor_registers::x_average, 3);   // no entry
    sensor.set(sensor_registers::x_median, 200);  // no entry either
    sensor.set(sensor_registers::y_average, 32);
    sensor.set(clientRegisters::sharpeningWindowSize, 0);
    // The reload must keep the earlier entries for 3 and 200 and still load the items read after
    // them.
    ASSERT_TRUE(sensor.load());
    EXPECT_EQ(sensor.shown("comboBox_outline_filter_xaverage"), "8");
    EXPECT_EQ(sensor.shown("comboBox_outline_filter_xmedian"), "13");
    EXPECT_EQ(sensor.shown("comboBox_outline_filter_yaverage"), "32");
    EXPECT_EQ(sensor.shown("checkBox_windx"), "checked");
    // 14 reads is the full load, so the unmatched values stopped nothing.
    EXPECT_EQ(sensor.frames().size(), 14u) << "loading stopped early";
}

// A sensor state, one user action on a loaded page, the exact frames it must cause and,
// optionally, the controls' texts afterwards.
struct write_case {
    const char* name;
    std::vector<register_preset> presets;
    std::function<void(QWidget& page)> act;
    std::vector<frame> frames;
    shown_state shown_after = {};  // the controls named here
};

TEST(OutLineSettingAdvancedWrites, EachControlWritesItsSettingAtOnce) {
    // Median off writes 1, not 0. Each count spin box writes both counts, hold before confirm,
    // sending the other count with its loaded value. Clicking the radio button that is already
    // checked writes its mode again.
    const std::vector<write_case> cases = {
        {"X smoothing",
         {},
         [](QWidget& p) {
             named_control<QComboBox>(p, "comboBox_outline_filter_xaverage").setCurrentText("64");
         },
         {w(sensor_registers::x_average, 64)}},
        {"X median off writes 1",
         {{sensor_registers::x_median, 5}},
         [](QWidget& p) {
             named_control<QComboBox>(p, "comboBox_outline_filter_xmedian").setCurrentText("off");
         },
         {w(sensor_registers::x_median, 1)}},
        {"X median 17",
         {},
         [](QWidget& p) {
             named_control<QComboBox>(p, "comboBox_outline_filter_xmedian").setCurrentText("17");
         },
         {w(sensor_registers::x_median, 17)}},
        {"time-axis average",
         {},
         [](QWidget& p) {
             named_control<QComboBox>(p, "comboBox_outline_filter_yaverage").setCurrentText("128");
         },
         {w(sensor_registers::y_average, 128)}},
        {"the hidden time-axis median",
         {{sensor_registers::y_median, 9}},
         [](QWidget& p) {
             named_control<QComboBox>(p, "comboBox_outline_filter_ymedian").setCurrentText("off");
         },
         {w(sensor_registers::y_median, 1)}},
        {"processing count writes both counts",
         {{sensor_registers::invalid_confirm, 2}},
         [](QWidget& p) {
             named_control<QSpinBox>(p, "spinBox_outline_invalid_process").setValue(5);
         },
         {w(sensor_registers::invalid_hold, 5), w(sensor_registers::invalid_confirm, 2)}},
        {"recovery count writes both counts",
         {{sensor_registers::invalid_hold, 5}},
         [](QWidget& p) {
             named_control<QSpinBox>(p, "spinBox_outline_invalid_recover").setValue(2);
         },
         {w(sensor_registers::invalid_hold, 5), w(sensor_registers::invalid_confirm, 2)}},
        {"a click on straight-line interpolation",
         {},
         [](QWidget& p) {
             named_control<QRadioButton>(p, "radioButton_process_invalid_1").click();
         },
         {w(sensor_registers::gap_mode, 1)}},
        {"a click on the checked button writes again",
         {{sensor_registers::gap_mode, 2}},
         [](QWidget& p) {
             named_control<QRadioButton>(p, "radioButton_process_invalid_2").click();
         },
         {w(sensor_registers::gap_mode, 2)},
         {{"radioButton_process_invalid_2", "checked"}}},
        {"ticking left-right keeps up-down",
         {{sensor_registers::output_bits, 2}},
         [](QWidget& p) { named_control<QCheckBox>(p, "checkBox_reversal_2").click(); },
         {r(sensor_registers::output_bits), w(sensor_registers::output_bits, 3)}},
        {"unticking up-down",
         {{sensor_registers::output_bits, 7}},
         [](QWidget& p) { named_control<QCheckBox>(p, "checkBox_reversal1_2").click(); },
         {r(sensor_registers::output_bits), w(sensor_registers::output_bits, 1)}},
        {"clientRegisters::sharpeningWindowSize on writes 0",
         {{clientRegisters::sharpeningWindowSize, 1}},
         [](QWidget& p) { named_control<QCheckBox>(p, "checkBox_windx").click(); },
         {w(clientRegisters::sharpeningWindowSize, 0)}},
        {"clientRegisters::sharpeningWindowSize off writes 1",
         {{clientRegisters::sharpeningWindowSize, 0}},
         [](QWidget& p) { named_control<QCheckBox>(p, "checkBox_windx").click(); },
         {w(clientRegisters::sharpeningWindowSize, 1)}},
        {"unchecking the tilt switch writes 0 without reading back",
         {{clientRegisters::tiltCorrectionOn, 1}},
         [](QWidget& p) { named_control<QCheckBox>(p, "checkBox_k_en").click(); },
         {w(clientRegisters::tiltCorrectionOn, 0)},
         {{"checkBox_k_en", "unchecked"}, {"pushButton_k", "button (disabled)"}}},
        {"checking the tilt switch",
         {{clientRegisters::tiltCorrectionOn, 0}},
         [](QWidget& p) { named_control<QCheckBox>(p, "checkBox_k_en").click(); },
         {w(clientRegisters::tiltCorrectionOn, 1)},
         {{"checkBox_k_en", "checked"}, {"pushButton_k", "button"}}},
        {"the hidden height switch",
         {{clientRegisters::heightCorrectionOn, 0}},
         [](QWidget& p) { named_control<QCheckBox>(p, "checkBox_b_en").click(); },
         {w(clientRegisters::heightCorrectionOn, 1)},
         {{"pushButton_b", "button"}}},
    };
    // The reversal boxes read output_bits first, then write it with the other bit kept. 2 with
    // left-right ticked becomes 3, while 7 with up-down unticked becomes 1, so bit 2 is not
    // carried over. Sharpening on writes 0 and off writes 1. Addresses 22 to 37.
    int last_part = 22;
    for (const write_case& c : cases) {
        SCOPED_TRACE(c.name);
        page_on_sensor sensor(last_part++, c.presets);
        ASSERT_TRUE(sensor.connect_and_load());
        // Armed after loading, so it covers only the action.
        failure_boxes boxes(0);
        c.act(sensor.page);
        EXPECT_TRUE(boxes.count(0));
        // The frames are exact: the action must cause these and nothing else, since loading's
        // traffic was cleared.
        EXPECT_EQ(sensor.frames(), c.frames);
        const shown_state shown = shown_controls(sensor.page);
        for (const auto& [name, text] : c.shown_after)
            EXPECT_EQ(shown.at(name), text) << name.toStdString();
    }
}

TEST(OutLineSettingAdvancedWrites, CountsAbove127ReadBackAsWritten) {
    page_on_sensor sensor(40, {{sensor_registers::invalid_confirm, 150}});
    ASSERT_TRUE(sensor.connect_and_load());
    // The 150 loaded into the recovery count is what the processing change must send along.
    ASSERT_EQ(sensor.shown("spinBox_outline_invalid_recover"), "150");
    failure_boxes boxes(0);
    named_control<QSpinBox>(sensor.page, "spinBox_outline_invalid_process").setValue(200);
    EXPECT_EQ(sensor.frames(), (std::vector<frame>{w(sensor_registers::invalid_hold, 200),
                                                   w(sensor_registers::invalid_confirm, 150)}));

    // Zeroing both spin boxes first means the reload below has to change them. These changes also
    // write 0 to the sensor.
    named_control<QSpinBox>(sensor.page, "spinBox_outline_invalid_process").setValue(0);
    named_control<QSpinBox>(sensor.page, "spinBox_outline_invalid_recover").setValue(0);
    // The zero writes reached the emulator, so 200 and 150 are set again before reloading.
    sensor.set(sensor_registers::invalid_hold, 200);
    sensor.set(sensor_registers::invalid_confirm, 150);
    ASSERT_TRUE(sensor.load());
    // Both values above 127 load back unchanged.
    EXPECT_EQ(sensor.shown("spinBox_outline_invalid_process"), "200");
    EXPECT_EQ(sensor.shown("spinBox_outline_invalid_recover"), "150");
    EXPECT_TRUE(boxes.count(0));
}

TEST(OutLineSettingAdvancedWrites, TheCorrectionButtonsAskForTheirForms) {
    page_on_sensor sensor(
        41, {{clientRegisters::tiltCorrectionOn, 1}, {clientRegisters::heightCorrectionOn, 1}});
    ASSERT_TRUE(sensor.connect_and_load());
    // Each signal_btn_env emission is recorded in order.
    std::vector<btnenv> asked;
    QObject::connect(&sensor.page, &OutLineSettingAdvanced::signal_btn_env,
                     [&asked](btnenv env) { asked.push_back(env); });
    failure_boxes boxes(0);

    // The tilt button writes the tilt switch off, and only once that write succeeds does it ask
    // for the tilt form with btnenv::Tilt, whose value is 0.
    named_control<QPushButton>(sensor.page, "pushButton_k").click();
    EXPECT_EQ(sensor.frames(), std::vector<frame>{w(clientRegisters::tiltCorrectionOn, 0)});
    EXPECT_EQ(sensor.shown("checkBox_k_en"), "checked") << "the switch shows the last loading";
    ASSERT_EQ(asked, std::vector<btnenv>{btnenv::Tilt});
    EXPECT_EQ(static_cast<int>(asked[0]), 0);

    // Cleared so the height button's frames are checked alone.
    sensor.fixture.sensor.clear_traffic();
    named_control<QPushButton>(sensor.page, "pushButton_b").click();
    // The height button asks with btnenv::Height, whose value is 1, without touching the sensor.
    EXPECT_TRUE(sensor.frames().empty()) << "the height button wrote to the sensor";
    ASSERT_EQ(asked, (std::vector<btnenv>{btnenv::Tilt, btnenv::Height}));
    EXPECT_EQ(static_cast<int>(asked[1]), 1);
    EXPECT_TRUE(boxes.count(0));
}

TEST(OutLineSettingAdvancedWrites, TheHiddenButtonAsksForTheStandardPage) {
    // No sensor is needed, since the hidden button only emits signal_OnNormalSettings.
    OutLineSettingAdvanced page;
    int asked = 0;
    QObject::connect(&page, &OutLineSettingAdvanced::signal_OnNormalSettings,
                     [&asked] { ++asked; });
    auto& button = named_control<QPushButton>(page, "pushButton_NormalSettings");
    // Hidden, yet still clickable from code; one click emits exactly once.
    EXPECT_TRUE(button.isHidden());
    button.click();
    EXPECT_EQ(asked, 1);
}

TEST(OutLineSettingAdvancedWrites, TransparencyTurnsSharpeningOff) {
    // Both share register 303: the transparency item writes 1 there.
    page_on_sensor sensor(42, {{clientRegisters::sharpeningWindowSize, 0}});
    ASSERT_TRUE(sensor.connect_and_load());
    ASSERT_EQ(sensor.shown("checkBox_windx"), "checked");
    bool transparent = true;
    // Turns transparency on through the client, outside the page, which changes register 303
    // behind its back; the reload must then show sharpening off.
    ASSERT_EQ(sensor.fixture.client.transparency(1, &transparent), 0);
    ASSERT_TRUE(sensor.load());
    EXPECT_EQ(sensor.shown("checkBox_windx"), "unchecked");
}

TEST(OutLineSettingAdvancedFailures, AFailedItemReadEndsTheLoadingAtThatItem) {
    // first is what the page loads before the failure. second is set afterwards, so controls of
    // items read before the failing one take second's values and the rest keep first's.
    const std::vector<register_preset> first = {
        {sensor_registers::x_average, 16},   {sensor_registers::x_median, 9},
        {sensor_registers::y_average, 4},    {sensor_registers::gap_mode, 1},
        {sensor_registers::output_bits, 1},  {clientRegisters::tiltCorrectionOn, 1},
        {clientRegisters::tiltAngle, 250000}};
    const std::vector<register_preset> second = {
        {sensor_registers::x_average, 64},      {sensor_registers::x_median, 5},
        {sensor_registers::y_average, 8},       {sensor_registers::invalid_hold, 7},
        {sensor_registers::gap_mode, 2},        {sensor_registers::output_bits, 2},
        {clientRegisters::tiltCorrectionOn, 0}, {clientRegisters::tiltAngle, 0}};
    struct failed_read {
        const char* name;
        std::uint32_t reg;
        shown_state changed;  // the controls of the items read before the failure
    };
    const std::vector<failed_read> cases = {
        {"the first item", sensor_registers::x_average, {}},
        {"the time-axis median",
         sensor_registers::y_median,
         {{"comboBox_outline_filter_xaverage", "64"},
          {"comboBox_outline_filter_xmedian", "5"},
          {"comboBox_outline_filter_yaverage", "8"}}},
    };
    int last_part = 43;
    for (const failed_read& c : cases) {
        SCOPED_TRACE(c.name);
        page_on_sensor sensor(last_part++, first);
        ASSERT_TRUE(sensor.connect_and_load());
        // The median row and its label are shown by hand, so the failed load must visibly hide
        // them again.
        auto& median_row = named_control<QComboBox>(sensor.page, "comboBox_outline_filter_ymedian");
        median_row.show();
        named_control<QWidget>(sensor.page, "label_9").show();
        // The expected state starts as everything shown now, with only the controls of items read
        // before the failure replaced.
        shown_state expected = shown_controls(sensor.page);
        for (const auto& [name, text] : c.changed) expected[name] = text;

        for (const register_preset& preset : second) sensor.set(preset.reg, preset.value);
        // The read failure ends loading at that item, so the failing frame must be the last one
        // sent.
        sensor.fixture.sensor.inject(failing(read_command, c.reg));
        failure_boxes boxes(1);
        sensor.page.loadSettings();

        EXPECT_TRUE(boxes.count(1));
        EXPECT_EQ(shown_controls(sensor.page), expected);
        EXPECT_TRUE(median_row.isHidden());
        EXPECT_TRUE(named_control<QWidget>(sensor.page, "label_9").isHidden());
        EXPECT_EQ(sensor.frames().back(), r(c.reg)) << "reads went on after the failure";
        // After the failure, none of these controls may be left with its signals blocked, since a
        // blocked control would no longer write when the user changes it.
        const char* const loadable[] = {"comboBox_outline_filter_xaverage",
                                        "comboBox_outline_filter_xmedian",
                                        "comboBox_outline_filter_yaverage",
                                        "comboBox_outline_filter_ymedian",
                                        "spinBox_outline_invalid_process",
                                        "spinBox_outline_invalid_recover",
                                        "radioButton_process_invalid_0",
                                        "radioButton_process_invalid_1",
                                        "radioButton_process_invalid_2",
                                        "checkBox_reversal_2",
                                        "checkBox_reversal1_2",
                                        "checkBox_k_en",
                                        "checkBox_b_en",
                                        "lineEdit_b_val",
                                        "lineEdit_k_val"};
        for (const char* name : loadable)
            EXPECT_FALSE(named_control<QWidget>(sensor.page, name).signalsBlocked()) << name;
    }
}

TEST(OutLineSettingAdvancedFailures, AFailedRegisterReadLeavesEveryRegisterControl) {
    // Whichever register fails, none of the five is shown: 0 would read as
    // clientRegisters::sharpeningWindowSize on and the corrections off.
    const std::uint32_t failing_registers[] = {clientRegisters::tiltCorrectionOn,
                                               clientRegisters::sharpeningWindowSize,
                                               clientRegisters::heightFactor};
    int last_part = 45;
    // Addresses 45 to 47.
    for (const std::uint32_t failing_register : failing_registers) {
        SCOPED_TRACE(failing_register);
        page_on_sensor sensor(last_part++, {{clientRegisters::tiltCorrectionOn, 1},
                                            {clientRegisters::tiltAngle, 150000},
                                            {clientRegisters::sharpeningWindowSize, 1},
                                            {clientRegisters::heightCorrectionOn, 1},
                                            {clientRegisters::heightFactor, 100000}});
        ASSERT_TRUE(sensor.connect_and_load());
        const char* const register_controls[] = {"checkBox_k_en",  "pushButton_k",
                                                 "lineEdit_k_val", "checkBox_windx",
                                                 "checkBox_b_en",  "lineEdit_b_val"};
        shown_state before;
        // The register controls' texts after the first load, which the failed reload must leave as
        // they are.
        for (const char* name : register_controls) before[name] = sensor.shown(name);

        // All five registers are zeroed, so any control updated from them would change. x_average
        // 256 shows whether the item part of the reload happened.
        for (const std::uint32_t reg :
             {clientRegisters::tiltCorrectionOn, clientRegisters::tiltAngle,
              clientRegisters::sharpeningWindowSize, clientRegisters::heightCorrectionOn,
              clientRegisters::heightFactor})
            sensor.set(reg, 0);
        sensor.set(sensor_registers::x_average, 256);
        // heightFactor is the last register read, so its case shows that even the registers read
        // before a failure are not shown.
        sensor.fixture.sensor.inject(failing(read_command, failing_register));
        failure_boxes boxes(1);
        sensor.page.loadSettings();

        EXPECT_TRUE(boxes.count(1));
        for (const char* name : register_controls)
            EXPECT_EQ(sensor.shown(name), before[name]) << name;
        EXPECT_EQ(sensor.shown("comboBox_outline_filter_xaverage"), "256")
            << "the items were not shown";
    }
}

TEST(OutLineSettingAdvancedFailures, AFailedWriteShowsTheBoxAndKeepsTheChoice) {
    struct failed_write {
        const char* name;
        std::uint32_t reg;
        std::function<void(QWidget& page)> act;
        const char* control;
        QString shown_after;
    };
    // Each action changes its control from the loaded state. For example, the preset 1 in the
    // sharpening register leaves checkBox_windx unchecked, so clicking it checks it.
    const std::vector<failed_write> cases = {
        {"X smoothing", sensor_registers::x_average,
         [](QWidget& p) {
             named_control<QComboBox>(p, "comboBox_outline_filter_xaverage").setCurrentText("32");
         },
         "comboBox_outline_filter_xaverage", "32"},
        {"clientRegisters::sharpeningWindowSize", clientRegisters::sharpeningWindowSize,
         [](QWidget& p) { named_control<QCheckBox>(p, "checkBox_windx").click(); },
         "checkBox_windx", "checked"},
        {"tilt switch", clientRegisters::tiltCorrectionOn,
         [](QWidget& p) { named_control<QCheckBox>(p, "checkBox_k_en").click(); }, "checkBox_k_en",
         "checked"},
        {"height switch", clientRegisters::heightCorrectionOn,
         [](QWidget& p) { named_control<QCheckBox>(p, "checkBox_b_en").click(); }, "checkBox_b_en",
         "checked"},
    };
    // Addresses 48 to 51.
    int last_part = 48;
    for (const failed_write& c : cases) {
        SCOPED_TRACE(c.name);
        page_on_sensor sensor(last_part++, {{clientRegisters::sharpeningWindowSize, 1}});
        ASSERT_TRUE(sensor.connect_and_load());
        // The write fails after loading; the control must keep the user's choice rather than fall
        // back to the loaded state.
        sensor.fixture.sensor.inject(failing(write_command, c.reg));
        failure_boxes boxes(1);
        c.act(sensor.page);
        EXPECT_TRUE(boxes.count(1));
        EXPECT_EQ(sensor.shown(c.control), c.shown_after);
    }
}

TEST(OutLineSettingAdvancedFailures, TheTiltButtonAsksForNoFormWhenTheSwitchStaysOn) {
    page_on_sensor sensor(52, {{clientRegisters::tiltCorrectionOn, 1}});
    ASSERT_TRUE(sensor.connect_and_load());
    int asked = 0;
    QObject::connect(&sensor.page, &OutLineSettingAdvanced::signal_btn_env,
                     [&asked](btnenv) { ++asked; });
    // With the switch-off write failing, one box shows and no form is asked, yet the attempted
    // write is still the only frame.
    sensor.fixture.sensor.inject(failing(write_command, clientRegisters::tiltCorrectionOn));
    failure_boxes boxes(1);
    named_control<QPushButton>(sensor.page, "pushButton_k").click();
    EXPECT_TRUE(boxes.count(1));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(sensor.frames(), std::vector<frame>{w(clientRegisters::tiltCorrectionOn, 0)});
}

TEST(OutLineSettingAdvancedForm, TabsAndHiddenControlsAfterConstruction) {
    // A page that has never loaded and has no connected sensor.
    OutLineSettingAdvanced page;
    auto& tabs = named_control<QTabWidget>(page, "tabWidget");
    ASSERT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_EQ(tabs.tabText(0), "平滑处理");
    EXPECT_EQ(tabs.tabText(1), "倾斜补正");
    for (const char* hidden : {"checkBox_b_en", "lineEdit_b_val", "label_5", "pushButton_b",
                               "pushButton_NormalSettings"})
        EXPECT_TRUE(named_control<QWidget>(page, hidden).isHidden()) << hidden;
    // One dead-angle mode at a time. A choice made in code writes like a click: without a
    // sensor, each shows the failure box.
    failure_boxes boxes(2);
    // Checking the third button after the first must uncheck the first, and each of the two writes
    // raises one box.
    named_control<QRadioButton>(page, "radioButton_process_invalid_0").setChecked(true);
    named_control<QRadioButton>(page, "radioButton_process_invalid_2").setChecked(true);
    EXPECT_FALSE(named_control<QRadioButton>(page, "radioButton_process_invalid_0").isChecked());
    EXPECT_TRUE(boxes.count(2));
}

}  // namespace
