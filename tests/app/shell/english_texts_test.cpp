// Every window, dialog and page in English: no text the user sees may still be Chinese or be
// cut by its label or button. The pages that load from the sensor do so from an emulator, so
// their loaded texts count too.
#include <gtest/gtest.h>

#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/client/client_registers.h"
#include "app/dialogs/conn_edit_dialog.h"
#include "app/dialogs/connect_set_dialog.h"
#include "app/ini_settings.h"
#include "app/qt_dialog.h"
#include "app/shell/qt_line_laser_client.h"
#include "app/version_dialog.h"
#include "app/wait_loading_dialog.h"
#include "settings/change_procedure_copy_dlg.h"
#include "settings/change_procedure_dlg.h"
#include "settings/change_procedure_set_name_dlg.h"
#include "settings/encoder_supper_dialog.h"
#include "settings/io_listen_form.h"
#include "settings/measurement_common_settings_dlg.h"
#include "settings/out_line_setting_advanced.h"
#include "settings/out_line_setting_widget.h"
#include "settings/real_time_setting_dlg.h"
#include "settings/supper_settings_dialog.h"
#include "settings/tigger_setting_widget.h"
#include "support/cjk_text.h"
#include "support/client_fixture.h"
#include "support/installed_translation.h"
#include "support/modal_answer.h"
#include "support/qt_print.h"
#include "support/run_folder_settings.h"
#include "support/temp_app_dir.h"
#include "support/visible_texts.h"
#include "support/widget_render.h"
#include "views/3d/select_vtk_dialg.h"
#include "views/3d/v3d_dialog.h"
#include "views/camera/full_view_auto_search_setting_dialog.h"
#include "views/camera/full_view_ignore_setting_widget.h"
#include "views/camera/full_view_light_ab_line_setting_widget.h"
#include "views/camera/full_view_light_setting_widget.h"
#include "views/camera/full_view_setting_widget.h"
#include "views/camera/full_view_widget.h"
#include "views/height/height_view.h"
#include "views/height/height_view_dialog.h"
#include "views/height/light_gray_form.h"
#include "views/height_range/d3d_set_dialog.h"
#include "views/profile/ab_area_widgets.h"
#include "views/profile/incline_chart_form.h"
#include "views/profile/incline_set_form.h"
#include "views/profile/out_line_dead_angle_dlg.h"
#include "views/profile/outline_chart_widget.h"
#include "views/profile/outline_dialog.h"

