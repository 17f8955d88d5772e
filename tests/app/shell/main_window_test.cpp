/*
 * Drives the real main window through its slots, its buttons and the settings store, with or
 * without an emulated sensor on the loopback block. It covers the opening and re-arranging of the
 * profile and height sub-windows, the language and program choices read from the settings, the
 * message boxes shown when no controller is connected or the link is lost, the status-bar labels
 * fed by timer ticks, and the settings dialog that restarts acquisition. Modal boxes are answered
 * by modal_answerer, and each test puts back the settings values it changed.
 */
#include "app/client/client_registers.h"
#include "app/shell/qt_line_laser_client.h"

#include <gtest/gtest.h>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "app/client/client_test_access.h"
#include "app/ini_settings.h"
#include "app/settings_keys.h"
#include "settings/real_time_setting_dlg.h"
#include "support/client_fixture.h"
#include "support/modal_answer.h"
#include "support/run_folder_settings.h"
#include "support/widget_render.h"
#include "ui_qt_line_laser_client.h"
#include "views/profile/outline_chart_widget.h"

// Loopback block of these tests: 127.0.130.x.
namespace {

// All tests share the one settings file in the run folder, so values written here stay for later
// tests unless reset.
IniSettings& settingsStore() { return runFolderSettings(); }

// A main window of its own as the user gets it, its sub-windows opened; no box expected.
struct shown_window {
    shown_window() {
        // The settings store is touched before the window is built, so the constructor reads from
        // it.
        settingsStore();
        window.resize(1000, 700);
        window.show();
        // The sub-windows open after the window is shown, so the constructor waits up to five
        // seconds for the profile view.
        EXPECT_TRUE(QTest::qWaitFor([this] { return window.profileView != nullptr; }, 5000))
            << "the sub-windows did not open";
    }
    QtLineLaserClient window;
};

TEST(MainWindow, OpensBothHalvesAtStartWithoutSensorAndReopensTheClosedProfile) {
    shown_window shown;
    QtLineLaserClient& window = shown.window;
    LinelaserClient& client = LinelaserClient::instance();
    // With no sensor connected, neither acquisition thread runs.
    EXPECT_FALSE(ClientTestAccess(client).outlineThread());
    EXPECT_FALSE(ClientTestAccess(client).batchThread());
    const int w = window.ui->mdiArea->width();
    const int h = window.ui->mdiArea->height();
    QMdiSubWindow* profile = window.mdiManage.profileWindow;
    ASSERT_NE(profile, nullptr);
    // The profile window fills the left half, less two pixels; for an area 990 wide that is x 0,
    // width 493, and the height window starts at 495.
    EXPECT_EQ(profile->geometry(), QRect(0, 0, w / 2 - 2, h));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Corvane_1.1.10"));

    profile->close();
    // Closing is asynchronous; the view pointer is cleared only once the close has been processed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.profileView == nullptr; }, 5000));
    window.ui->pushButton_view_outline->click();
    // The outline button reopens the profile view at once, without going through the event loop.
    ASSERT_NE(window.profileView, nullptr);
    QMdiSubWindow* reopened = window.mdiManage.profileWindow;
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->geometry(), QRect(0, 0, w / 2 - 2, h));
    QMdiSubWindow* height = window.mdiManage.heightWindow;
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height->geometry(), QRect(w / 2, 0, w / 2 - 2, h));
    EXPECT_EQ(window.ui->mdiArea->subWindowList().size(), 2);
    savePicture(window, keptPicturePath("corvane-main-window.png"));
}

