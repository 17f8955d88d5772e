// The real-time settings dialog against an emulated sensor: what opening writes, the menus with
// the views, pages and threads they leave, the status line, the ways out with the save command
// and the tilt correction switch, and the raw register button. Addresses 127.0.154.x.
#include "settings/real_time_setting_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsRectItem>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "named_control.h"
#include "sdk/net/sensor_registers.h"
#include "settings/out_line_setting_advanced.h"
#include "settings/settings_status_texts.h"
#include "settings/supper_settings_dialog.h"
#include "settings_store.h"
#include "support/client_fixture.h"
#include "support/client_traffic.h"
#include "support/modal_answer.h"
#include "support/qt_print.h"
#include "support/setting_exchange.h"
#include "views/camera/full_view_widget.h"
#include "views/camera/img_graphics_view.h"
#include "views/camera/showfullimg.h"

namespace {

using setting_exchange::address;
using setting_exchange::failing;
using setting_exchange::frame;
using setting_exchange::r;
using setting_exchange::then;
using setting_exchange::w;
using setting_exchange::writes_of;
// This is the command byte of a save-to-controller request. is_save also requires 1 in the upper
// 16 bits of the register field, and that is the value save_sub holds (1 << 16 = 65536).
constexpr std::uint8_t save_command = 173;
constexpr std::uint32_t save_sub = 1u << 16;

// Each test case passes its own last part so that no two emulators share an address. The close
// cases, for example, take 80 to 84.
std::string real_time_address(int last_part) { return "127.0.154." + std::to_string(last_part); }

// The dialog as the main window opens it, on a connected emulator in its default state with
// the laser already in LOCK mode and tilt correction on; no box is expected unless a test says so.
struct real_time_dialog_on_sensor {
    // address is declared before fixture, so it is built first and its c_str() is valid when the
    // fixture receives it. Changing the member order would hand the fixture a string that does not
    // exist yet.
    real_time_dialog_on_sensor(int last_part, std::vector<register_preset> presets = {})
        : address(real_time_address(last_part)), fixture(address.c_str(), with_lock(presets)) {}

    // The lock and tilt presets go in front of the test's own presets. The "laser not locked" case
    // expects its laser_control 0 to win over the default 2, since it expects the lock sequence to
    // run on open.
    static std::vector<register_preset> with_lock(std::vector<register_preset> presets) {
        presets.insert(presets.begin(), {register_preset{sensor_registers::laser_control, 2},
                                         register_preset{clientRegisters::tiltCorrectionOn, 1}});
        return presets;
    }

    // Connects, forgets the connection's traffic and shows the dialog.
    testing::AssertionResult open() {
        // A missing settings store fails the open before any connection is made.
        if (!settings_store::ready()) return testing::AssertionFailure() << "settings.ini";
        // connect returns 0 on success. Any other result is reported as the failure.
        if (const int result = fixture.connect())
            return testing::AssertionFailure() << "connect gave " << result;
        // Clearing the traffic here means every frame a test sees afterwards was caused by
        // constructing and showing the dialog or by later steps.
        fixture.sensor.clear_traffic();
        // The answerer is given no expected boxes, so any message box shown while the dialog opens
        // is reported through problems().
        modal_answerer none(std::vector<modal_answer>{});
        // alive is a QPointer because the dialog has WA_DeleteOnClose. The pointer goes null once
        // a close deletes it, and the destructor and the close test both rely on that.
        alive = new RealTimeSettingDlg;
        alive->show();
        if (!none.problems().isEmpty())
            return testing::AssertionFailure() << none.problems().join('\n').toStdString();
        return testing::AssertionSuccess();
    }
    ~real_time_dialog_on_sensor() {
        // The dialog is deleted here only if no close has already deleted it. This avoids a double
        // delete after the close tests.
        if (alive) delete alive.data();
        fixture.hand_over_stopped();
    }

    template <typename Control>
    Control& control(const char* name) {
        return named_control<Control>(*alive, name);
    }
    // left() and right() return the current indices of the view stack and the page stack. Tests
    // compare them with RealTimeSettingDlg's enumerators or with the positions listed in the form
    // test.
    int left() { return control<QStackedWidget>("stackedWidget_left").currentIndex(); }
    int right() { return control<QStackedWidget>("stackedWidget_right").currentIndex(); }
    std::vector<frame> frames() const { return sensor_frames(fixture); }
    LinelaserClient& client() { return fixture.client; }

    std::string address;
    client_fixture fixture;
    QPointer<RealTimeSettingDlg> alive;
};

// A frame is a save only if it has the save command and 1 in the register's upper 16 bits. For
// example, a register value of 65536 passes this check.
bool is_save(const frame& f) { return f.command == save_command && (f.reg >> 16) == 1; }

// The mode switch's writes: 296 and the write of 194 just before it (entering batch mode writes
// 194 on its own).
std::vector<frame> mode_writes(const std::vector<frame>& frames) {
    const std::vector<frame> writes = writes_of(frames);
    std::vector<frame> mode;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        if (writes[i].reg != clientRegisters::imageOutput) continue;
        if (i > 0 && writes[i - 1].reg == sensor_registers::line_source)
            mode.push_back(writes[i - 1]);
        mode.push_back(writes[i]);
    }
    return mode;
}

// This keeps every write to the tilt correction register, in order, so a test can require exactly
// one write of 1.
std::vector<frame> tilt_writes(const std::vector<frame>& frames) {
    std::vector<frame> writes;
    for (const frame& f : writes_of(frames))
        if (f.reg == clientRegisters::tiltCorrectionOn) writes.push_back(f);
    return writes;
}

// The outline thread's request for a profile or image.
std::vector<frame> without_outline_requests(std::vector<frame> frames) {
    // std::remove drops every copy of these two polls and keeps the rest in their original order.
    // Exact comparisons therefore do not depend on how often the running outline thread polled.
    frames.erase(std::remove(frames.begin(), frames.end(), w(2, 1)), frames.end());
    frames.erase(std::remove(frames.begin(), frames.end(), r(319)), frames.end());
    return frames;
}