// Loopback blocks of these tests: 127.0.173.x for the pages, 127.0.183.x for the settings
// dialog and the height view's boxes.
namespace {

// A page or dialog as its owner builds it; the load step runs once it is shown.
struct english_case {
    // Label given to SCOPED_TRACE for every failure of the case; it also tells apart two cases
    // built from one class, as the two InclineSetForm pages are.
    const char* name;
    // Builds the widget with no parent; the loop takes ownership through a unique_ptr and deletes
    // it at the end of the case.
    std::function<QWidget*()> make;
    // Left empty for widgets that need no step after being shown; the loop tests it before calling
    // it.
    std::function<void(QWidget&)> load;
};

// A factory for T built with a null parent, so the widget is a top-level window and the unique_ptr
// in the loop is its only owner.
template <typename T>
std::function<QWidget*()> make() {
    return [] { return new T(nullptr); };
}

// Wraps a no-argument member of T. The static_cast takes for granted that the widget handed in is
// the T built by the same case's make, so a load must always be paired with a make of its own
// class.
template <typename T>
std::function<void(QWidget&)> load(void (T::*step)()) {
    return [step](QWidget& widget) { (static_cast<T&>(widget).*step)(); };
}

// Calls setPage on the shown form; the cases use index 0 for the tilt page and 1 for the height
// page of InclineSetForm.
template <typename T>
std::function<void(QWidget&)> page(int index) {
    return [index](QWidget& widget) { static_cast<T&>(widget).setPage(index); };
}

// For each case: a fresh connected client, the widget built and shown, its load step, one pass of
// the event loop, then the checks on what it shows and on any box it opened.
TEST(EnglishTexts, EveryDialogAndPageShowsItsTextsInEnglishAndUncut) {
    const english_case cases[] = {
        {"qt_dialog", make<qt_dialog>(), {}},
        {"version_dialog", make<version_dialog>(), {}},
        {"WaitLoadingDialog", make<WaitLoadingDialog>(), {}},
        {"ConnectSetDialog", make<ConnectSetDialog>(), {}},
        {"ConnEditDialog", make<ConnEditDialog>(), {}},
        {"OutlineChartWidget", make<OutlineChartWidget>(), {}},
        {"OutlineDialog", make<OutlineDialog>(), {}},
        {"ABAreaWidgets", make<ABAreaWidgets>(), {}},
        {"InclineChartForm", make<InclineChartForm>(), {}},
        {"InclineSetForm tilt", make<InclineSetForm>(), page<InclineSetForm>(0)},
        {"InclineSetForm height", make<InclineSetForm>(), page<InclineSetForm>(1)},
        {"OutLineDeadAngleDlg", make<OutLineDeadAngleDlg>(), {}},
        {"HeightView", make<HeightView>(), {}},
        {"HeightViewDialog", make<HeightViewDialog>(), {}},
        {"D3dSetDialog", make<D3dSetDialog>(), {}},
        {"LightGrayForm", make<LightGrayForm>(), {}},
        {"select_vtk_dialg", make<select_vtk_dialg>(), {}},
        {"V3DDialog", make<V3DDialog>(), {}},
        {"FullViewWidget", make<FullViewWidget>(), {}},
        {"FullViewSettingWidget", make<FullViewSettingWidget>(),
         load(&FullViewSettingWidget::loadSettings)},
        {"FullViewLightSettingWidget", make<FullViewLightSettingWidget>(),
         load(&FullViewLightSettingWidget::loadSettings)},
        {"FullViewLightABLineSettingWidget", make<FullViewLightABLineSettingWidget>(), {}},
        {"FullViewIgnoreSettingWidget", make<FullViewIgnoreSettingWidget>(),
         load(&FullViewIgnoreSettingWidget::refreshIgnoreAreas)},
        {"FullViewAutoSearchSettingDialog", make<FullViewAutoSearchSettingDialog>(), {}},
        {"ChangeProcedureDlg", make<ChangeProcedureDlg>(), {}},
        {"ChangeProcedureCopyDlg", make<ChangeProcedureCopyDlg>(), {}},
        {"ChangeProcedureSetNameDlg", make<ChangeProcedureSetNameDlg>(), {}},
        {"EncoderSupperDialog", make<EncoderSupperDialog>(), {}},
        {"IOListenForm", make<IOListenForm>(), {}},
        {"MeasurementCommonSettingsDlg", make<MeasurementCommonSettingsDlg>(), {}},
        {"OutLineSettingAdvanced", make<OutLineSettingAdvanced>(),
         load(&OutLineSettingAdvanced::loadSettings)},
        {"OutLineSettingWidget", make<OutLineSettingWidget>(), {}},
        {"SupperSettingsDialog", make<SupperSettingsDialog>(), {}},
        {"TiggerSettingWidget", make<TiggerSettingWidget>(), load(&TiggerSettingWidget::refresh)},
    };
    // Installed once for the whole loop; it stays in force until the test returns.
    installed_translation english(englishTranslation);
    // Without the translation every later check would only see the untranslated texts, so the test
    // stops here.
    ASSERT_TRUE(english.loaded());
    int address = 1;
    for (const english_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's fixture has an address of its own, never the one the case before it used.
        const std::string host = "127.0.173." + std::to_string(address++);
        // Declared before the answerer and the widget, so it is destroyed after both: the widget
        // never outlives the client it loaded from.
        client_fixture fixture(host.c_str());
        // connect returns 0 on success; any other value stops the test, since the pages would load
        // nothing.
        ASSERT_EQ(fixture.connect(), 0);
        // A box opened while loading would mean the load failed; its texts count as well.
        modal_answerer answers(std::vector<modal_answer>{});
        // Built after the answerer, so the answerer is already in place while the constructor
        // runs.
        std::unique_ptr<QWidget> widget(c.make());
        // Shown before the load step, which the cases expect to run on a visible widget.
        widget->show();
        if (c.load) c.load(*widget);
        // Runs the events that show and the load step posted, so the texts read below are the ones
        // on screen.
        QCoreApplication::processEvents();
        // At least one visible text, so a widget that shows nothing cannot pass the two checks
        // after it.
        EXPECT_GT(visibleTexts(*widget).size(), 0u);
        // Each list is an empty QString when nothing is wrong; on failure the message holds the
        // offending texts.
        EXPECT_EQ(listedChineseTexts(*widget), QString());
        EXPECT_EQ(listedCutTexts(*widget), QString());
        // Every box that did appear is still checked for Chinese in its title and text, so its
        // language is reported along with its presence.
        for (const modal_box& box : answers.boxes()) {
            EXPECT_FALSE(containsCjk(box.title + box.text))
                << box.title.toStdString() << ": " << box.text.toStdString();
        }
        // Any box at all fails the case, whatever its language.
        EXPECT_TRUE(answers.boxes().empty()) << "a box was shown while loading";
    }
}

// The settings dialog as the main window opens it, on each of its menus: the menu's view and
// pages come up with what they loaded from the sensor.
TEST(EnglishTexts, TheSettingsDialogShowsEveryMenuInEnglishAndUncut) {
    // Builds a chooser that emits the advanced page's signal_btn_env with the given env, as that
    // page's buttons would; the dialog must hold an OutLineSettingAdvanced child for findChild to
    // return one.
    const auto advancedPageAsks = [](btnenv env) {
        return [env](RealTimeSettingDlg& dialog) {
            emit dialog.findChild<OutLineSettingAdvanced*>()->signal_btn_env(env);
        };
    };
    // menu is used only in the trace label and the picture name; choose drives the dialog to that
    // menu.
    const struct {
        int menu;
        std::function<void(RealTimeSettingDlg&)> choose;
    } cases[] = {
        {RealTimeSettingDlg::triggerMenu,
         [](RealTimeSettingDlg& dialog) { dialog.on_pushButton_cameratTiggerSet_clicked(); }},
        {RealTimeSettingDlg::cameraMenu,
         [](RealTimeSettingDlg& dialog) { dialog.on_pushButton_cameratSet_clicked(); }},
        {RealTimeSettingDlg::profileMenu,
         [](RealTimeSettingDlg& dialog) { dialog.on_pushButton_outline_set_clicked(); }},
        {RealTimeSettingDlg::tiltMenu, advancedPageAsks(btnenv::Tilt)},
        {RealTimeSettingDlg::heightMenu, advancedPageAsks(btnenv::Height)},
        {RealTimeSettingDlg::ioMenu,
         [](RealTimeSettingDlg& dialog) { dialog.on_pushButton_io_set_clicked(); }},
    };
    runFolderSettings();
    installed_translation english(englishTranslation);
    ASSERT_TRUE(english.loaded());
    int address = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE("menu " + std::to_string(c.menu));
        const std::string host = "127.0.183." + std::to_string(address++);
        client_fixture fixture(host.c_str());
        ASSERT_EQ(fixture.connect(), 0);
        modal_answerer answers(std::vector<modal_answer>{});
        // QPointer turns null if the dialog is deleted while the menu changes, which is checked
        // before it is used.
        QPointer<RealTimeSettingDlg> dialog = new RealTimeSettingDlg;
        dialog->show();
        c.choose(*dialog);
        // The status line's new texts resize their labels once the layout runs.
        QCoreApplication::processEvents();
        // Delivers the layout requests that processEvents left posted, so the cut check sees
        // labels at their new size.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Stops the case before a null pointer would be dereferenced.
        ASSERT_FALSE(dialog.isNull()) << "the dialog closed";
        EXPECT_EQ(listedChineseTexts(*dialog), QString());
        EXPECT_EQ(listedCutTexts(*dialog), QString());
        EXPECT_TRUE(answers.boxes().empty()) << "a box was shown on the menu change";
        // One picture per menu in the temp directory, the file named by the menu's number.
        savePicture(
            *dialog,
            QDir::tempPath() + QStringLiteral("/corvane-settings-english-menu-%1.png").arg(c.menu));
        // QPointer does not own the dialog, so it is deleted through data() before the fixture of
        // this case goes.
        delete dialog.data();
        fixture.hand_over_stopped();
    }
}

