// The interface as a user meets it: the main window started with the language of settings.ini,
// every window opened from its menu or button, connected to an emulated sensor. In English no
// text may still be Chinese; switched to Chinese from the menu, no text may still be an English
// form of the application's own texts; in both, no text may be cut by its widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/client/client_registers.h"
#include "app/interface_language.h"
#include "app/myqss.h"
#include "app/shell/application_start.h"
#include "app/shell/qt_line_laser_client.h"
#include "app/wait_loading_dialog.h"
#include "emulator/sensor_emulator.h"
#include "settings/change_procedure_copy_dlg.h"
#include "settings/change_procedure_dlg.h"
#include "settings/change_procedure_set_name_dlg.h"
#include "settings/out_line_setting_widget.h"
#include "settings/real_time_setting_dlg.h"
#include "settings/supper_settings_dialog.h"
#include "support/cjk_text.h"
#include "support/client_fixture.h"
#include "support/english_forms.h"
#include "support/installed_translation.h"
#include "support/modal_answer.h"
#include "support/modal_dialogs.h"
#include "support/qt_print.h"
#include "support/run_folder_settings.h"
#include "support/visible_texts.h"
#include "support/widget_render.h"
#include "ui_qt_line_laser_client.h"
#include "views/3d/select_vtk_dialg.h"
#include "views/3d/v3d_dialog.h"
#include "views/camera/full_view_auto_search_setting_dialog.h"
#include "views/camera/full_view_light_ab_line_setting_widget.h"
#include "views/height/height_view.h"
#include "views/height/height_view_dialog.h"
#include "views/height_range/d3d_set_dialog.h"
#include "views/profile/incline_set_form.h"
#include "views/profile/out_line_dead_angle_dlg.h"
#include "views/profile/outline_chart_widget.h"
#include "views/profile/outline_dialog.h"