// The acquisition thread the client runs; at most one runs at a time.
std::string running_thread(LinelaserClient& client) {
    // The threads are checked in the order outline, batch, io, and the first one present is
    // reported.
    if (ClientTestAccess(client).outlineThread()) return "outline";
    if (ClientTestAccess(client).batchThread()) return "batch";
    if (ClientTestAccess(client).ioStatusThread()) return "io";
    return "none";
}

// Both lists are ordered pairs, matching what mode_writes extracts: line_source first, then
// imageOutput.
const std::vector<frame> profile_mode = {w(sensor_registers::line_source, 5),
                                         w(clientRegisters::imageOutput, 0)};
const std::vector<frame> camera_image_mode = {w(sensor_registers::line_source, 0),
                                              w(clientRegisters::imageOutput, 1)};
// The trigger page's load outside batch mode writes the batch state back (the batch-control
// command, then leaving batch mode) and then synchronisation mode 0 with no period.
const std::vector<frame> trigger_page_write_back = {w((1u << 16) + 277, 0),
                                                    w(143, 1),
                                                    w(clientRegisters::batchBusy, 0),
                                                    w(208, 1),
                                                    w(159, 1),
                                                    w(157, 3000),
                                                    w(clientRegisters::batchMode, 0),
                                                    w(206, 0),
                                                    w(260, 0)};

// The dialog is opened on a connected sensor so that the form is checked as a user sees it, with
// visibility computed for real.
TEST(RealTimeSettingDlgForm, HoldsEveryViewAndPageInItsStacks) {
    real_time_dialog_on_sensor sensor(1);
    ASSERT_TRUE(sensor.open());
    RealTimeSettingDlg& dialog = *sensor.alive;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("实时设定编辑"));
    // Equal minimum, maximum and actual sizes of 1020 by 740 mean the dialog cannot be resized.
    EXPECT_EQ(dialog.minimumSize(), QSize(1020, 740));
    EXPECT_EQ(dialog.maximumSize(), QSize(1020, 740));
    EXPECT_EQ(dialog.size(), QSize(1020, 740));
    // Masking out Qt::WindowType_Mask leaves only the hint flags, so the window type itself is not
    // part of the comparison.
    EXPECT_EQ(dialog.windowFlags() & ~Qt::WindowType_Mask,
              Qt::WindowCloseButtonHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    // This attribute is why the close tests expect the dialog to be gone once deferred deletes are
    // processed.
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_DeleteOnClose));

    // These positions are the view indices used by the later tests: 3 is the batch height view, 5
    // the IO listener, and 6 the incline chart shown by the correction menus.
    const std::vector<std::pair<const char*, const char*>> views = {
        {"page_trigger_view", "OutlineChartWidget"},   {"page_fullimg_view", "FullViewWidget"},
        {"page_outline_view", "OutlineChartWidget"},   {"page_batch_view", "HeightView"},
        {"page_lightGray", "LightGrayForm"},           {"page_io_listen", "IOListenForm"},
        {"page_left_inclinechart", "InclineChartForm"}};
    // These positions are the page numbers the pages ask for. Index 5 is the advanced profile page
    // and index 7 is the correction form.
    const std::vector<std::pair<const char*, const char*>> pages = {
        {"page_camera_trigger_0", "TiggerSettingWidget"},
        {"page_fullview_setting_1", "FullViewSettingWidget"},
        {"page_outline_setting_2", "OutLineSettingWidget"},
        {"page_camera_ignore_setting_3", "FullViewIgnoreSettingWidget"},
        {"page_light_setting_4", "FullViewLightSettingWidget"},
        {"page_outline_setting_advanced_5", "OutLineSettingAdvanced"},
        {"page_light_setting_cursor_6", "FullViewLightABLineSettingWidget"},
        {"page_incline", "InclineSetForm"}};
    for (const auto& [stack_name, expected] :
         {std::pair{"stackedWidget_left", views}, std::pair{"stackedWidget_right", pages}}) {
        auto& stack = sensor.control<QStackedWidget>(stack_name);
        // The count is asserted before the loop, so a short stack stops the test instead of
        // reading past the expected list.
        ASSERT_EQ(stack.count(), static_cast<int>(expected.size())) << stack_name;
        for (int i = 0; i < stack.count(); ++i) {
            EXPECT_EQ(stack.widget(i)->objectName(), expected[i].first) << stack_name << " " << i;
            EXPECT_STREQ(stack.widget(i)->metaObject()->className(), expected[i].second)
                << stack_name << " " << i;
        }
    }

    // A button's shown flag is compared with isVisible. That reflects real visibility only because
    // open() has already shown the dialog.
    const struct {
        const char* name;
        const char* text;
        bool shown;
    } buttons[] = {{"pushButton_cameratTiggerSet", "触发设定", true},
                   {"pushButton_cameratSet", "拍摄设定", true},
                   {"pushButton_outline_set", "轮廓设定", true},
                   {"pushButton_Measurement_Common_Settings", "测量公共设定", true},
                   {"pushButton_io_set", "端子", true},
                   {"pushButton_Change_Procedure", "No.0 : SettingNo.0", false},
                   {"pushButton_save_setting", "保存文件", false},
                   {"pushButton_content_right_2", "开始批处理", true},
                   {"pushButton_close_nosave", "取消", true},
                   {"pushButton_save_all_setting", "保存到控制器", true}};
    for (const auto& b : buttons) {
        auto& button = sensor.control<QPushButton>(b.name);
        EXPECT_EQ(button.text(), QString::fromUtf8(b.text)) << b.name;
        EXPECT_EQ(button.isVisible(), b.shown) << b.name;
    }
    EXPECT_EQ(sensor.control<QWidget>("widget_content_right").width(), 350);
    const QFont title = sensor.control<QLabel>("label_right_title").font();
    EXPECT_EQ(title.family(), QStringLiteral("黑体"));
    EXPECT_EQ(title.pointSize(), 12);
}

