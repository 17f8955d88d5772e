/*
 * Main window that wires the client singleton's signals to its slots, polls the client on a
 * repeating timer for the status bar and encoder warnings, and places the profile and height views
 * side by side in the MDI area. Status labels written through setStatusText keep their
 * untranslated source and argument in statusTexts, so retranslate can replay them in a new
 * language. Each status label also keeps the form's width from the constructor as its minimum. The
 * real-time settings dialog runs modally with the height view paused, and its closing signal
 * switches acquisition back to profiles.
 */
#include "app/shell/qt_line_laser_client.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QTimer>
#include <algorithm>

#include "app/client/client_direction.h"
#include "app/client/client_registers.h"
#include "app/client/linelaser_client.h"
#include "app/dialogs/conn_edit_dialog.h"
#include "app/form_retranslation.h"
#include "app/log_helper.h"
#include "app/notice_box.h"
#include "app/pause_lengths.h"
#include "app/qt_dialog.h"
#include "app/settings_keys.h"
#include "app/version_dialog.h"
#include "settings/real_time_setting_dlg.h"
#include "ui_qt_line_laser_client.h"
#include "views/3d/v3d_dialog.h"
#include "views/3d/vtk_dialog.h"
#include "views/height/height_view.h"
#include "views/profile/outline_chart_widget.h"

namespace {

// Ticks left until the next encoder warning may show a box; falls by one every tick.
int encoderWarningCounter = 0;
// The 3D profile dialog's sub-window.
QMdiSubWindow* v3dSubWindow = nullptr;

// Code from takeWarning that slot_OnTimmerTask answers with the throttled encoder-speed box.
constexpr int encoderTooFastWarning = 6001;

// retranslate sets the title again after the form's texts are rewritten.
QString windowTitleText() {
    return QStringLiteral("Corvane_%1").arg(QStringLiteral(CORVANE_APP_VERSION));
}

// The text must be a string literal, since it goes through QStringLiteral; file, function and line
// are those of the call site.
#define LOG_INFO(text) \
    LogHelper::logMessage(CLOG_LEVEL::RINFO, __FILE__, __func__, __LINE__, QStringLiteral(text))

}  // namespace

QtLineLaserClient::QtLineLaserClient(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui_QtLineLaserClientClass>()), connectDialog(this) {
    ui->setupUi(this);
    // Must run before initUiState, whose showStatus call reaches fitStatusLabel;
    // statusFormWidths.at throws for a label not recorded here, so only status-bar labels may pass
    // through showStatus.
    for (QLabel* label : ui->widget_status_bar->findChildren<QLabel*>())
        statusFormWidths[label] = label->minimumWidth();
    initConfig();
    initUiState();
    connectSignals();
    // Parented to the window; it fires every mainWindowStatusPoll and polls the client while
    // connected.
    statusTimer = new QTimer(this);
    connect(statusTimer, &QTimer::timeout, this, &QtLineLaserClient::slot_OnTimmerTask);
    statusTimer->setSingleShot(false);
    statusTimer->start(pauseLengths::mainWindowStatusPoll);
    setWindowTitle(windowTitleText());
    setWindowIcon(QIcon(QStringLiteral(":/res/logo.png")));
    ui->pushButton_view_3d->hide();
}

QtLineLaserClient::~QtLineLaserClient() {
    if (statusTimer->isActive()) statusTimer->stop();
    delete statusTimer;
    settingDialog = nullptr;
}

void QtLineLaserClient::initConfig() {
    LOG_INFO("initConfig::");
    LogHelper::initLog({true, CLOG_LEVEL::DEBUG});
}