// Loopback blocks of these tests: 127.0.173.x for the main window, 127.0.183.x for the rest.
namespace {

namespace fs = std::filesystem;

// Parent of the tests directory; the translation source and qt.md are taken from below it.
const fs::path sourceRoot = fs::path(CORVANE_TESTS_DIR).parent_path();
// Upper bounds in milliseconds: 20000 for each wait on a connection attempt, 10000 for the mask
// read.
constexpr int connectWaitMs = 20000;
constexpr int transferWaitMs = 10000;

// Read from Translation_en.ts on the first call only and shared by every later check; the first
// test asserts it is not empty before relying on it.
const english_forms& applicationEnglish() {
    static const english_forms forms(sourceRoot / "resources/translations/Translation_en.ts");
    return forms;
}

// Runs the layouts a text change asked for, as the next paint would.
void settle() {
    // Runs pending events first, then the layout requests they posted, so cut checks see the sizes
    // a paint would use.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

template <typename T>
T& named(QObject& parent, const char* name) {
    // findChild searches all descendants by object name, and takes the first match.
    T* found = parent.findChild<T*>(QLatin1String(name));
    // An exception rather than a null: gtest reports it as a failure of the running test instead
    // of a crash on dereference.
    if (found == nullptr) throw std::runtime_error(std::string("no control ") + name);
    return *found;
}

// What the language asks of every window shown, and of every box.
class language_check {
  public:
    explicit language_check(InterfaceLanguage::Language language) : language_(language) {}

    bool english() const { return language_ == InterfaceLanguage::english; }

    // Settles first, so every window is checked as it will be painted.
    void window(QWidget& shown, const std::string& where) {
        settle();
        windowAsItStands(shown, where);
    }

    // For a window that closes itself, and is deleted, once the pending events run (the wait
    // dialog of a connection attempt): only its layout is brought up to date first.
    void windowAsItStands(QWidget& shown, const std::string& where) {
        // Only layout requests are delivered, not other posted events, so a pending deletion stays
        // queued and the window can still be read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        SCOPED_TRACE(where);
        // Counts every window and box checked; the test compares the counts of two walks.
        ++windows_;
        // A window with no visible text would pass every check below, so it must show one.
        EXPECT_FALSE(visibleTexts(shown).empty());
        if (english()) {
            EXPECT_EQ(listedChineseTexts(shown), QString());
        } else {
            // In Chinese, no text may match an English form listed in the application's
            // translation source.
            EXPECT_EQ(listedEnglishTexts(shown, applicationEnglish()), QString());
        }
        EXPECT_EQ(listedCutTexts(shown), QString());
    }

    // describeBox gives the box's title, text and button texts; all of them are checked together.
    void box(QDialog& shown, const std::string& where) {
        const modal_box box = describeBox(shown);
        SCOPED_TRACE(where + ": " + box.title.toStdString() + ": " + box.text.toStdString());
        ++windows_;
        QString texts = box.title + '\n' + box.text;
        for (const QString& button : box.buttonTexts) texts += '\n' + button;
        if (english()) {
            EXPECT_FALSE(containsCjk(texts));
        } else {
            // In Chinese the box text must contain CJK and must not be one of the application's
            // English forms; the button list must be exactly one button reading 确定.
            EXPECT_TRUE(containsCjk(box.text));
            EXPECT_FALSE(applicationEnglish().matches(box.text));
            // Qt's own buttons come from Qt's translation.
            EXPECT_EQ(box.buttonTexts, QStringList{QStringLiteral("确定")});
        }
    }

    int windows() const { return windows_; }

  private:
    InterfaceLanguage::Language language_;
    int windows_ = 0;
};

// The main window of a user who keeps the language in settings.ini, with the emulator's
// address typed into the connection dialog once.
class main_window_walk {
  public:
    // Both are held by reference and must outlive the walk; the test builds each walk as a
    // temporary inside one statement.
    main_window_walk(emulator::sensor_emulator& sensor, language_check& check)
        : sensor(sensor), check(check) {}

    // Order matters: the connection dialog comes before the menus and views that need the sensor,
    // and the settings dialog last.
    void everyWindow(QtLineLaserClient& window) {
        check.window(window, "main window");
        connectionDialog(window);
        // An ASSERT in a void member returns from this walk only; the test itself goes on.
        ASSERT_TRUE(LinelaserClient::instance().isConnected())
            << "the connection dialog did not connect";
        fromMenu(window.ui->actionconnedit, "ConnEditDialog",
                 [&](QDialog& dialog) { check.window(dialog, "network address dialog"); });
        fromMenu(window.ui->actionaboutqt, "qt_dialog", [&](QDialog& dialog) { aboutQt(dialog); });
        fromMenu(window.ui->actionaboutkv, "version_dialog",
                 [&](QDialog& dialog) { check.window(dialog, "about dialog"); });
        profileView(window);
        heightView(window);
        // Registered before the click, as the click opens the dialog and the action runs while it
        // is open.
        modals.expect("RealTimeSettingDlg", [&](QDialog& dialog) {
            settingsDialog(static_cast<RealTimeSettingDlg&>(dialog));
        });
        window.ui->pushButton_nowset->click();
        EXPECT_TRUE(modals.allVisited()) << "实时设定 opened no settings dialog";
        check.window(window, "main window, connected");
        // Boxes that came up with no expectation registered for them fail the test, each with its
        // title and text.
        for (const modal_box& box : modals.unexpected())
            ADD_FAILURE() << "unexpected box " << box.title.toStdString() << ": "
                          << box.text.toStdString();
    }

    // The language changed from the menu while the settings dialog is open: every page of it
    // follows, and so does the main window behind it.
    void settingsDialogSwitchedTo(QtLineLaserClient& window, QAction* language) {
        // language is captured by value and triggered inside the open dialog, so every page is
        // checked after the switch.
        modals.expect("RealTimeSettingDlg", [&, language](QDialog& dialog) {
            language->trigger();
            settingsDialog(static_cast<RealTimeSettingDlg&>(dialog));
        });
        window.ui->pushButton_nowset->click();
        EXPECT_TRUE(modals.allVisited()) << "实时设定 opened no settings dialog";
        check.window(window, "main window, after the settings dialog");
    }

  private:
    // The expectation is registered before the trigger and checked right after it returns, so the
    // dialog must have been opened and handled within trigger().
    void fromMenu(QAction* action, const char* dialogClass, modal_dialogs::action act) {
        modals.expect(dialogClass, std::move(act));
        action->trigger();
        EXPECT_TRUE(modals.allVisited())
            << action->objectName().toStdString() << " opened no " << dialogClass;
    }

    // Same order as fromMenu, for a button click.
    void fromButton(QAbstractButton& button, const char* dialogClass, modal_dialogs::action act) {
        modals.expect(dialogClass, std::move(act));
        button.click();
        EXPECT_TRUE(modals.allVisited())
            << button.objectName().toStdString() << " opened no " << dialogClass;
    }

    // Connects as a user does the first time, after a refused attempt whose box speaks the
    // language too; once connected, the dialog is only looked at.
    void connectionDialog(QtLineLaserClient& window) {
        // On the first walk this connects; on a later walk the client is already connected and
        // only the dialog itself is checked.
        fromMenu(window.ui->actiontcpset, "ConnectSetDialog", [&](QDialog& dialog) {
            check.window(dialog, "connection dialog");
            if (LinelaserClient::instance().isConnected()) return;
            auto& table = named<QTableWidget>(dialog, "tableWidget_tcpconn");
            auto& connect = named<QPushButton>(dialog, "pushButton_open");
            // Nothing listens on this address: the attempt is refused at once.
            table.item(0, 0)->setText(QStringLiteral("127.0.173.250"));
            // Expected before the click, since the refusal box opens during the attempt.
            modals.expect("QMessageBox",
                          [&](QDialog& box) { check.box(box, "connection failure box"); });
            connect.click();
            // A wait dialog visible right after the click is checked as it stands, without
            // settling, so it is not closed and deleted while being read.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* wait = qobject_cast<WaitLoadingDialog*>(top); wait && wait->isVisible())
                    check.windowAsItStands(*wait, "wait dialog");
            }
            // Runs events for up to 20000 ms until the failure box has been handled.
            ASSERT_TRUE(QTest::qWaitFor([&] { return modals.allVisited(); }, connectWaitMs))
                << "no failure box";
            // The emulator's own address in the same cell; the second click connects.
            table.item(0, 0)->setText(QString::fromStdString(sensor.address()));
            connect.click();
            // The dialog closes itself once the connection stands.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, connectWaitMs));
        });
    }

    void aboutQt(QDialog& dialog) {
        check.window(dialog, "about Qt");
        const QString text = named<QPlainTextEdit>(dialog, "plainTextEdit").toPlainText();
        EXPECT_FALSE(text.isEmpty());
        if (check.english()) {
            EXPECT_FALSE(containsCjk(text)) << text.toStdString();
        } else {
            EXPECT_TRUE(containsCjk(text));
            // In Chinese the text must be in CJK and must not still carry the English title.
            EXPECT_FALSE(text.contains(QStringLiteral("About Qt"))) << text.toStdString();
        }
    }

    void profileView(QtLineLaserClient& window) {
        OutlineChartWidget& view = *window.profileView;
        // The cursors are shown for one check of the main window, then hidden again before the
        // export.
        named<QPushButton>(view, "pushButton_abline_y").click();
        check.window(window, "main window, profile cursors shown");
        named<QPushButton>(view, "pushButton_abline_hide").click();
        fromButton(named<QPushButton>(view, "pushButton_out_view_data"), "QFileDialog",
                   [&](QDialog& dialog) { fileDialog(dialog, "profile export"); });
    }

    void fileDialog(QDialog& dialog, const std::string& where) {
        // Qt's own texts of the dialog come from Qt's translation; its title and filter are ours.
        const modal_box box = describeBox(dialog);
        // Title and filters come from describeBox, the rest from the texts the dialog shows; in
        // English none of them may hold CJK.
        QString texts = box.title + '\n' + box.nameFilters.join('\n');
        for (const shown_text& shown : visibleTexts(dialog)) texts += '\n' + shown.text;
        SCOPED_TRACE(where);
        if (check.english()) {
            EXPECT_FALSE(containsCjk(texts)) << texts.toStdString();
        } else {
            // In Chinese the title must be in CJK, no text may be an English form of the
            // application's texts, and Qt's Cancel button must read 取消.
            EXPECT_TRUE(containsCjk(box.title));
            EXPECT_EQ(listedEnglishTexts(dialog, applicationEnglish()), QString());
            auto* buttons = dialog.findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            ASSERT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
            EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        }
    }

    void heightView(QtLineLaserClient& window) {
        // No batch was taken: both buttons say why they show nothing.
        HeightView& view = *window.heightView;
        // Each button must open a refusal box, checked in the walk's language.
        fromButton(named<QPushButton>(view, "pushButton_height_set"), "QMessageBox",
                   [&](QDialog& box) { check.box(box, "height range refusal"); });
        fromButton(named<QPushButton>(view, "pushButton_3d"), "QMessageBox",
                   [&](QDialog& box) { check.box(box, "3D refusal"); });
    }

    void settingsDialog(RealTimeSettingDlg& dialog) {
        // Clicks one menu button of the dialog and checks the dialog after it.
        const auto menu = [&](const char* button, const std::string& where) {
            named<QPushButton>(dialog, button).click();
            check.window(dialog, where);
        };
        check.window(dialog, "settings: trigger");
        auto& trigger = named<QWidget>(dialog, "page_camera_trigger_0");
        // The encoder dialog is opened only when its button is visible on the trigger page.
        if (auto& encoder = named<QPushButton>(trigger, "pushButton_encoder_supper");
            encoder.isVisible()) {
            fromButton(encoder, "EncoderSupperDialog",
                       [&](QDialog& shown) { check.window(shown, "encoder dialog"); });
        }
        // Batch mode is clicked on for one check, then back off.
        named<QRadioButton>(trigger, "radioButton_trigger_batch_on").click();
        check.window(dialog, "settings: trigger, batch mode");
        named<QRadioButton>(trigger, "radioButton_trigger_batch_off").click();

        menu("pushButton_cameratSet", "settings: camera");
        maskAreas(dialog);
        // The camera menu is opened a second time after the mask areas, and checked again.
        menu("pushButton_cameratSet", "settings: camera again");
        named<QPushButton>(dialog, "pushButton_linghe_setting_advanced").click();
        check.window(dialog, "settings: laser power");

        menu("pushButton_outline_set", "settings: profile");
        auto& advanced = named<QWidget>(dialog, "page_outline_setting_advanced_5");
        auto& tiltOn = named<QCheckBox>(advanced, "checkBox_k_en");
        // Clicked only when unchecked, so the box ends checked either way; clicking a checked box
        // would clear it.
        if (!tiltOn.isChecked()) tiltOn.click();
        named<QPushButton>(advanced, "pushButton_k").click();
        check.window(dialog, "settings: tilt correction");
        // The tilt page is left through its own close button.
        named<QPushButton>(named<QWidget>(dialog, "page_incline"), "pushButton_close").click();

        fromButton(named<QPushButton>(dialog, "pushButton_Measurement_Common_Settings"),
                   "MeasurementCommonSettingsDlg",
                   [&](QDialog& shown) { check.window(shown, "common measurement settings"); });
        menu("pushButton_io_set", "settings: terminals");

        // The raw register button is there because the test stored supperSetEn as 1 before
        // building the window.
        named<QPushButton>(dialog, "pushButton_supper_settings").click();
        auto& registers = named<SupperSettingsDialog>(dialog, "SupperSettingsDialog");
        EXPECT_TRUE(registers.isVisible());
        check.window(registers, "raw register dialog");
        // Hidden rather than closed, before the dialog itself is closed.
        registers.hide();
        // The title bar's close button.
        dialog.close();
    }

    // Opening the mask page starts a read from the sensor; a wait dialog must be visible right
    // after the click.
    void maskAreas(RealTimeSettingDlg& dialog) {
        named<QPushButton>(dialog, "pushButton_ignore_monitor_2").click();
        auto& panel = named<QWidget>(dialog, "page_camera_ignore_setting_3");
        WaitLoadingDialog* wait = nullptr;
        // Every visible wait dialog among the top-level windows is looked at; the last one found
        // is kept.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* candidate = qobject_cast<WaitLoadingDialog*>(top);
            if (candidate != nullptr && candidate->isVisible()) wait = candidate;
        }
        ASSERT_NE(wait, nullptr) << "the mask read shows no wait dialog";
        check.window(*wait, "wait dialog of the mask read");
        // Runs events for up to 10000 ms until the wait dialog is hidden, then checks the loaded
        // page.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !wait->isVisible(); }, transferWaitMs));
        check.window(dialog, "settings: mask areas");
        // Starting and then ending a polygon shows the page's adding state for one check.
        named<QPushButton>(panel, "pushButton_add_Polygon").click();
        check.window(dialog, "settings: mask areas, adding");
        named<QPushButton>(panel, "pushButton_add_Polygon_end").click();
    }