// Opening must write three groups in this order: the sharpening window size back (only for stored
// values 1 to 3), then the laser lock sequence if the laser was not in mode 2, then the switch to
// profile mode followed by the trigger page's write-back.
TEST(RealTimeSettingDlgOpen, WritesTheRawRegisterTheLaserLockAndMenuZeroInOrder) {
    struct open_case {
        const char* name;
        std::vector<register_preset> presets;
        std::vector<frame> raw_register_write_back;
        bool lock_sequence;
    };
    const open_case cases[] = {
        {"defaults", {}, {}, false},
        {"window size 1",
         {{clientRegisters::sharpeningWindowSize, 1}},
         {w(clientRegisters::sharpeningWindowSize, 1)},
         false},
        {"window size 3",
         {{clientRegisters::sharpeningWindowSize, 3}},
         {w(clientRegisters::sharpeningWindowSize, 3)},
         false},
        {"no window size", {{clientRegisters::sharpeningWindowSize, 4}}, {}, false},
        {"laser not locked", {{sensor_registers::laser_control, 0}}, {}, true},
        {"both",
         {{clientRegisters::sharpeningWindowSize, 2}, {sensor_registers::laser_control, 1}},
         {w(clientRegisters::sharpeningWindowSize, 2)},
         true},
    };
    // The cases take last parts 10 to 15, and each case gets a fresh emulator.
    int last_part = 10;
    for (const open_case& c : cases) {
        SCOPED_TRACE(c.name);
        real_time_dialog_on_sensor sensor(last_part++, c.presets);
        ASSERT_TRUE(sensor.open());
        // The outline thread is already running after open, so its polls are removed before the
        // exact checks.
        std::vector<frame> writes = without_outline_requests(writes_of(sensor.frames()));
        // The first frames must equal the expected write-back. A stored window size of 4, or the
        // default, expects none.
        ASSERT_GE(writes.size(), c.raw_register_write_back.size());
        EXPECT_EQ(
            std::vector<frame>(writes.begin(), writes.begin() + c.raw_register_write_back.size()),
            c.raw_register_write_back);
        writes.erase(writes.begin(), writes.begin() + c.raw_register_write_back.size());
        // Everything between the write-back and the first profile-mode pair is taken to be the
        // lock sequence.
        const auto menu =
            std::search(writes.begin(), writes.end(), profile_mode.begin(), profile_mode.end());
        ASSERT_NE(menu, writes.end()) << "no switch to profile mode";
        const std::vector<frame> lock(writes.begin(), menu);
        if (c.lock_sequence) {
            ASSERT_FALSE(lock.empty());
            // When the lock sequence runs, it starts by writing 0 to register 156 and ends by
            // setting the laser control to 2.
            EXPECT_EQ(lock.front(), w(156, 0));
            EXPECT_EQ(lock.back(), w(sensor_registers::laser_control, 2));
        } else {
            EXPECT_EQ(lock, std::vector<frame>{});
        }
        // From the profile-mode pair to the end, the writes must be exactly that pair followed by
        // the trigger page's write-back, with nothing in between and nothing after.
        EXPECT_EQ(std::vector<frame>(menu, writes.end()),
                  then(profile_mode, trigger_page_write_back));
        // Whatever the preset was, the emulated laser must end in mode 2.
        EXPECT_EQ(sensor.fixture.sensor.state().get_register(sensor_registers::laser_control), 2u);
        EXPECT_EQ(sensor.left(), RealTimeSettingDlg::triggerView);
        EXPECT_EQ(sensor.right(), RealTimeSettingDlg::triggerPage);
        EXPECT_EQ(sensor.control<QLabel>("label_right_title").text(), QStringLiteral("触发设定"));
        // Outside batch mode, the start-batch button is disabled after open.
        EXPECT_FALSE(sensor.control<QPushButton>("pushButton_content_right_2").isEnabled());
        EXPECT_EQ(running_thread(sensor.client()), "outline");
    }
}

TEST(RealTimeSettingDlgOpen, InBatchModeShowsTheHeightImageAndRunsTheBatchThread) {
    real_time_dialog_on_sensor sensor(20, {{clientRegisters::batchMode, 1}});
    ASSERT_TRUE(sensor.open());
    // In batch mode, opening makes no profile-mode or image-mode switch at all.
    EXPECT_EQ(mode_writes(sensor.frames()), std::vector<frame>{});
    EXPECT_EQ(sensor.left(), RealTimeSettingDlg::batchView);
    EXPECT_EQ(sensor.right(), RealTimeSettingDlg::triggerPage);
    EXPECT_TRUE(sensor.control<QPushButton>("pushButton_content_right_2").isEnabled());
    EXPECT_EQ(running_thread(sensor.client()), "batch");
}

// The rate is 1,000,000 divided by the period, in hertz, cut rather than rounded. For example, 600
// gives 1666.67 Hz, shown as 1.66KH, and 116 gives 8620.7 Hz, shown as 8.62KH. Below 1000 Hz whole
// hertz are shown, so 1001 gives 999H. A negative period gives 0H, and only 0 gives "--".
TEST(SettingsStatusTexts, SamplingPeriodCutsTheRateToHundredthsOfAKilohertz) {
    const struct {
        int period;
        const char* text;
    } cases[] = {{100, "采样周期:10.00KH"}, {125, "采样周期:8.00KH"}, {129, "采样周期:7.75KH"},
                 {116, "采样周期:8.62KH"},  {869, "采样周期:1.15KH"}, {400, "采样周期:2.50KH"},
                 {500, "采样周期:2.00KH"},  {600, "采样周期:1.66KH"}, {1000, "采样周期:1.00KH"},
                 {1001, "采样周期:999H"},   {2000, "采样周期:500H"},  {1000001, "采样周期:0H"},
                 {-1, "采样周期:0H"},       {0, "采样周期:--"}};
    for (const auto& c : cases)
        EXPECT_EQ(SettingsStatusTexts::samplingPeriod(c.period), QString::fromUtf8(c.text))
            << c.period;
}

