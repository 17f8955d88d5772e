/*
 * Drives the real-time settings dialog. The menu buttons call switchMenu, which sets the sensor's
 * acquisition and measuring mode and picks a view of the left stack and a page of the right one.
 * Signals from the pages then move the right stack through showRightPage, which remembers the page
 * it leaves. A timer refreshes the status line from the client's registers. Both close buttons
 * leave the correction page first, then run the close worker, then call close(). closeEvent and
 * done meet in reportClosed, whose flag makes the owner hear signal_changeProce once, however the
 * dialog ends.
 */
#include "settings/real_time_setting_dlg.h"

#include "ui_real_time_setting_dlg.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <chrono>
#include <cstdint>
#include <thread>

#include "app/client/client_direction.h"
#include "app/client/client_registers.h"
#include "app/client/linelaser_client.h"
#include "app/ini_settings.h"
#include "app/pause_lengths.h"
#include "app/settings_keys.h"
#include "settings/change_procedure_dlg.h"
#include "settings/measurement_common_settings_dlg.h"
#include "settings/settings_client.h"
#include "settings/settings_status_texts.h"
#include "views/camera/img_graphics_view.h"

namespace {

using settingsClient::client;

// These are the two results the close worker leaves in statusText. Only the difference between
// them matters: runCloseWorker shows the failure box when statusText equals saveFailedWord.
const QString closedWord = QStringLiteral("loaddlg_close");
const QString saveFailedWord = QStringLiteral("loaddlg_close_2");

// True only when the register reads exactly 1; any other value counts as off, and switchMenu then
// starts the outline thread.
bool batchMode() { return client().readRegister(clientRegisters::batchMode) == 1; }

}  // namespace

// The raw register dialog is built with this dialog as its parent, so it lives and dies with it.
// initConnections must run before initWindow, because initWindow ends by opening the trigger menu,
// and the trigger page's batch report reaches slot_trigger_batch only through a connection made
// there.
RealTimeSettingDlg::RealTimeSettingDlg(QWidget* parent)
    : QDialog(parent), ui(new Ui_RealTimeSettingDlg), supperSettingsDialog(this) {
    ui->setupUi(this);
    initPages();
    initConnections();
    initWindow();
    // The dialog is deleted after it closes, so reportClosed's signal is the last thing the owner
    // hears from it.
    setAttribute(Qt::WA_DeleteOnClose);
    ui->page_camera_ignore_setting_3->setCentringWidget(this);
    setMouseTracking(true);
}

RealTimeSettingDlg::~RealTimeSettingDlg() = default;

// The batch start button starts disabled; slot_trigger_batch enables it only when the trigger page
// reports batch mode on. The procedure and single-file save buttons stay hidden.
void RealTimeSettingDlg::initPages() {
    showLeftPage(triggerView);
    showRightPage(triggerPage);
    ui->page_fullview_setting_1->selectPage(0);
    ui->pushButton_content_right_2->setEnabled(false);
    ui->pushButton_Change_Procedure->hide();
    ui->pushButton_save_setting->hide();
}