void QtLineLaserClient::initUiState() {
    ui->pushButton_view_math->hide();
    ui->menu_2->menuAction()->setVisible(false);
    ui->menu_3->menuAction()->setVisible(false);
    ui->menu_4->menuAction()->setVisible(false);
    ui->horizontalWidget_btm->hide();
    ui->pushButton_end->setEnabled(false);
    ui->pushButton_start->setEnabled(true);
    // Index 1 selects English; any other stored index selects Chinese, and either path writes its
    // index back through changeLanguage.
    if (readLanguageIndex() == 1) {
        slot_ChangeEnglish();
    } else {
        slot_ChangeChinese();
    }
    // Deferred to the event loop, so the MDI area's width is read after construction rather than
    // during it.
    QTimer::singleShot(pauseLengths::defaultViewsDelay, this, &QtLineLaserClient::openDefaultViews);
    // With the auto-connected slot this writes the same index back; an out-of-range stored value
    // leaves the combo at -1, which that slot ignores.
    ui->comboBox_selectno->setCurrentIndex(readSelectedProgram());
    QString version;
    LinelaserClient::instance().sdkVersion(&version);
    // Written with showStatus rather than setStatusText; retranslate protects it through
    // retranslateKeeping instead.
    showStatus(ui->label_sb_sdkversion, QStringLiteral("SDK:%1").arg(version));
}

void QtLineLaserClient::connectSignals() {
    connect(ui->actionchinese, &QAction::triggered, this, &QtLineLaserClient::slot_ChangeChinese);
    connect(ui->actionenglish, &QAction::triggered, this, &QtLineLaserClient::slot_ChangeEnglish);
    connect(ui->actiontcpset, &QAction::triggered, this, &QtLineLaserClient::slot_actiontcpset);
    LinelaserClient* client = &LinelaserClient::instance();
    connect(client, &LinelaserClient::signal_sendCmdError, this,
            &QtLineLaserClient::slot_sendCmdError);
    connect(client, &LinelaserClient::signal_recvSizeEnd, this,
            &QtLineLaserClient::slot_recvSizeEnd);
    connect(client, &LinelaserClient::signal_sendclose, this,
            &QtLineLaserClient::slot_tcpdisconnected);
    connect(client, &LinelaserClient::signal_laser_conn, this, &QtLineLaserClient::slot_laser_conn);
    connect(client, &LinelaserClient::signal_recv_type_datas, this,
            &QtLineLaserClient::slot_recv_type_datas);
    connect(client, &LinelaserClient::signal_laser_batch_state, this,
            &QtLineLaserClient::slot_laser_batch_state);
}

// Callers mark their texts with QT_TR_NOOP, so they are extracted for translation but translated
// only here, in this class's context.
void QtLineLaserClient::notice(const char* text) { showNotice(this, tr(text)); }

// Only the checked menu action and the stored index follow the choice here; the rewriting of texts
// arrives later through changeEvent.
void QtLineLaserClient::changeLanguage(const char* logLine, InterfaceLanguage::Language chosen) {
    LogHelper::logMessage(CLOG_LEVEL::RINFO, __FILE__, __func__, __LINE__,
                          QString::fromLatin1(logLine));
    language.apply(chosen);
    ui->actionchinese->setChecked(chosen == InterfaceLanguage::chinese);
    ui->actionenglish->setChecked(chosen == InterfaceLanguage::english);
    writeLanguageIndex(chosen);
}

void QtLineLaserClient::slot_ChangeChinese() {
    changeLanguage("ChangeChinese", InterfaceLanguage::chinese);
}

void QtLineLaserClient::slot_ChangeEnglish() {
    changeLanguage("ChangeEnglish", InterfaceLanguage::english);
}

void QtLineLaserClient::changeEvent(QEvent* event) {
    // A LanguageChange event arrives when the application's translators change; the base class
    // still gets the event afterwards.
    if (event->type() == QEvent::LanguageChange) retranslate();
    QMainWindow::changeEvent(event);
}