// The trigger text is continuous for 0 and external for 1. Any other value, including 3 and -1,
// gives encoder. Only 1 turns the batch text ON.
TEST(SettingsStatusTexts, TriggerBatchAndDurationTexts) {
    const struct {
        int value;
        const char* trigger;
        const char* batch;
    } cases[] = {{0, "触发模式:连续触发", "批处理设定:OFF"},
                 {1, "触发模式:外部触发", "批处理设定:ON"},
                 {2, "触发模式:编码器触发", "批处理设定:OFF"},
                 {3, "触发模式:编码器触发", "批处理设定:OFF"},
                 {-1, "触发模式:编码器触发", "批处理设定:OFF"}};
    for (const auto& c : cases) {
        EXPECT_EQ(SettingsStatusTexts::triggerMode(c.value), QString::fromUtf8(c.trigger))
            << c.value;
        EXPECT_EQ(SettingsStatusTexts::batchMode(c.value), QString::fromUtf8(c.batch)) << c.value;
    }
    EXPECT_EQ(SettingsStatusTexts::batchDuration(0), QStringLiteral("批处理时间 0 ms"));
    EXPECT_EQ(SettingsStatusTexts::batchDuration(1234), QStringLiteral("批处理时间 1234 ms"));
}

TEST(RealTimeSettingDlgStatus, TickShowsTheKitsRegisterImageWithoutAsking) {
    real_time_dialog_on_sensor sensor(21);
    ASSERT_TRUE(sensor.open());
    // Acquisition is stopped first so that no thread's polling adds frames or changes the values
    // being read.
    sensor.client().stopAcquisition();
    sensor.fixture.set_device_register(clientRegisters::batchMode, 1);
    sensor.fixture.set_device_register(clientRegisters::triggerMode, 1);
    sensor.fixture.set_device_register(clientRegisters::samplingPeriod, 116);
    ClientTestAccess(sensor.client()).setBatchDurationMs(4321);
    // Traffic is cleared after the registers are set, so the empty frame list below shows that the
    // tick itself asked the sensor for nothing.
    sensor.fixture.sensor.clear_traffic();
    // The timer slot is called directly, once, instead of waiting for the timer to fire.
    sensor.alive->slot_OnTimmerTask();
    // Pages hold labels of the same names: the status line's are the ones looked at.
    QWidget& status = sensor.control<QWidget>("horizontalWidget_bottom");
    auto label = [&](const char* name) { return named_control<QLabel>(status, name).text(); };
    EXPECT_EQ(label("label_trigger_batch"), QStringLiteral("批处理设定:ON"));
    EXPECT_EQ(label("label_trigger_method"), QStringLiteral("触发模式:外部触发"));
    // A period of 116 gives 1,000,000 / 116 = 8620.7 Hz, which is cut to 8.62KH.
    EXPECT_EQ(label("label_sampling_period"), QStringLiteral("采样周期:8.62KH"));
    EXPECT_EQ(label("label_dealtime"), QStringLiteral("批处理时间 4321 ms"));
    EXPECT_EQ(sensor.frames(), std::vector<frame>{});
    ClientTestAccess(sensor.client()).setBatchDurationMs(0);
}

// A control that asks for a menu, pressed by the user.
struct menu_step {
    const char* page;  // the page holding the button; nullptr: the dialog
    const char* button;
    // What the control emits, for a control this product keeps hidden.
    void (*hidden_control)(QWidget& page) = nullptr;
};

const menu_step trigger_button{nullptr, "pushButton_cameratTiggerSet"};
const menu_step camera_button{nullptr, "pushButton_cameratSet"};
const menu_step profile_button{nullptr, "pushButton_outline_set"};
const menu_step io_button{nullptr, "pushButton_io_set"};
const menu_step tilt_button{"page_outline_setting_advanced_5", "pushButton_k"};
// Pressing this step emits the advanced page's height signal directly, in place of clicking
// pushButton_b.
const menu_step height_button{
    "page_outline_setting_advanced_5", "pushButton_b", [](QWidget& page) {
        emit qobject_cast<OutLineSettingAdvanced*>(&page)->signal_btn_env(btnenv::Height);
    }};
const menu_step correction_close{"page_incline", "pushButton_close"};

void press(real_time_dialog_on_sensor& sensor, const menu_step& step) {
    // A null page means the button is looked up on the dialog itself.
    QWidget& holder = step.page ? sensor.control<QWidget>(step.page) : *sensor.alive;
    if (step.hidden_control) {
        step.hidden_control(holder);
        return;
    }
    QPushButton& button = named_control<QPushButton>(holder, step.button);
    // The user first opens the tab that holds the button.
    for (QWidget* tab = &button; tab != &holder; tab = tab->parentWidget()) {
        QWidget* stack = tab->parentWidget();
        if (auto* tabs = qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr))
            tabs->setCurrentWidget(tab);
    }
    // This is an EXPECT rather than an ASSERT, so the click still happens and the later checks
    // still report what followed.
    EXPECT_TRUE(button.isVisible() && button.isEnabled()) << step.button << " cannot be pressed";
    button.click();
}