    emulator::sensor_emulator& sensor;
    language_check& check;
    // Holds the expectations for each modal window opened during this walk.
    modal_dialogs modals;
};

// The look the application has under X11: the font that Qt's X11 platform gives without a
// desktop theme (the offscreen platform's is larger), the style and the embedded style sheet.
void applyApplicationLook() {
    // The lambda runs once per process, so the font, style and style sheet are set once although
    // two tests call this; its result is kept and asserted on every call.
    static const bool applied = [] {
        QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
        // QApplication takes ownership of the style object.
        QApplication::setStyle(new myqss);
        return loadStyleSheet();
    }();
    ASSERT_TRUE(applied);
}

TEST(InterfaceTexts, EveryWindowFromTheMainWindowInTheStoredLanguageThenBothWaysFromTheMenu) {
    // With no English forms loaded, the Chinese checks could not find a leftover English text, so
    // the test stops.
    ASSERT_FALSE(applicationEnglish().empty());
    applyApplicationLook();
    IniSettings& store = runFolderSettings();
    // The help text and the raw register button, as the run folder has them.
    QFile::remove(QStringLiteral("qt.md"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString((sourceRoot / "resources/qt.md").string()),
                            QStringLiteral("qt.md")));
    emulator::sensor_emulator sensor("127.0.173.1");
    ASSERT_TRUE(sensor.start()) << sensor.error();
    ASSERT_EQ(LinelaserClient::instance().initSdk(), 0);
    // Written before the window is built, which reads them when it starts.
    store.setValue("ConnectSetDialog", "ip", QString::fromStdString(sensor.address()));
    store.setValue("ConnectSetDialog", "port", QString::number(sensor.command_port()));
    store.setValue("SHOWLANGUAGE", "Index", "1");
    store.setValue("system", "supperSetEn", "1");
    {
        QtLineLaserClient window;
        window.show();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window.profileView != nullptr && window.heightView != nullptr; }, 5000))
            << "the sub-windows did not open";
        // The first walk checks the interface in English, as the stored language opens it.
        language_check english(InterfaceLanguage::english);
        main_window_walk(sensor, english).everyWindow(window);
        savePicture(window, keptPicturePath("corvane-main-window-english.png"));

        // What the status bar shows of the sensor and the kit stays through the switch.
        QLabel* const sensorTexts[] = {window.ui->label_sb_lmodel, window.ui->label_sb_sn,
                                       window.ui->label_sb_fpga_version,
                                       window.ui->label_sb_sdkversion};
        // The sensor and kit texts shown before the switch, in the order of sensorTexts.
        QStringList shown;
        for (QLabel* label : sensorTexts) shown << label->text();
        window.ui->actionchinese->trigger();
        // takeFirst pops the stored texts in the same order, so each label is compared with its
        // own earlier text.
        for (QLabel* label : sensorTexts) EXPECT_EQ(label->text(), shown.takeFirst());
        const QString address = QString::fromStdString(sensor.address());
        // The connection line follows the switch, with the address appended.
        EXPECT_EQ(window.ui->label_sb_connstr->text(), QStringLiteral("已连接 ") + address);
        language_check chinese(InterfaceLanguage::chinese);
        main_window_walk(sensor, chinese).everyWindow(window);
        // The English walk also checked the failure box and the wait dialog of the refused
        // attempt, which the Chinese walk skips because it is already connected.
        EXPECT_EQ(chinese.windows(), english.windows() - 2) << "the connection was made once";
        savePicture(window, keptPicturePath("corvane-main-window-chinese.png"));

        language_check englishAgain(InterfaceLanguage::english);
        // Switches back to English from inside the open settings dialog.
        main_window_walk(sensor, englishAgain)
            .settingsDialogSwitchedTo(window, window.ui->actionenglish);
        EXPECT_EQ(window.ui->label_sb_connstr->text(), QStringLiteral("Connected ") + address);
        // Disconnected inside the block, before the window is destroyed.
        LinelaserClient::instance().disconnectSensor();
    }
    // Both stored values are set back so later tests start from the stored values they expect.
    store.setValue("SHOWLANGUAGE", "Index", "0");
    store.setValue("system", "supperSetEn", "0");
}