void QtLineLaserClient::retranslate() {
    // These four labels hold values read from the sensor or the SDK, which retranslateUi would
    // otherwise overwrite with the form's placeholders.
    retranslateKeeping(
        [this] { ui->retranslateUi(this); },
        {ui->label_sb_lmodel, ui->label_sb_sn, ui->label_sb_fpga_version, ui->label_sb_sdkversion});
    // Replays every text written through setStatusText in the new language, then refits all
    // recorded labels, whose hints change with the text.
    for (const auto& [label, text] : statusTexts) setStatusText(label, text.source, text.argument);
    for (const auto& [label, width] : statusFormWidths) fitStatusLabel(label);
    setWindowTitle(windowTitleText());
}

// The default argument is a null QString, so no %1 is substituted. For example, "frame:%1" with
// "42" shows "frame:42", while the disconnected text is shown as translated.
void QtLineLaserClient::setStatusText(QLabel* label, const char* source, const QString& argument) {
    statusTexts[label] = {source, argument};
    // The context must be the class name, since QT_TR_NOOP inside this class files its sources
    // under it.
    const QString text = QCoreApplication::translate("QtLineLaserClient", source);
    showStatus(label, argument.isNull() ? text : text.arg(argument));
}

void QtLineLaserClient::showStatus(QLabel* label, const QString& text) {
    label->setText(text);
    fitStatusLabel(label);
}

void QtLineLaserClient::fitStatusLabel(QLabel* label) {
    // Form width 80 with a hint of 120 gives 120; a hint of 50 gives 80. A label thus shrinks back
    // to the form width when a shorter text replaces a longer one.
    label->setMinimumWidth(std::max(statusFormWidths.at(label), label->sizeHint().width()));
}

void QtLineLaserClient::slot_OnTimmerTask() {
    LinelaserClient& client = LinelaserClient::instance();
    // While disconnected the tick returns before the decrement, so the encoder throttle pauses
    // too.
    if (!client.isConnected()) return;
    // In batch mode both labels show batch counts; otherwise only the row label shows the frame
    // count, and label_sb_frame keeps its last text.
    if (client.readRegister(clientRegisters::batchMode) == 1) {
        const BatchCounts counts = client.batchCounts();
        setStatusText(ui->label_sb_frame, QT_TR_NOOP("批处理累计次数:%1"),
                      QString::number(counts.lastFrameNumber));
        setStatusText(ui->label_sb_row, QT_TR_NOOP("当前批处理行数:%1"),
                      QString::number(counts.storedRows));
    } else {
        setStatusText(ui->label_sb_row, QT_TR_NOOP("frame:%1"),
                      QString::number(static_cast<unsigned>(client.framesReceived())));
    }
    if (client.takeWarning() == encoderTooFastWarning) {
        // Throttles the box to one per ten ticks while warnings keep coming. A warning at counter
        // 0 sets it to 10 and shows the box; the counter then falls to 9, and ticks at 9 down to 1
        // show nothing. It reaches 0 after ten ticks, and the next warning shows the box again.
        if (encoderWarningCounter < 1) encoderWarningCounter = 10;
        if (encoderWarningCounter == 10) {
            // While the settings dialog is open the box is parented to it, so it appears above
            // that modal dialog.
            QWidget* parent = settingDialog ? static_cast<QWidget*>(settingDialog) : this;
            QMessageBox::warning(parent, tr("警告"), tr("编码器速度过快"), QMessageBox::Ok,
                                 QMessageBox::NoButton);
        }
    }
    // The counter falls on every connected tick, warning or not, so it goes negative when idle;
    // the < 1 test covers any negative value.
    --encoderWarningCounter;
}

void QtLineLaserClient::slot_actiontcpset() {
    // The dialog is modal, so the status is read only after it closes. The address is cut to 16
    // characters, and a lost link resets the three sensor labels to "-".
    connectDialog.exec();
    LinelaserClient& client = LinelaserClient::instance();
    if (client.isConnected()) {
        setStatusText(ui->label_sb_connstr, QT_TR_NOOP("已连接 %1"), client.addressText().left(16));
    } else {
        showStatus(ui->label_sb_lmodel, QStringLiteral("-"));
        showStatus(ui->label_sb_sn, QStringLiteral("-"));
        showStatus(ui->label_sb_fpga_version, QStringLiteral("-"));
        setStatusText(ui->label_sb_connstr, QT_TR_NOOP("未连接..."));
    }
}