// Each case starts from a fresh open with the batch mode preset. It presses the before steps,
// clears traffic, optionally injects a fault, and then presses the step under test.
TEST(RealTimeSettingDlgMenus, LeaveTheirViewPageSensorModeAndThread) {
    struct menu_case {
        const char* name;
        bool batch;
        std::vector<menu_step> before;  // not looked at
        menu_step step;
        int view;
        int page;
        std::vector<frame> mode;
        std::string thread;
        bool right_panel = true;
        std::optional<emulator::fault> fault = {};  // played on the menu change
    };
    // The first case fails the read of the batch mode register. The camera menu must then switch
    // no mode, show no box, and keep the outline thread.
    const menu_case cases[] = {
        // The mode is left alone; the menu goes on by the kit's register image.
        {"menu 1, batch state unreadable",
         false,
         {},
         camera_button,
         1,
         1,
         {},
         "outline",
         true,
         failing(read_command, clientRegisters::batchMode)},
        {"menu 1", false, {}, camera_button, 1, 1, camera_image_mode, "outline"},
        {"menu 1 in batch mode", true, {}, camera_button, 1, 1, {}, "none"},
        {"menu 3", false, {camera_button}, profile_button, 2, 5, profile_mode, "outline"},
        {"menu 3 in batch mode", true, {}, profile_button, 2, 5, {}, "none"},
        {"menu 4", false, {profile_button}, tilt_button, 6, 7, {}, "outline"},
        {"menu 4 in batch mode", true, {profile_button}, tilt_button, 6, 7, {}, "none"},
        {"menu 5", false, {profile_button}, height_button, 6, 7, {}, "outline"},
        {"menu 3 from the correction form",
         false,
         {profile_button, tilt_button},
         correction_close,
         2,
         5,
         profile_mode,
         "outline"},
        {"menu 6", false, {}, io_button, 5, 0, {}, "io", false},
        {"menu 6 from menu 3", false, {profile_button}, io_button, 5, 5, {}, "io", false},
        {"menu 0 after menu 6", false, {io_button}, trigger_button, 0, 0, profile_mode, "outline"},
        {"menu 0 in batch mode", true, {camera_button}, trigger_button, 3, 0, {}, "batch"},
    };
    // The cases take last parts 30 to 42, which stay below the 50 the next test starts from.
    int last_part = 30;
    for (const menu_case& c : cases) {
        SCOPED_TRACE(c.name);
        real_time_dialog_on_sensor sensor(last_part++,
                                          {{clientRegisters::batchMode, c.batch ? 1u : 0u}});
        ASSERT_TRUE(sensor.open());
        // No box is expected during the setup steps or the step under test. Both the answerer's
        // problems and its box list must stay empty.
        modal_answerer none(std::vector<modal_answer>{});
        for (const menu_step& step : c.before) press(sensor, step);
        sensor.fixture.sensor.clear_traffic();
        // The fault is injected after the traffic is cleared, so it applies to the menu change and
        // not to the setup steps.
        if (c.fault) sensor.fixture.sensor.inject(*c.fault);
        press(sensor, c.step);
        EXPECT_EQ(sensor.left(), c.view);
        EXPECT_EQ(sensor.right(), c.page);
        EXPECT_EQ(mode_writes(sensor.frames()), c.mode);
        EXPECT_EQ(running_thread(sensor.client()), c.thread);
        // Only the IO menu hides the right-hand panel.
        EXPECT_EQ(sensor.control<QWidget>("widget_content_right").isVisible(), c.right_panel);
        EXPECT_TRUE(none.problems().isEmpty()) << none.problems().join('\n').toStdString();
        EXPECT_TRUE(none.boxes().empty());
    }
}

// In both modes, the camera view must start from an all-black image of the emulator's size, with
// one peak marker per column placed on the last row.
TEST(RealTimeSettingDlgMenus, CameraMenuStartsFromABlankImageWithPeaksOnTheLastRow) {
    int last_part = 50;
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch mode" : "profile mode");
        real_time_dialog_on_sensor sensor(last_part++,
                                          {{clientRegisters::batchMode, batch ? 1u : 0u}});
        ASSERT_TRUE(sensor.open());
        press(sensor, camera_button);
        showfullimg& drawing =
            sensor.control<FullViewWidget>("page_fullimg_view").graphicsView()->drawing();
        const QImage image =
            drawing.imageItem()->pixmap().toImage().convertToFormat(QImage::Format_Grayscale8);
        constexpr int rows = 1024;  // the emulator's camera rows
        // The expected width is 2048 - 16 = 2032 columns.
        ASSERT_EQ(image.size(), QSize(2048 - 16, rows));
        bool black = true;
        // Only every 7th row and every 13th column are sampled, and the loops stop at the first
        // non-black pixel.
        for (int y = 0; y < rows && black; y += 7)
            for (int x = 0; x < image.width() && black; x += 13)
                black = image.constScanLine(y)[x] == 0;
        EXPECT_TRUE(black);
        ASSERT_EQ(static_cast<int>(drawing.dots().size()), image.width());
        for (QGraphicsRectItem* dot : drawing.dots())
            ASSERT_EQ(dot->rect().top(), 50.0 * (rows - 1) + 25);  // 50 scene units per pixel
    }
}

// Both correction menus show the correction form. The tilt button selects the form's first inner
// page and the height button its second, and each page's four limit boxes must hold the chart's
// default areas.
TEST(RealTimeSettingDlgMenus, CorrectionMenusShowTheirFormWithTheChartsAreas) {
    const struct {
        const char* name;
        menu_step step;
        int form;
        const char* limits[4];
    } cases[] = {
        {"tilt",
         tilt_button,
         0,
         {"doubleSpinBox_kleft_1", "doubleSpinBox_kright_1", "doubleSpinBox_kleft_2",
          "doubleSpinBox_kright_2"}},
        {"height",
         height_button,
         1,
         {"doubleSpinBox_beft_1", "doubleSpinBox_bright_1", "doubleSpinBox_bleft_2",
          "doubleSpinBox_bright_2"}},
    };
    // Registers 326 to 329 hold 0: the chart takes its default areas.
    const double default_areas[4] = {-3, -1, 1, 3};
    int last_part = 55;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        real_time_dialog_on_sensor sensor(last_part++);
        ASSERT_TRUE(sensor.open());
        press(sensor, profile_button);
        press(sensor, c.step);
        EXPECT_EQ(sensor.control<QLabel>("label_right_title").text(),
                  QStringLiteral("轮廓设定(补正)"));
        QWidget& form = sensor.control<QWidget>("page_incline");
        // c.form is the index of the inner stack inside the correction form, not a page of the
        // dialog's right stack.
        EXPECT_EQ(named_control<QStackedWidget>(form, "stackedWidget").currentIndex(), c.form);
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(named_control<QDoubleSpinBox>(form, c.limits[i]).value(),
                             default_areas[i])
                << c.limits[i];
    }
}