void RealTimeSettingDlg::initConnections() {
    // Writes the default program names when settings.ini has none yet.
    int program = 0;
    QString programName;
    selectedSettingName(program, programName);

    // Both sub-dialogs run modally as locals and are gone when exec returns; the procedure dialog
    // has no parent.
    connect(ui->pushButton_Change_Procedure, &QPushButton::clicked, this, [] {
        ChangeProcedureDlg dialog;
        dialog.exec();
    });
    connect(ui->pushButton_Measurement_Common_Settings, &QPushButton::clicked, this, [this] {
        MeasurementCommonSettingsDlg dialog(this);
        dialog.exec();
    });
    connect(ui->pushButton_save_setting, &QPushButton::clicked, this, [this] {
        // Setting files are not written yet: the name is asked for and dropped.
        QFileDialog::getSaveFileName(this, tr("save mss"), QString(), tr("mss(*.mss)"));
    });
    // The areas chosen on the correction chart go straight to the correction form.
    connect(ui->page_left_inclinechart, &InclineChartForm::signal_abarea_line_mode, this,
            [this](kvco::laser_correction areas) { ui->page_incline->setCorrectionAreas(areas); });
    connect(ui->pushButton_save_all_setting, &QPushButton::clicked, this,
            &RealTimeSettingDlg::saveAndClose);
    connect(ui->pushButton_close_nosave, &QPushButton::clicked, this,
            &RealTimeSettingDlg::cancelAndClose);
    connect(ui->page_outline_setting_advanced_5, &OutLineSettingAdvanced::signal_OnNormalSettings,
            this, &RealTimeSettingDlg::showPreviousRightPage);
    // The advanced profile page's buttons open the tilt or height correction menu; any other
    // button value is ignored.
    connect(ui->page_outline_setting_advanced_5, &OutLineSettingAdvanced::signal_btn_env, this,
            [this](btnenv env) {
                if (env == btnenv::Tilt) switchMenu(tiltMenu);
                if (env == btnenv::Height) switchMenu(heightMenu);
            });
    // Closing the correction form returns to the profile menu. Because the correction page is
    // still in front at that moment, switchMenu first switches tilt correction back on.
    connect(ui->page_incline, &InclineSetForm::signal_btn_env, this, [this](kvco::enumBtnEnv env) {
        if (env == kvco::closeCorrection) switchMenu(profileMenu);
    });
    // The laser page reloads its settings each time the imaging page opens it.
    connect(ui->page_fullview_setting_1, &FullViewSettingWidget::signal_clicked, this,
            [this](int page) {
                if (page == laserPage) ui->page_light_setting_4->loadSettings();
                showRightPage(page);
            });
    connect(ui->page_outline_setting_2, &OutLineSettingWidget::signal_clicked, this,
            [this](int page) {
                showRightPage(page);
                ui->page_outline_setting_2->loadSettings();
            });
    connect(ui->page_camera_ignore_setting_3, &FullViewIgnoreSettingWidget::signal_clicked, this,
            &RealTimeSettingDlg::showRightPage);
    // The light page reloads its own settings on every click, and going back to the imaging page
    // reloads that page too.
    connect(ui->page_light_setting_4, &FullViewLightSettingWidget::signal_clicked, this,
            [this](int page) {
                if (page == imagingPage) ui->page_fullview_setting_1->loadSettings();
                ui->page_light_setting_4->loadSettings();
                showRightPage(page);
            });
    connect(ui->page_light_setting_cursor_6, &FullViewLightABLineSettingWidget::signal_clicked,
            this, &RealTimeSettingDlg::showRightPage);
    connect(&statusTimer, &QTimer::timeout, this, &RealTimeSettingDlg::slot_OnTimmerTask);
    // Polygons go from the ignore page to the image view; finished rectangles go the other way,
    // from the view's graphics view back to the page.
    connect(ui->page_camera_ignore_setting_3, &FullViewIgnoreSettingWidget::signal_add_Polygon,
            ui->page_fullimg_view, &FullViewWidget::slots_add_Polygon);
    connect(ui->page_fullimg_view->graphicsView(), &ImgGraphicsView::signal_add_rect_end,
            ui->page_camera_ignore_setting_3, &FullViewIgnoreSettingWidget::slot_add_rect_end);
    connect(ui->page_camera_trigger_0, &TiggerSettingWidget::signal_trigger_batch, this,
            &RealTimeSettingDlg::slot_trigger_batch);
    // Polling starts at once and runs for the dialog's whole life, whatever menu is open.
    statusTimer.start(pauseLengths::settingsStatusPoll);
}

void RealTimeSettingDlg::initWindow() {
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    // A rawRegisterButton setting of 0 hides the raw register button; any other value keeps it.
    if (appSettings()->getInt(settings_keys::rawRegisterButton) == 0)
        ui->pushButton_supper_settings->hide();
    // The trigger and light-gray pages get the start button and the left stack, so they can change
    // views themselves.
    ui->page_camera_trigger_0->setBatchControls(ui->pushButton_content_right_2);
    ui->page_camera_trigger_0->setLeftPages(ui->stackedWidget_left);
    ui->page_lightGray->setHomePage(ui->stackedWidget_left);
    connect(ui->stackedWidget_left, &QStackedWidget::currentChanged, ui->page_fullimg_view,
            &FullViewWidget::slot_leftpage_currentChanged);
    connect(ui->pushButton_content_right_2, &QPushButton::clicked, this,
            &RealTimeSettingDlg::startBatch);
    connect(&client(), &LinelaserClient::signal_recv_regkey, this,
            &RealTimeSettingDlg::slot_recv_regkey);
    // The dialog opens on the trigger menu, in profile mode, with acquisition stopped and resumed.
    on_pushButton_cameratTiggerSet_clicked();
}