// A maximised sub-window covers the area wherever it is put: the tool bar's buttons return it
// to normal first, and the window they place shows in its half with its title bar.
TEST(MainWindow, ArrangingReturnsAMaximisedOrMinimisedSubWindowToNormalFirst) {
    // Indexes into subWindows below, so the order of the enum must match that array.
    enum which { profile, height };
    const struct {
        const char* name;
        which changed;
        bool minimise;
        const char* button;
    } cases[] = {
        {"the height window maximised, then 高度图", height, false, "pushButton_view_height"},
        {"the profile window maximised, then 高度图", profile, false, "pushButton_view_height"},
        {"the profile window maximised, then 轮廓", profile, false, "pushButton_view_outline"},
        {"the height window minimised, then 高度图", height, true, "pushButton_view_height"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh window, so no state carries over from the previous one.
        shown_window shown;
        QtLineLaserClient& window = shown.window;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window.mdiManage.heightWindow != nullptr; }, 5000));
        QMdiSubWindow* subWindows[] = {window.mdiManage.profileWindow,
                                       window.mdiManage.heightWindow};
        QMdiSubWindow* changed = subWindows[c.changed];
        if (c.minimise) {
            changed->showMinimized();
        } else {
            changed->showMaximized();
        }
        window.findChild<QPushButton*>(QLatin1String(c.button))->click();
        const int w = window.ui->mdiArea->width();
        const int h = window.ui->mdiArea->height();
        for (QMdiSubWindow* sub : subWindows) {
            EXPECT_FALSE(sub->isMaximized());
            // The title code's size state, which the style draws the title bar from.
            EXPECT_EQ(sub->windowTitle().mid(1, 1), QStringLiteral("0"))
                << sub->windowTitle().toStdString();
        }
        EXPECT_FALSE(changed->isMinimized());
        // The height button places the height window in the right half and the outline button
        // places the profile window in the left.
        const QRect half = QLatin1String(c.button) == QLatin1String("pushButton_view_height")
                               ? QRect(w / 2, 0, w / 2 - 2, h)
                               : QRect(0, 0, w / 2 - 2, h);
        QMdiSubWindow* placed = QLatin1String(c.button) == QLatin1String("pushButton_view_height")
                                    ? subWindows[height]
                                    : subWindows[profile];
        EXPECT_EQ(placed->geometry(), half);
    }
}