// A grey camera image with every peak on row 100, stored as the acquisition thread stores one.
void store_grey_image(LinelaserClient& client) {
    // The image is 1024 rows by 2048 columns with every pixel at 200, and all 2048 peaks are on
    // row 100.
    ClientTestAccess(client).setCameraImage(cv::Mat(1024, 2048, CV_8UC1, cv::Scalar(200)),
                                            std::vector<float>(2048, 100.0f));
}

// Each case stops acquisition, stores a grey image, and then delivers one event of the given type.
// Only event 1 with the camera view in front may change the pixel from the blank start image's 0
// to 200.
TEST(RealTimeSettingDlgViews, OnlyTheCameraViewInFrontRedrawsOnACameraImage) {
    const struct {
        const char* name;
        std::vector<menu_step> menus;
        int event;
        bool redrawn;
    } cases[] = {
        {"camera view, image", {camera_button}, 1, true},
        {"camera view, profile", {camera_button}, 0, false},
        {"camera view, batch rows", {camera_button}, 2, false},
        {"profile view, image", {camera_button, profile_button}, 1, false},
        {"correction chart, image", {camera_button, profile_button, tilt_button}, 1, false},
    };
    int last_part = 130;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        real_time_dialog_on_sensor sensor(last_part++);
        ASSERT_TRUE(sensor.open());
        for (const menu_step& step : c.menus) press(sensor, step);
        // Stopping acquisition keeps the running thread from replacing the stored image before the
        // slot reads it.
        sensor.client().stopAcquisition();
        store_grey_image(sensor.client());
        showfullimg& drawing =
            sensor.control<FullViewWidget>("page_fullimg_view").graphicsView()->drawing();
        sensor.alive->slot_recv_type_datas(c.event);
        const QImage image =
            drawing.imageItem()->pixmap().toImage().convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(image.isNull());
        // The pixel at row 10, column 10 is read from the drawn image: 200 means it was redrawn
        // from the grey image, and 0 means it still shows the blank start.
        EXPECT_EQ(image.constScanLine(10)[10], c.redrawn ? 200 : 0);
    }
}

// In both cases the start must send w(141, 1), reset the display entry to 0, show the batch view,
// and re-enable the button within 5 s.
TEST(RealTimeSettingDlgBatch, StartButtonStartsABatchPausesAndReturnsToTheHeightImage) {
    const struct {
        const char* name;
        int display;  // the trigger page's display entry before the start
        bool paused;  // leaving the gray image reports batch mode, which enables the button
    } cases[] = {{"height image", 0, true}, {"gray image", 1, false}};
    int last_part = 140;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        real_time_dialog_on_sensor sensor(last_part++, {{clientRegisters::batchMode, 1}});
        ASSERT_TRUE(sensor.open());
        auto& start = sensor.control<QPushButton>("pushButton_content_right_2");
        ASSERT_TRUE(start.isEnabled());
        QWidget& trigger = sensor.control<QWidget>("page_camera_trigger_0");
        auto& display = named_control<QComboBox>(trigger, "comboBox_bacthView");
        display.setCurrentIndex(c.display);
        sensor.fixture.sensor.clear_traffic();
        start.click();
        const std::vector<frame> frames = sensor.frames();
        EXPECT_NE(std::find(frames.begin(), frames.end(), w(141, 1)), frames.end())
            << "the sensor was not told to start";
        EXPECT_EQ(display.currentIndex(), 0);
        EXPECT_EQ(sensor.left(), RealTimeSettingDlg::batchView);
        // With the height image selected, the button stays disabled right after the click. With
        // the gray image selected, the switch back re-enables it at once.
        EXPECT_EQ(start.isEnabled(), !c.paused);
        EXPECT_TRUE(QTest::qWaitFor([&] { return start.isEnabled(); }, 5000))
            << "the button stayed disabled for 5 s";
    }
}

TEST(RealTimeSettingDlgPages, PagesAskForEachOtherByNumber) {
    struct page_case {
        const char* name;
        menu_step menu;
        std::function<void(RealTimeSettingDlg&)> ask;
        int page;
        const char* title;
        int view;
    };
    // The signal is invoked by name through the meta-object system, so the page's class does not
    // need to be known here. A missing page or a failed call fails the case.
    auto from = [](const char* page, int number) {
        return [page, number](RealTimeSettingDlg& dialog) {
            QWidget* sender = dialog.findChild<QWidget*>(page);
            ASSERT_NE(sender, nullptr) << page;
            // Every page of the right stack names its signal alike.
            ASSERT_TRUE(QMetaObject::invokeMethod(sender, "signal_clicked", Q_ARG(int, number)));
        };
    };
    const page_case cases[] = {
        {"imaging to laser", camera_button, from("page_fullview_setting_1", 4), 4, "拍摄设定(高级)",
         1},
        {"imaging to mask", camera_button, from("page_fullview_setting_1", 3), 3, "拍摄设定(高级)",
         1},
        {"laser back to imaging", camera_button, from("page_light_setting_4", 1), 1,
         "拍摄设定(高级)", 1},
        {"laser to cursor", camera_button, from("page_light_setting_4", 6), 6, "拍摄设定(高级)", 1},
        {"cursor back to laser", camera_button, from("page_light_setting_cursor_6", 4), 4,
         "拍摄设定(高级)", 1},
        {"mask back to imaging", camera_button, from("page_camera_ignore_setting_3", 1), 1,
         "拍摄设定(高级)", 1},
        {"standard profile page to advanced", profile_button, from("page_outline_setting_2", 5), 5,
         "轮廓设定(高级)", 2},
        {"advanced page back to the previous one", profile_button,
         [](RealTimeSettingDlg& dialog) {
             // Page 2 is shown first after the profile menu has shown page 5. The page the dialog
             // goes back to is therefore 5.
             dialog.slot_OnShowStackedWidget(2);
             emit dialog.findChild<OutLineSettingAdvanced*>()->signal_OnNormalSettings();
         },
         5, "轮廓设定(高级)", 2},
        {"the standard profile page with its view", trigger_button,
         [](RealTimeSettingDlg& dialog) { dialog.slot_ShowOutLineSet(); }, 2, "轮廓设定", 2},
        // The stack keeps its page; the title names none of them.
        {"an unknown page", trigger_button,
         [](RealTimeSettingDlg& dialog) { dialog.slot_OnShowStackedWidget(8); }, 0, "高级设定", 0},
    };
    // The cases take last parts 60 to 69.
    int last_part = 60;
    for (const page_case& c : cases) {
        SCOPED_TRACE(c.name);
        real_time_dialog_on_sensor sensor(last_part++);
        ASSERT_TRUE(sensor.open());
        modal_answerer none(std::vector<modal_answer>{});
        press(sensor, c.menu);
        c.ask(*sensor.alive);
        EXPECT_EQ(sensor.right(), c.page);
        EXPECT_EQ(sensor.control<QLabel>("label_right_title").text(), QString::fromUtf8(c.title));
        EXPECT_EQ(sensor.left(), c.view);
        EXPECT_TRUE(none.problems().isEmpty()) << none.problems().join('\n').toStdString();
    }
}