void RealTimeSettingDlg::switchMenu(int menu) {
    // Every menu but tilt runs this check, the height menu included. So going from the tilt page
    // to height correction switches tilt correction back on.
    if (menu != tiltMenu) restoreTiltCorrection();
    LinelaserClient& sensor = client();
    switch (menu) {
        case triggerMenu:
            sensor.stopAcquisition();
            setProfileMode(1);
            ui->widget_content_right->show();
            // The IO monitor is stopped here explicitly because this branch never calls
            // showLeftPage; the trigger page's batch report picks the left view.
            ui->page_io_listen->stopMonitor();
            // Its load reports the batch state, which brings up the height or profile view.
            ui->page_camera_trigger_0->refresh();
            showRightPage(triggerPage);
            sensor.resumeAcquisition();
            ui->page_outline_view->clearOutLine();
            break;
        // Acquisition is not resumed here. Images come only from the outline thread, and only
        // outside batch mode.
        case cameraMenu:
            sensor.stopAcquisition();
            setProfileMode(0);
            ui->page_fullview_setting_1->loadSettings();
            ui->page_light_setting_4->loadSettings();
            showLeftPage(cameraView);
            showRightPage(imagingPage);
            // Batch mode delivers no camera images.
            if (!batchMode()) sensor.startOutlineThread();
            ui->page_fullimg_view->resetImage();
            break;
        case profileMenu:
            sensor.stopAcquisition();
            setProfileMode(1);
            ui->page_outline_setting_2->loadSettings();
            ui->page_outline_setting_advanced_5->loadSettings();
            showRightPage(advancedProfilePage);
            showLeftPage(profileView);
            if (!batchMode()) sensor.startOutlineThread();
            ui->page_outline_view->clearOutLine();
            break;
        // The tilt and height menus leave acquisition as it is. They only turn the correction form
        // and chart to page 0 (tilt) or page 1 (height), and only tilt shows the current angle.
        case tiltMenu:
            showLeftPage(correctionChartView);
            showRightPage(correctionPage);
            ui->page_incline->setPage(0);
            ui->page_incline->showCurrentAngle();
            ui->page_left_inclinechart->loadCorrectionAreas(0);
            break;
        case heightMenu:
            showLeftPage(correctionChartView);
            showRightPage(correctionPage);
            ui->page_incline->setPage(1);
            ui->page_left_inclinechart->loadCorrectionAreas(1);
            break;
        // showLeftPage hides the right panel before the monitor and the IO status thread start.
        case ioMenu:
            sensor.stopAcquisition();
            showLeftPage(ioView);
            ui->page_io_listen->startMonitor();
            sensor.startIoStatusThread();
            break;
        default:
            break;
    }
}

// Every view but IO stops the IO monitor, so leaving IO through this method always ends it.
void RealTimeSettingDlg::showLeftPage(int index) {
    if (index == ioView) {
        // The IO monitor takes the whole width.
        ui->widget_content_right->hide();
    } else {
        ui->page_io_listen->stopMonitor();
        ui->widget_content_right->show();
    }
    ui->stackedWidget_left->setCurrentIndex(index);
}

void RealTimeSettingDlg::showRightPage(int index) {
    // The page is recorded before the switch, so showPreviousRightPage toggles between two pages.
    // Coming from profile page 2 to advanced page 5, back shows 2 and records 5, and a second back
    // shows 5 again.
    previousRightPage = ui->stackedWidget_right->currentIndex();
    // The mask page re-reads its ignore areas each time it is shown.
    if (index == maskPage) ui->page_camera_ignore_setting_3->refreshIgnoreAreas();
    showRightTitle(index);
    ui->stackedWidget_right->setCurrentIndex(index);
}