TEST(MainWindow, LanguageFollowsTheStoredIndex) {
    const struct {
        const char* stored;  // null: no key
        const char* nowSetText;
    } cases[] = {{"1", "NowSettings"}, {"0", "实时设定"}, {"2", "实时设定"}, {nullptr, "实时设定"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        IniSettings& store = settingsStore();
        store.setValue("SHOWLANGUAGE", "Index", c.stored ? c.stored : "");
        if (c.stored == nullptr) {
            // setValue cannot delete a key, so the key is removed directly from settings.ini in
            // the working folder.
            QSettings(QDir::current().filePath("settings.ini"), QSettings::IniFormat)
                .remove("SHOWLANGUAGE/Index");
        }
        QtLineLaserClient window;
        EXPECT_EQ(window.ui->pushButton_nowset->text(), QString::fromUtf8(c.nowSetText));
    }
    // Puts back the default so that later windows start in Chinese.
    settingsStore().setValue("SHOWLANGUAGE", "Index", "0");
}

TEST(MainWindow, KeepsAStoredProgramTheComboDoesNotOffer) {
    IniSettings& store = settingsStore();
    store.setValue("SETTINGPATH", "select", "9");
    {
        QtLineLaserClient window;
        // Program 9 is not among the combo's eight items, so nothing is selected.
        EXPECT_EQ(window.ui->comboBox_selectno->currentIndex(), -1);
    }
    // The unmatched stored value is left as it was once the window is gone.
    EXPECT_EQ(store.getString("SETTINGPATH", "select", ""), QStringLiteral("9"));
    store.setValue("SETTINGPATH", "select", "3");
    {
        QtLineLaserClient window;
        EXPECT_EQ(window.ui->comboBox_selectno->currentIndex(), 3);
        window.ui->comboBox_selectno->setCurrentIndex(5);
    }
    // Choosing another item writes its index back to the store.
    EXPECT_EQ(store.getString("SETTINGPATH", "select", ""), QStringLiteral("5"));
    store.setValue("SETTINGPATH", "select", "0");
}

TEST(MainWindow, RefusesStartAndSettingsWithoutAConnectionAndSendsNothing) {
    settingsStore();
    emulator::sensor_emulator sensor("127.0.130.1");
    ASSERT_TRUE(sensor.start()) << sensor.error();
    QtLineLaserClient window;
    {
        // Each box is answered with OK as it opens; the scope limits the answers to this click.
        modal_answerer answers({modal_answer::button(QMessageBox::Ok)});
        window.ui->pushButton_start->click();
        ASSERT_EQ(answers.boxes().size(), 1u);
        EXPECT_EQ(answers.boxes()[0].title, QStringLiteral("提示"));
        EXPECT_EQ(answers.boxes()[0].text, QStringLiteral("请先连接控制器!"));
    }
    {
        modal_answerer answers({modal_answer::button(QMessageBox::Ok)});
        window.ui->pushButton_nowset->click();
        ASSERT_EQ(answers.boxes().size(), 1u);
        EXPECT_EQ(answers.boxes()[0].text, QStringLiteral("未连接控制器!"));
    }
    EXPECT_EQ(window.settingDialog, nullptr);
    // Neither refusal reached the emulated sensor.
    EXPECT_TRUE(sensor.traffic().empty());
}

TEST(MainWindow, LostConnectionClosesTheWindowUnlessTheConnectionDialogIsOpen) {
    settingsStore();
    {
        shown_window shown;
        modal_answerer answers({modal_answer::button(QMessageBox::Ok)});
        // Without the connection dialog open, a lost link shows one box and then hides the window.
        shown.window.slot_tcpdisconnected();
        ASSERT_EQ(answers.boxes().size(), 1u);
        EXPECT_EQ(answers.boxes()[0].text, QStringLiteral("断开控制器连接!"));
        EXPECT_FALSE(shown.window.isVisible());
    }
    {
        shown_window shown;
        // An answerer with no answers, so any box would show up as a failure.
        modal_answerer none(std::vector<modal_answer>{});
        shown.window.connectDialog.show();
        shown.window.slot_tcpdisconnected();
        EXPECT_TRUE(shown.window.isVisible());
        EXPECT_TRUE(none.boxes().empty());
        // Hidden again before the window is destroyed.
        shown.window.connectDialog.hide();
    }
}

TEST(MainWindow, StatusBarShowsBatchOrProfileCountsWhileConnected) {
    settingsStore();
    client_fixture fixture("127.0.130.2");
    ASSERT_EQ(fixture.connect(), 0);
    QtLineLaserClient window;
    LinelaserClient& client = fixture.client;
    const auto setCounts = [&client](int frame, int rows) {
        // Writes the counts straight into the client's batch store, as if a batch had already run.
        ClientTestAccess(client).changeBatchStore([=](BatchStore& store) {
            store.lastFrameNumber = frame;
            store.storedRows = rows;
        });
    };
    setCounts(41, 17);
    window.show();
    // Fills the model, serial and FPGA labels from the connected device.
    window.slot_laser_conn();
    EXPECT_NE(window.ui->label_sb_lmodel->text(), QStringLiteral("--"));
    EXPECT_NE(window.ui->label_sb_sn->text(), QStringLiteral("--"));
    EXPECT_NE(window.ui->label_sb_fpga_version->text(), QStringLiteral("--"));
    // A connected address text of 17 characters shows its first 16.
    ClientTestAccess(client).setAddressText(QStringLiteral("127.000.130.0002X"));
    {
        modal_answerer answers(modal_answer::cancel());
        // The connection dialog is cancelled, and the status label is refreshed from the address
        // text afterwards.
        window.slot_actiontcpset();
        ASSERT_EQ(answers.boxes().size(), 1u);
        EXPECT_EQ(answers.boxes()[0].kind, QStringLiteral("ConnectSetDialog"));
    }
    EXPECT_EQ(window.ui->label_sb_connstr->text(), QStringLiteral("已连接 127.000.130.0002"));
    fixture.set_device_register(clientRegisters::batchMode, 1);
    // One tick reads the device's mode: in batch mode the frame and row labels come from the batch
    // store.
    window.slot_OnTimmerTask();
    savePicture(window, keptPicturePath("corvane-main-window-connected.png"));
    EXPECT_EQ(window.ui->label_sb_frame->text(), QStringLiteral("批处理累计次数:41"));
    EXPECT_EQ(window.ui->label_sb_row->text(), QStringLiteral("当前批处理行数:17"));

    fixture.set_device_register(clientRegisters::batchMode, 0);
    const int frames = client.framesReceived();
    window.slot_OnTimmerTask();
    // Outside batch mode the row label shows the frame count, while the frame label keeps its last
    // batch text.
    EXPECT_EQ(window.ui->label_sb_row->text(), QStringLiteral("frame:%1").arg(frames));
    EXPECT_EQ(window.ui->label_sb_frame->text(), QStringLiteral("批处理累计次数:41"));
    // Puts the counts back to zero at the end of the test.
    setCounts(0, 0);
}

// The kit's pending warning as a batch read that fell behind the encoder leaves it.
void leaveBatchWarning(client_fixture& fixture, bool warn) {
    // Held until the function returns, so the device's warning is not changed while another kit
    // call is running.
    const auto kit = ClientTestAccess::holdKitCalls();
    const client_manager::device device =
        get_client_manager().get(ClientTestAccess(fixture.client).deviceId());
    ASSERT_TRUE(device) << "the kit holds no device";
    // The tick reads this value; any non-zero value here counts as a pending warning.
    device->cmd.warning = warn ? 6001 : 0;
}

TEST(MainWindow, EncoderWarningsShowOneBoxPerTenTicks) {
    settingsStore();
    client_fixture fixture("127.0.130.5");
    ASSERT_EQ(fixture.connect(), 0);
    QtLineLaserClient window;
    // With the timer stopped, only the explicit slot calls below tick.
    window.statusTimer->stop();  // the test ticks by hand
    // A warning on each of 25 ticks after a quiet time: boxes on ticks 1, 11 and 21; then a
    // single warning after another quiet time: a box at once.
    std::vector<bool> ticks(12, false);
    ticks.insert(ticks.end(), 25, true);
    ticks.insert(ticks.end(), 15, false);
    ticks.push_back(true);
    std::vector<int> boxTicks;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        leaveBatchWarning(fixture, ticks[i]);
        modal_answerer answers(modal_answer::button(QMessageBox::Ok));
        window.slot_OnTimmerTask();
        if (!answers.boxes().empty()) {
            boxTicks.push_back(static_cast<int>(i));
            EXPECT_EQ(answers.boxes()[0].title, QStringLiteral("警告"));
            EXPECT_EQ(answers.boxes()[0].text, QStringLiteral("编码器速度过快"));
        }
    }
    EXPECT_EQ(boxTicks, (std::vector<int>{12, 22, 32, 52}));
}