void QtLineLaserClient::on_actionconnedit_triggered() {
    if (!LinelaserClient::instance().isConnected()) {
        notice(QT_TR_NOOP("请先连接控制器!"));
        return;
    }
    ConnEditDialog dialog(this);
    dialog.exec();
}

void QtLineLaserClient::on_pushButton_start_clicked() {
    LinelaserClient& client = LinelaserClient::instance();
    if (!client.isConnected()) {
        notice(QT_TR_NOOP("请先连接控制器!"));
        return;
    }
    // The buttons are not switched here; they follow the client's later batch-state signals.
    client.startMeasure(0);
}

// The only path that passes true and sends a stop to the sensor.
void QtLineLaserClient::on_pushButton_end_clicked() { setMeasureIdle(true); }

void QtLineLaserClient::on_pushButton_nowset_clicked() {
    LinelaserClient& client = LinelaserClient::instance();
    if (!client.isConnected()) {
        notice(QT_TR_NOOP("未连接控制器!"));
        return;
    }
    // A non-null pointer means a dialog is still open inside exec's nested loop; a second one is
    // refused.
    if (settingDialog != nullptr) return;
    if (profileView != nullptr) profileView->clearOutLine();
    settingDialog = new RealTimeSettingDlg(this);
    RealTimeSettingDlg* dialog = settingDialog;
    // With the dialog as receiver, this connection ends when the dialog is destroyed.
    connect(&client, &LinelaserClient::signal_recv_type_datas, dialog,
            &RealTimeSettingDlg::slot_recv_type_datas);
    connect(dialog, &RealTimeSettingDlg::signal_trigger_batch_real, this,
            &QtLineLaserClient::slot_trigger_batch);
    connect(dialog, &RealTimeSettingDlg::signal_changeProce, this,
            &QtLineLaserClient::onSettingDialogClosed);
    // The height view is paused for the modal run and reactivated once exec returns.
    if (heightView != nullptr) heightView->setActive(false);
    dialog->exec();
    if (heightView != nullptr) heightView->setActive(true);
}

void QtLineLaserClient::onSettingDialogClosed() {
    // Closing already, though deleted only later: no longer the open dialog.
    settingDialog.clear();
    if (heightView != nullptr) heightView->updateBatchLines();
    LinelaserClient& client = LinelaserClient::instance();
    // Acquisition is stopped before the mode write and resumed after it.
    client.stopAcquisition();
    // Back to profiles; refused, and not needed, in batch mode.
    int profileMode = 1;
    client.measureSwitch(clientDirection::write, &profileMode);
    client.resumeAcquisition();
}

void QtLineLaserClient::on_pushButton_view_outline_clicked() { showOutlineWindow(); }

void QtLineLaserClient::on_pushButton_view_height_clicked() { showHeightWindow(); }

// The button is hidden in the constructor.
void QtLineLaserClient::on_pushButton_view_3d_clicked() {}

// The button is hidden in initUiState.
void QtLineLaserClient::on_pushButton_view_math_clicked() {
    VtkDialog dialog(this);
    dialog.exec();
}

void QtLineLaserClient::on_comboBox_selectno_currentIndexChanged(int index) {
    // A stored program of 8 or more leaves the combo without an item: keep it stored.
    if (index < 0) return;
    writeSelectedProgram(index);
}

void QtLineLaserClient::slot_sendCmdError(QByteArray onedata) {
    // The raw command bytes are decoded as UTF-8 into the message; Ok is the only button.
    QMessageBox::question(this, tr("提示"), tr("发送命令失败! %1").arg(QString::fromUtf8(onedata)),
                          QMessageBox::Ok, QMessageBox::Ok);
}