// The 3D button's refusals: without batch mode, and in batch mode with no rows stored.
TEST(EnglishTexts, TheHeightViewsThreeDRefusalsAreInEnglish) {
    const struct {
        const char* name;
        std::uint32_t batchMode;
    } cases[] = {{"batch mode off", 0}, {"batch mode on, no rows", 1}};
    installed_translation english(englishTranslation);
    ASSERT_TRUE(english.loaded());
    int address = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string host = "127.0.183." + std::to_string(address++);
        // The batch mode register is preset to the case's value: 0 for the first case, 1 for the
        // second.
        client_fixture fixture(host.c_str(), {{clientRegisters::batchMode, c.batchMode}});
        ASSERT_EQ(fixture.connect(), 0);
        reset_view_records(fixture.client);
        HeightView view;
        // Every box is answered with its Ok button, so the click below returns once the box has
        // been recorded.
        modal_answerer answers(modal_answer::button(QMessageBox::Ok));
        // Found by object name; the view must have a pushButton_3d for this to work.
        view.findChild<QPushButton*>(QStringLiteral("pushButton_3d"))->click();
        // Exactly one refusal box, in either case.
        ASSERT_EQ(answers.boxes().size(), 1u);
        const modal_box& box = answers.boxes()[0];
        // An empty text would pass the Chinese check trivially, so it must have some text.
        EXPECT_FALSE(box.text.isEmpty());
        EXPECT_FALSE(containsCjk(box.title + box.text))
            << box.title.toStdString() << ": " << box.text.toStdString();
    }
}

// The language is stored before the window is built; the inner block destroys the window and the
// answerer before the stored value is set back.
TEST(EnglishTexts, TheMainWindowWithItsViewsSwitchesToEnglishFromTheStoredLanguage) {
    IniSettings& store = runFolderSettings();
    store.setValue("SHOWLANGUAGE", "Index", "1");
    {
        modal_answerer answers(std::vector<modal_answer>{});
        QtLineLaserClient window;
        window.show();
        // Polls for up to 5000 ms until the main window has created both of its views.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window.profileView != nullptr && window.heightView != nullptr; }, 5000))
            << "the sub-windows did not open";
        EXPECT_EQ(listedChineseTexts(window), QString());
        EXPECT_TRUE(answers.boxes().empty());
        savePicture(window, QDir::tempPath() + "/corvane-main-window-english.png");
    }
    store.setValue("SHOWLANGUAGE", "Index", "0");
}

}  // namespace