// The mask page arms the drag with four coordinates and disarms it with four values of -1. A
// finished drag then has to reach the sensor as a command-178 frame that carries a payload.
TEST(RealTimeSettingDlgPages, MaskPanelAndCameraImageShareTheRectangleDrag) {
    real_time_dialog_on_sensor sensor(75);
    ASSERT_TRUE(sensor.open());
    press(sensor, camera_button);
    ImgGraphicsView& view = *sensor.control<FullViewWidget>("page_fullimg_view").graphicsView();
    QObject& mask = sensor.control<QWidget>("page_camera_ignore_setting_3");
    ASSERT_TRUE(QMetaObject::invokeMethod(&mask, "signal_add_Polygon", Q_ARG(int, 10),
                                          Q_ARG(int, 20), Q_ARG(int, 110), Q_ARG(int, 220)));
    EXPECT_NE(view.drawingMode(), 0) << "the drag was not armed";
    ASSERT_TRUE(QMetaObject::invokeMethod(&mask, "signal_add_Polygon", Q_ARG(int, -1),
                                          Q_ARG(int, -1), Q_ARG(int, -1), Q_ARG(int, -1)));
    EXPECT_EQ(view.drawingMode(), 0) << "the drag was not disarmed";

    // A finished drag becomes a mask area that the panel sends to the sensor.
    sensor.fixture.sensor.clear_traffic();
    modal_answerer answers(std::vector<modal_answer>{});
    // Emitting the view's end-of-drag signal stands for the user releasing the mouse after a drag.
    emit view.signal_add_rect_end(10, 20, 110, 220);
    // The mask block is sent asynchronously, so the frames are polled for up to 5 s rather than
    // read once.
    const bool sent = QTest::qWaitFor(
        [&] {
            const std::vector<frame> frames = sensor.frames();
            return std::any_of(frames.begin(), frames.end(),
                               [](const frame& f) { return f.command == 178 && f.payload_size; });
        },
        5000);
    EXPECT_TRUE(sent) << "no mask block reached the sensor within 5 s";
}

// How the dialog is left, as the user or the owner does it.
using way_out = std::function<void(real_time_dialog_on_sensor&)>;
const way_out save_button = [](real_time_dialog_on_sensor& s) {
    s.control<QPushButton>("pushButton_save_all_setting").click();
};
const way_out cancel_button = [](real_time_dialog_on_sensor& s) {
    s.control<QPushButton>("pushButton_close_nosave").click();
};
// The window's close button and the owner's close on a lost connection.
const way_out close_window = [](real_time_dialog_on_sensor& s) { s.alive->close(); };
const way_out escape_key = [](real_time_dialog_on_sensor& s) {
    QTest::keyClick(s.alive.data(), Qt::Key_Escape);
};