// Both this slot and slot_laser_batch_state call setMeasureIdle(false), which enables Start
// without sending a stop to the sensor.
void QtLineLaserClient::slot_recvSizeEnd(bool isebg) {
    if (isebg) {
        setMeasureBusy();
    } else {
        setMeasureIdle(false);
    }
}

void QtLineLaserClient::on_actionaboutqt_triggered() {
    qt_dialog dialog(this);
    dialog.exec();
}

void QtLineLaserClient::on_actionaboutkv_triggered() {
    version_dialog dialog(this);
    dialog.exec();
}

void QtLineLaserClient::on_action_close_triggered() { close(); }

void QtLineLaserClient::slot_laser_conn() {
    LinelaserClient& client = LinelaserClient::instance();
    QString firmware;
    // Firmware, serial and model are read in that order. The first failure shows a notice and
    // returns, leaving the later labels unchanged and the views unrefreshed.
    if (client.firmwareVersion(&firmware) != 0) {
        notice(QT_TR_NOOP("获取版本号失败!"));
        return;
    }
    showStatus(ui->label_sb_fpga_version, firmware);
    QString first;
    QString second;
    if (client.serialNumber(&first, &second) != 0) {
        notice(QT_TR_NOOP("获取版本号失败!"));
        return;
    }
    // The two serial parts are joined with a dot, e.g. "A12" and "0034" give "A12.0034".
    showStatus(ui->label_sb_sn, QStringLiteral("%1.%2").arg(first, second));
    QString model;
    if (client.headModel(&model) != 0) {
        notice(QT_TR_NOOP("获取版本号失败!"));
        return;
    }
    showStatus(ui->label_sb_lmodel, model);
    // A newly connected sensor may differ, so the height view rebuilds its x axis and batch lines.
    if (heightView != nullptr) {
        heightView->updateProfileX();
        heightView->updateBatchLines();
    }
    if (profileView != nullptr) profileView->clearOutLine();
}

void QtLineLaserClient::slot_tcpdisconnected() {
    // No notice is shown and the window stays open while the connect dialog is on screen.
    if (connectDialog.isVisible()) return;
    notice(QT_TR_NOOP("断开控制器连接!"));
    if (settingDialog != nullptr) settingDialog->close();
    close();
}

void QtLineLaserClient::slot_trigger_batch(bool val) {
    if (val && heightView != nullptr) heightView->updateBatchLines();
}

void QtLineLaserClient::slot_recv_type_datas(int val) {
    // Type 0 refreshes the profile chart only while no settings dialog is open; that dialog
    // receives the same signal through the connection made in on_pushButton_nowset_clicked.
    if (val == 0 && settingDialog == nullptr && profileView != nullptr) {
        profileView->updateOutLine();
    }
}

void QtLineLaserClient::slot_laser_batch_state(int val) {
    // 1 means busy; any other value means idle.
    if (val == 1) {
        setMeasureBusy();
    } else {
        setMeasureIdle(false);
    }
}

void QtLineLaserClient::setMeasureIdle(bool stop) {
    ui->pushButton_start->setEnabled(true);
    ui->pushButton_end->setEnabled(false);
    if (stop) LinelaserClient::instance().stopMeasure();
}

void QtLineLaserClient::setMeasureBusy() {
    ui->pushButton_start->setEnabled(false);
    ui->pushButton_end->setEnabled(true);
}

void QtLineLaserClient::showOutlineWindow() {
    QMdiSubWindow* window = mdiManage.profileWindow;
    // The first call creates the view and its sub-window. Later calls reuse the bound window; if
    // signal_close has unbound it while the view lives on, the window is null and nothing is
    // arranged.
    if (profileView == nullptr) {
        profileView = new OutlineChartWidget(this);
        connect(profileView, &OutlineChartWidget::signal_close, this,
                [this] { mdiManage.bindProfileWindow(nullptr); });
        window = ui->mdiArea->addSubWindow(profileView);
        profileView->show();
        profileView->setWindowTitle(QStringLiteral("101"));
        window->setWindowIcon(QIcon(QStringLiteral(":/res/res/img2/icon-lunkuotu.png")));
        mdiManage.bindProfileWindow(window);
    }
    if (window == nullptr) return;
    restoreBeforeArranging(window);
    // With an area 1000 pixels wide, half is 500: this window takes x 0 to 497, and the height
    // window takes x 500 to 997.
    const int half = ui->mdiArea->width() / 2;
    window->move(0, 0);
    window->resize(half - 2, ui->mdiArea->height());
}