// The windows no menu or button reaches (their buttons are hidden), built apart in English.
TEST(InterfaceTexts, WindowsNoMenuReachesShowTheirTextsInEnglishAndUncut) {
    // Each window is built with no parent and owned by a unique_ptr for one iteration.
    const struct {
        const char* name;
        std::function<QWidget*()> make;
    } cases[] = {
        {"ChangeProcedureDlg", [] { return new ChangeProcedureDlg(nullptr); }},
        {"ChangeProcedureCopyDlg", [] { return new ChangeProcedureCopyDlg(nullptr); }},
        {"ChangeProcedureSetNameDlg", [] { return new ChangeProcedureSetNameDlg(nullptr); }},
        // Reached only once a batch was taken.
        {"D3dSetDialog", [] { return new D3dSetDialog(nullptr); }},
        {"FullViewAutoSearchSettingDialog",
         [] { return new FullViewAutoSearchSettingDialog(nullptr); }},
        {"FullViewLightABLineSettingWidget",
         [] { return new FullViewLightABLineSettingWidget(nullptr); }},
        {"HeightViewDialog", [] { return new HeightViewDialog(nullptr); }},
        {"InclineSetForm height",
         [] {
             // The height page is chosen before the form is shown.
             auto* form = new InclineSetForm(nullptr);
             form->setPage(1);
             return form;
         }},
        {"OutlineDialog", [] { return new OutlineDialog(nullptr); }},
        {"OutLineDeadAngleDlg", [] { return new OutLineDeadAngleDlg(nullptr); }},
        {"OutLineSettingWidget", [] { return new OutLineSettingWidget(nullptr); }},
        {"select_vtk_dialg", [] { return new select_vtk_dialg(nullptr); }},
        {"V3DDialog", [] { return new V3DDialog(nullptr); }},
    };
    runFolderSettings();
    applyApplicationLook();
    // The English translation here is the one InterfaceLanguage gives for English.
    installed_translation english(InterfaceLanguage::ownTranslation(InterfaceLanguage::english));
    ASSERT_TRUE(english.loaded());
    client_fixture fixture("127.0.183.1");
    ASSERT_EQ(fixture.connect(), 0);
    language_check check(InterfaceLanguage::english);
    for (const auto& c : cases) {
        // A fresh answerer per case, so a box is charged to the window that opened it.
        modal_answerer answers(std::vector<modal_answer>{});
        std::unique_ptr<QWidget> widget(c.make());
        widget->show();
        // check.window settles, then checks for Chinese and cut texts and counts the window.
        check.window(*widget, c.name);
        EXPECT_TRUE(answers.boxes().empty()) << c.name << ": a box was shown";
    }
}