// Each way out must emit signal_changeProce exactly once. Its flag is true only for save,
// including a refused save. The save command is sent once for save and never otherwise.
TEST(RealTimeSettingDlgClose, EveryWayOutReportsOnceAndOnlySavingSendsTheSaveCommand) {
    struct close_case {
        const char* name;
        way_out leave;
        std::optional<std::uint32_t> save_reply;  // the sensor's answer to the save command
        int save_commands;
        std::vector<QString> boxes;
        bool saved;
        // Saving and cancelling stop acquisition; otherwise it runs on until the owner restarts it.
        std::string thread;
    };
    const close_case cases[] = {
        {"save", save_button, {}, 1, {}, true, "none"},
        {"save refused", save_button, 0u, 1, {QStringLiteral("保存参数失败!")}, true, "none"},
        {"cancel", cancel_button, {}, 0, {}, false, "none"},
        {"close button", close_window, {}, 0, {}, false, "outline"},
        {"Escape", escape_key, {}, 0, {}, false, "outline"},
    };
    int last_part = 80;
    for (const close_case& c : cases) {
        SCOPED_TRACE(c.name);
        real_time_dialog_on_sensor sensor(last_part++);
        ASSERT_TRUE(sensor.open());
        // A reply value of 0 to the save command makes the dialog show "保存参数失败!", and the case
        // answers that box with Ok.
        if (c.save_reply) {
            emulator::fault refusal;
            refusal.kind = emulator::fault_kind::reply_value;
            refusal.command = save_command;
            refusal.value = *c.save_reply;
            sensor.fixture.sensor.inject(refusal);
        }
        sensor.fixture.sensor.clear_traffic();
        QSignalSpy closed(sensor.alive.data(), &RealTimeSettingDlg::signal_changeProce);
        modal_answerer answers(
            std::vector<modal_answer>(c.boxes.size(), modal_answer::button(QMessageBox::Ok)));
        c.leave(sensor);

        const std::vector<frame> frames = sensor.frames();
        EXPECT_EQ(std::count_if(frames.begin(), frames.end(), is_save), c.save_commands);
        // This count must equal the is_save count, so every command-173 frame must carry the save
        // sub-field.
        EXPECT_EQ(std::count_if(frames.begin(), frames.end(),
                                [](const frame& f) { return f.command == save_command; }),
                  c.save_commands);
        std::vector<QString> shown;
        for (const modal_box& box : answers.boxes()) {
            shown.push_back(box.text);
            EXPECT_EQ(box.title, QStringLiteral("提示"));
            EXPECT_EQ(box.buttons, QMessageBox::Ok);
        }
        EXPECT_EQ(shown, c.boxes);
        EXPECT_TRUE(answers.problems().isEmpty()) << answers.problems().join('\n').toStdString();
        ASSERT_EQ(closed.count(), 1);
        EXPECT_EQ(closed.front().front().toBool(), c.saved);
        EXPECT_EQ(running_thread(sensor.client()), c.thread);
        ASSERT_FALSE(sensor.alive.isNull());
        // The dialog is hidden but still exists until deferred deletes run. Sending DeferredDelete
        // events must then null the QPointer.
        EXPECT_FALSE(sensor.alive->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(sensor.alive.isNull()) << "the dialog was not deleted";
    }
}

// Neither Enter nor Return, sent to the dialog and to its focused control, may close the dialog,
// change its view or page, write a register, or show a box.
TEST(RealTimeSettingDlgClose, EnterAndReturnChangeNothing) {
    real_time_dialog_on_sensor sensor(90);
    ASSERT_TRUE(sensor.open());
    press(sensor, profile_button);
    sensor.fixture.sensor.clear_traffic();
    QSignalSpy closed(sensor.alive.data(), &RealTimeSettingDlg::signal_changeProce);
    modal_answerer none(std::vector<modal_answer>{});
    for (const Qt::Key key : {Qt::Key_Enter, Qt::Key_Return}) {
        QTest::keyClick(sensor.alive.data(), key);
        // The focused page control gets the key first, as a user's press does.
        if (QWidget* focused = sensor.alive->focusWidget()) QTest::keyClick(focused, key);
    }
    EXPECT_TRUE(sensor.alive->isVisible());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(sensor.left(), RealTimeSettingDlg::profileView);
    EXPECT_EQ(sensor.right(), RealTimeSettingDlg::advancedProfilePage);
    // Only the outline thread's polls may appear; they are removed first, and nothing else may
    // remain.
    EXPECT_EQ(without_outline_requests(writes_of(sensor.frames())), std::vector<frame>{});
    EXPECT_TRUE(none.boxes().empty());
}

// Entering the correction form switches tilt correction off. Every way of leaving the form must
// then write 1 to it exactly once, and leaving from the profile page must not write it at all.
TEST(RealTimeSettingDlgClose, LeavingTheCorrectionFormSwitchesTiltCorrectionOnOnce) {
    struct leave_case {
        const char* name;
        bool from_correction;
        way_out leave;
    };
    auto by = [](menu_step step) {
        return [step](real_time_dialog_on_sensor& s) { press(s, step); };
    };
    const leave_case cases[] = {
        {"menu 0", true, by(trigger_button)},
        {"menu 1", true, by(camera_button)},
        {"menu 3", true, by(profile_button)},
        {"menu 6", true, by(io_button)},
        {"the form's close button", true, by(correction_close)},
        {"save", true, save_button},
        {"cancel", true, cancel_button},
        {"the close button", true, close_window},
        {"Escape", true, escape_key},
        {"menu 0 from the profile page", false, by(trigger_button)},
        {"save from the profile page", false, save_button},
        {"cancel from the profile page", false, cancel_button},
        {"Escape from the profile page", false, escape_key},
    };
    // The cases take last parts 100 to 112.
    int last_part = 100;
    for (const leave_case& c : cases) {
        SCOPED_TRACE(c.name);
        real_time_dialog_on_sensor sensor(last_part++);
        ASSERT_TRUE(sensor.open());
        press(sensor, profile_button);
        if (c.from_correction) {
            press(sensor, tilt_button);  // switches it off for the measurement
            ASSERT_EQ(sensor.right(), RealTimeSettingDlg::correctionPage);
            ASSERT_EQ(sensor.fixture.sensor.state().get_register(clientRegisters::tiltCorrectionOn),
                      0u);
        }
        sensor.fixture.sensor.clear_traffic();
        c.leave(sensor);
        if (c.from_correction)
            EXPECT_EQ(tilt_writes(sensor.frames()),
                      std::vector<frame>{w(clientRegisters::tiltCorrectionOn, 1)});
        else
            EXPECT_EQ(tilt_writes(sensor.frames()), std::vector<frame>{});
    }
}

// A supperSetEn value that is missing or 0 hides the button, while 1 and 2 show it. Clicking the
// button opens a visible, non-modal child dialog, so no widget becomes the active modal one.
TEST(RealTimeSettingDlgRawRegisters, ButtonFollowsTheSettingAndItsDialogDoesNotBlock) {
    const struct {
        const char* name;
        std::optional<const char*> stored;
        bool shown;
    } cases[] = {{"missing", {}, false}, {"0", "0", false}, {"1", "1", true}, {"2", "2", true}};
    int last_part = 120;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(settings_store::ready());
        // The group is cleared before each case, so the "missing" case really has no value stored.
        settings_store::remove_group(QStringLiteral("system"));
        if (c.stored)
            appSettings()->setValue(QStringLiteral("system"), QStringLiteral("supperSetEn"),
                                    QString::fromUtf8(*c.stored));
        real_time_dialog_on_sensor sensor(last_part++);
        ASSERT_TRUE(sensor.open());
        auto& button = sensor.control<QPushButton>("pushButton_supper_settings");
        EXPECT_EQ(button.text(), QStringLiteral("高级"));
        EXPECT_EQ(button.isVisible(), c.shown);
        if (!c.shown) continue;
        button.click();  // returns: the dialog is not run modally
        auto* raw = sensor.alive->findChild<SupperSettingsDialog*>();
        ASSERT_NE(raw, nullptr);
        EXPECT_TRUE(raw->isVisible());
        EXPECT_FALSE(raw->isModal());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        raw->close();
    }
    // The group is removed again at the end, so later tests find no supperSetEn value.
    settings_store::remove_group(QStringLiteral("system"));
}
}  // namespace