void QtLineLaserClient::showHeightWindow() {
    QMdiSubWindow* window = mdiManage.heightWindow;
    if (heightView == nullptr) {
        heightView = new HeightView(this);
        connect(heightView, &HeightView::signal_close, this,
                [this] { mdiManage.bindHeightWindow(nullptr); });
        window = ui->mdiArea->addSubWindow(heightView);
        heightView->show();
        heightView->setWindowTitle(QStringLiteral("200"));
        // Draws the current batch lines at once rather than waiting for the next batch signal.
        heightView->updateBatchLines();
        window->setWindowIcon(QIcon(QStringLiteral(":/res/res/img2/icon-gaodutu.png")));
        mdiManage.bindHeightWindow(window);
    }
    if (window == nullptr) return;
    restoreBeforeArranging(window);
    const int half = ui->mdiArea->width() / 2;
    window->move(half, 0);
    window->resize(half - 2, ui->mdiArea->height());
}

void QtLineLaserClient::restoreBeforeArranging(QMdiSubWindow* window) {
    // A maximised sub-window covers the area whatever its place; moved and resized it would
    // stay maximised, without its title bar.
    for (QMdiSubWindow* other : ui->mdiArea->subWindowList()) {
        if (other->isMaximized()) other->showNormal();
    }
    // Only the target is restored from minimised; the other sub-windows keep their state.
    if (window->isMinimized()) window->showNormal();
}

void QtLineLaserClient::openDefaultViews() {
    showOutlineWindow();
    showHeightWindow();
    LinelaserClient& client = LinelaserClient::instance();
    // Read afresh from the sensor, which also brings the register image that the restart goes
    // by up to date; without a sensor the read fails and nothing starts.
    bool batch = true;
    if (client.batchOn(clientDirection::read, &batch) != 0) return;
    // Acquisition resumes whatever batch value was read.
    client.resumeAcquisition();
}

void QtLineLaserClient::show3dWindow() {
    // The 2.0 request is a minimum; the driver may create a higher version, and the view opens
    // only when the major version is above 2.
    QSurfaceFormat format;
    format.setVersion(2, 0);
    // A local probe context, destroyed when the function returns.
    QOpenGLContext context;
    context.setFormat(format);
    if (!context.create()) {
        LogHelper::logPrintf(CLOG_LEVEL::RWARNING, __FILE__, __FUNCTION__, __LINE__,
                             "OpenGL context creation failed. No OpenGL support.");
        return;
    }
    LogHelper::logPrintf(CLOG_LEVEL::DEBUG, __FILE__, __FUNCTION__, __LINE__,
                         "OpenGL context created. OpenGL version: %d",
                         context.format().majorVersion());
    if (context.format().majorVersion() <= 2) return;
    // The dialog and its sub-window are created once and kept in v3dDialog and the file-level
    // v3dSubWindow.
    if (v3dDialog == nullptr) {
        v3dDialog = new V3DDialog(this);
        v3dSubWindow = ui->mdiArea->addSubWindow(v3dDialog);
        v3dDialog->show();
    }
    const int half = ui->mdiArea->width() / 2;
    // With an area 1000 pixels wide, the window goes to x 498, 498 wide and 2 pixels short of the
    // area's height.
    v3dSubWindow->move(half - 2, 0);
    v3dSubWindow->resize(half - 2, ui->mdiArea->height() - 2);
}