TEST(MainWindow, SettingsDialogOpensOnceAndRestartsAcquisitionByMode) {
    settingsStore();
    const struct {
        std::uint32_t batchMode;
        bool batchThread;
    } cases[] = {{1, true}, {0, false}};
    const char* addresses[] = {"127.0.130.3", "127.0.130.4"};
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.batchMode);
        client_fixture fixture(addresses[i++]);
        ASSERT_EQ(fixture.connect(), 0);
        fixture.set_device_register(clientRegisters::batchMode, c.batchMode);
        QtLineLaserClient window;
        // on_pushButton_nowset_clicked returns only once the dialog closes, so this zero-delay
        // timer runs inside its loop while the dialog is open.
        QTimer::singleShot(0, &window, [&] {
            ASSERT_NE(window.settingDialog, nullptr);
            RealTimeSettingDlg* open = window.settingDialog;
            // A second click while the dialog is open keeps the same dialog.
            window.on_pushButton_nowset_clicked();  // a second open does nothing
            EXPECT_EQ(window.settingDialog, open);
            // Cleared before closing, so the traffic checked below is only what the close and the
            // restart send.
            fixture.sensor.clear_traffic();
            open->close();
        });
        window.on_pushButton_nowset_clicked();
        EXPECT_EQ(window.settingDialog, nullptr);
        // Closing restarts the thread that the device's mode selects: batch mode starts the batch
        // thread, otherwise the outline thread.
        EXPECT_EQ(ClientTestAccess(fixture.client).batchThread(), c.batchThread);
        EXPECT_EQ(ClientTestAccess(fixture.client).outlineThread(), !c.batchThread);
        bool switched = false;
        for (const auto& entry : fixture.sensor.traffic()) {
            // Register 296 is written only when the outline thread is restarted.
            if (entry.reg == 296) switched = true;
        }
        EXPECT_EQ(switched, !c.batchThread);
        fixture.hand_over_stopped();
    }
}

}  // namespace
