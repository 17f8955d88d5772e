// The settings dialog run from the main window against an emulated sensor: the camera menu and
// 取消 with the window's restart, and a lost connection that closes the dialog and then the
// window. Addresses 127.0.130.6 and 127.0.130.7.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "app/shell/qt_line_laser_client.h"
#include "sdk/net/sensor_registers.h"
#include "settings/real_time_setting_dlg.h"
#include "support/client_fixture.h"
#include "support/client_traffic.h"
#include "support/qt_print.h"
#include "support/run_folder_settings.h"
#include "support/setting_exchange.h"

namespace {

using setting_exchange::address;
using setting_exchange::frame;
using setting_exchange::w;
constexpr std::uint8_t save_command = 173;
// The laser already in LOCK mode: opening the dialog writes no LOCK sequence.
const std::vector<register_preset> locked_laser = {{290, 2}};

std::vector<frame> mode_writes(const std::vector<frame>& frames) {
    std::vector<frame> writes;
    std::copy_if(frames.begin(), frames.end(), std::back_inserter(writes), [](const frame& f) {
        return f.command == write_command &&
               (f.reg == sensor_registers::line_source || f.reg == clientRegisters::imageOutput);
    });
    return writes;
}

// Answers every message box with Ok and records "title: text". The settings dialog is itself a
// modal dialog and stays alone.
struct message_boxes {
    message_boxes() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) return;
            shown.push_back(box->windowTitle() + ": " + box->text());
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        });
        timer.start(10);
    }
    std::vector<QString> shown;
    QTimer timer;
};

void press(QWidget& dialog, const char* name) {
    auto* button = dialog.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

// Runs `inside` from the dialog's own event loop once the main window has opened it; a dialog
// still open after 60 s (a bound, not a pace: a busy machine under a sanitizer took more than
// 20 s to notice a lost connection) is closed so that the test ends.
void run_dialog(QtLineLaserClient& window, const std::function<void(RealTimeSettingDlg&)>& inside) {
    QTimer::singleShot(0, &window, [&] {
        ASSERT_NE(window.settingDialog, nullptr) << "the window opened no dialog";
        inside(*window.settingDialog);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        ADD_FAILURE() << "the dialog was still open after 60 s";
        if (window.settingDialog != nullptr) window.settingDialog->close();
    });
    guard.start(60000);
    window.on_pushButton_nowset_clicked();
}

// The main window beside a connected emulator, with every message box answered.
struct session {
    explicit session(const char* address) : fixture(address, locked_laser) {}

    testing::AssertionResult connect() {
        if (const int result = fixture.connect())
            return testing::AssertionFailure() << "connect gave " << result;
        fixture.take_events();  // the window is not told of the connection: it reads nothing
        return testing::AssertionSuccess();
    }

    IniSettings& store = runFolderSettings();  // before the window reads it
    client_fixture fixture;
    QtLineLaserClient window;
    message_boxes boxes;
};

TEST(SettingsDialogSession, CancelOnTheCameraMenuSavesNothingAndTheWindowReturnsToProfileMode) {
    session s("127.0.130.6");
    ASSERT_TRUE(s.connect());
    client_fixture& fixture = s.fixture;
    QtLineLaserClient& window = s.window;
    std::vector<frame> camera_menu;
    run_dialog(window, [&](RealTimeSettingDlg& dialog) {
        fixture.sensor.clear_traffic();
        press(dialog, "pushButton_cameratSet");
        camera_menu = mode_writes(sensor_frames(fixture));
        fixture.sensor.clear_traffic();
        press(dialog, "pushButton_close_nosave");
    });
    EXPECT_EQ(camera_menu, (std::vector<frame>{w(sensor_registers::line_source, 0),
                                               w(clientRegisters::imageOutput, 1)}));
    const std::vector<frame> frames = sensor_frames(fixture);
    EXPECT_TRUE(std::none_of(frames.begin(), frames.end(), [](const frame& f) {
        return f.command == save_command;
    })) << "取消 sent the save command";
    EXPECT_EQ(mode_writes(frames), (std::vector<frame>{w(sensor_registers::line_source, 5),
                                                       w(clientRegisters::imageOutput, 0)}));
    EXPECT_EQ(window.settingDialog, nullptr);
    EXPECT_TRUE(ClientTestAccess(fixture.client).outlineThread())
        << "the window restarted no profiles";
    EXPECT_EQ(s.boxes.shown, std::vector<QString>{});
    fixture.hand_over_stopped();
}

TEST(SettingsDialogSession, ALostConnectionClosesTheDialogThenTheWindow) {
    session s("127.0.130.7");
    ASSERT_TRUE(s.connect());
    client_fixture& fixture = s.fixture;
    QtLineLaserClient& window = s.window;
    window.show();
    int reports = 0;
    bool window_shown_at_report = false;
    run_dialog(window, [&](RealTimeSettingDlg& dialog) {
        QObject::connect(&dialog, &RealTimeSettingDlg::signal_changeProce, [&](bool saved) {
            ++reports;
            EXPECT_FALSE(saved);
            window_shown_at_report = window.isVisible();
        });
        fixture.sensor.stop();  // the heartbeat's next read fails
    });
    EXPECT_EQ(reports, 1) << "the dialog's close handling did not run once";
    EXPECT_TRUE(window_shown_at_report) << "the window closed before the dialog";
    EXPECT_EQ(window.settingDialog, nullptr);
    EXPECT_EQ(s.boxes.shown, std::vector<QString>{QStringLiteral("提示: 断开控制器连接!")});
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