// The 3D button's refusals: without batch mode, and in batch mode with no rows stored.
TEST(InterfaceTexts, TheHeightViewsThreeDRefusalsAreInEnglish) {
    const struct {
        const char* name;
        std::uint32_t batchMode;
    } cases[] = {{"batch mode off", 0}, {"batch mode on, no rows", 1}};
    installed_translation english(InterfaceLanguage::ownTranslation(InterfaceLanguage::english));
    ASSERT_TRUE(english.loaded());
    int address = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string host = "127.0.183." + std::to_string(address++);
        client_fixture fixture(host.c_str(), {{clientRegisters::batchMode, c.batchMode}});
        ASSERT_EQ(fixture.connect(), 0);
        reset_view_records(fixture.client);
        HeightView view;
        // Every box is answered with Ok, so the click returns once the box has been recorded.
        modal_answerer answers(modal_answer::button(QMessageBox::Ok));
        view.findChild<QPushButton*>(QStringLiteral("pushButton_3d"))->click();
        ASSERT_EQ(answers.boxes().size(), 1u);
        const modal_box& box = answers.boxes()[0];
        // A box with empty text would pass the Chinese check trivially.
        EXPECT_FALSE(box.text.isEmpty());
        EXPECT_FALSE(containsCjk(box.title + box.text))
            << box.title.toStdString() << ": " << box.text.toStdString();
    }
}

}  // namespace