// The cases cover every right page 0 to 7, with four imaging pages sharing one title; only an
// index outside that range gets the general title.
void RealTimeSettingDlg::showRightTitle(int index) {
    switch (index) {
        case triggerPage:
            ui->label_right_title->setText(tr("触发设定"));
            break;
        case imagingPage:
        case maskPage:
        case laserPage:
        case cursorPage:
            ui->label_right_title->setText(tr("拍摄设定(高级)"));
            break;
        case profilePage:
            ui->label_right_title->setText(tr("轮廓设定"));
            break;
        case advancedProfilePage:
            ui->label_right_title->setText(tr("轮廓设定(高级)"));
            break;
        case correctionPage:
            ui->label_right_title->setText(tr("轮廓设定(补正)"));
            break;
        default:
            ui->label_right_title->setText(tr("高级设定"));
            break;
    }
}

void RealTimeSettingDlg::showPreviousRightPage() { showRightPage(previousRightPage); }

bool RealTimeSettingDlg::setProfileMode(int profile) {
    bool batchOn = false;
    if (client().batchOn(clientDirection::read, &batchOn) == 0 && !batchOn)
        client().measureSwitch(clientDirection::write, &profile);
    return true;
}

void RealTimeSettingDlg::slot_ShowOutLineSet() {
    showLeftPage(profileView);
    showRightPage(profilePage);
}

void RealTimeSettingDlg::slot_OnShowStackedWidget(int i) { showRightPage(i); }

// Each tick reads three registers and the last batch duration. changeEvent also calls it, so the
// texts change language without waiting for the timer.
void RealTimeSettingDlg::slot_OnTimmerTask() {
    LinelaserClient& sensor = client();
    ui->label_trigger_batch->setText(
        SettingsStatusTexts::batchMode(sensor.readRegister(clientRegisters::batchMode)));
    ui->label_trigger_method->setText(
        SettingsStatusTexts::triggerMode(sensor.readRegister(clientRegisters::triggerMode)));
    ui->label_sampling_period->setText(
        SettingsStatusTexts::samplingPeriod(sensor.readRegister(clientRegisters::samplingPeriod)));
    ui->label_dealtime->setText(SettingsStatusTexts::batchDuration(sensor.lastBatchDurationMs()));
}

void RealTimeSettingDlg::on_pushButton_cameratTiggerSet_clicked() { switchMenu(triggerMenu); }

void RealTimeSettingDlg::on_pushButton_cameratSet_clicked() { switchMenu(cameraMenu); }

void RealTimeSettingDlg::on_pushButton_outline_set_clicked() { switchMenu(profileMenu); }

void RealTimeSettingDlg::on_pushButton_io_set_clicked() { switchMenu(ioMenu); }

void RealTimeSettingDlg::on_stackedWidget_left_currentChanged(int index) { Q_UNUSED(index); }

// The same dialog instance is reused, and loadWindowSize ran only when it was built, so reopening
// it keeps the values it last showed.
void RealTimeSettingDlg::on_pushButton_supper_settings_clicked() {
    supperSettingsDialog.activateWindow();
    supperSettingsDialog.show();
}

void RealTimeSettingDlg::slot_recv_regkey(int reg, int val) {
    Q_UNUSED(reg);
    Q_UNUSED(val);
}

// The start button is usable exactly while the trigger page reports batch mode on.
void RealTimeSettingDlg::slot_trigger_batch(bool val) {
    ui->pushButton_content_right_2->setEnabled(val);
    // The index is set directly: the right panel and the IO monitor stay as they are.
    if (val) {
        ui->stackedWidget_left->setCurrentIndex(batchView);
        ui->page_batch_view->updateBatchLines();
    } else {
        ui->stackedWidget_left->setCurrentIndex(triggerView);
        ui->page_batch_view->resetHeightImage(false);
    }
    emit signal_trigger_batch_real(val);
}

// A batch (2) or any other value redraws nothing here, and a profile redraws only the trigger,
// profile or correction chart view in front.
void RealTimeSettingDlg::slot_recv_type_datas(int val) {
    const int view = ui->stackedWidget_left->currentIndex();
    if (val == 0) {
        if (view == triggerView) ui->page_trigger_view->updateOutLine();
        if (view == profileView) ui->page_outline_view->updateOutLine();
        if (view == correctionChartView) ui->page_left_inclinechart->updateOutLine();
    } else if (val == 1 && view == cameraView) {
        ui->page_fullimg_view->updateImage();
    }
}

void RealTimeSettingDlg::startBatch() {
    // The kit refuses outside batch mode; the button pauses all the same.
    client().startMeasure(0);
    ui->pushButton_content_right_2->setEnabled(false);
    // The trigger page clears its batch view before the new batch's data arrives.
    ui->page_camera_trigger_0->resetBatchView();
    // The button stays disabled a moment so that a double click starts one batch.
    QTimer::singleShot(pauseLengths::batchStartButton, this,
                       [this] { ui->pushButton_content_right_2->setEnabled(true); });
}

void RealTimeSettingDlg::saveAndClose() {
    // saved is set first, so the closeEvent that close() raises reports it.
    saved = true;
    // Before the save, so that the controller stores the correction switched on.
    leaveCorrectionPageOnExit();
    // Order matters: correction is switched back on, then the controller saves, then the dialog
    // closes.
    runCloseWorker(true);
    close();
}

void RealTimeSettingDlg::cancelAndClose() {
    saved = false;
    leaveCorrectionPageOnExit();
    runCloseWorker(false);
    close();
}

// The GUI thread is held for one settingsClose pause on cancel, and for two pauses plus the save
// otherwise.
void RealTimeSettingDlg::runCloseWorker(bool save) {
    client().stopAcquisition();
    statusText.clear();
    // The GUI thread waits at once: the join orders the worker's write of statusText before
    // the read below.
    const std::chrono::milliseconds closePause(pauseLengths::settingsClose);
    std::thread worker([this, save, closePause] {
        std::this_thread::sleep_for(closePause);
        if (!save) {
            statusText = closedWord;
            return;
        }
        // A result of 0 is success; any other result counts as a failed save.
        const int result = client().saveToController();
        std::this_thread::sleep_for(closePause);
        statusText = result != 0 ? saveFailedWord : closedWord;
    });
    worker.join();
    if (statusText == saveFailedWord)
        QMessageBox::question(this, tr("提示"), tr("保存参数失败!"), QMessageBox::Ok);
    // statusText is cleared again, so it is empty between calls.
    statusText.clear();
}

// Tilt correction is written on whichever correction page is showing, tilt or height.
void RealTimeSettingDlg::restoreTiltCorrection() {
    if (ui->stackedWidget_right->currentIndex() != correctionPage) return;
    std::uint32_t on = 1;
    client().accessRegister(clientDirection::write, clientRegisters::tiltCorrectionOn, &on);
}

// saveAndClose calls this method, and then close() reaches reportClosed, which calls it again and
// returns at the flag.
void RealTimeSettingDlg::leaveCorrectionPageOnExit() {
    if (correctionLeftOnExit) return;
    correctionLeftOnExit = true;
    restoreTiltCorrection();
}

void RealTimeSettingDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Enter:
        case Qt::Key_Return:
            ui->widget_right_bottom->update();
            return;
        case Qt::Key_Escape:
            // Escape takes close(), so it goes through closeEvent like the window's close button;
            // saved stays false unless a save ran.
            close();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

// The close is always accepted, so the dialog cannot refuse to end.
void RealTimeSettingDlg::closeEvent(QCloseEvent* event) {
    reportClosed();
    event->accept();
}

void RealTimeSettingDlg::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi puts back the form's own texts, so the right title and status line are
        // rebuilt afterwards.
        ui->retranslateUi(this);
        showRightTitle(ui->stackedWidget_right->currentIndex());
        slot_OnTimmerTask();
    }
    QDialog::changeEvent(event);
}

void RealTimeSettingDlg::done(int result) {
    reportClosed();
    QDialog::done(result);
}

// One ending can raise both closeEvent and done, and the flag keeps the signal to one emission.
void RealTimeSettingDlg::reportClosed() {
    if (closeReported) return;
    closeReported = true;
    leaveCorrectionPageOnExit();
    emit signal_changeProce(saved);
}
