/*
 * Lets the user connect to the sensor at an address and port kept in settings.ini, or disconnect
 * from it. A click on "连接" saves the table's two texts, shows the wait dialog and starts a
 * ConnectAttempt. The repeating timer, started in the constructor, calls take() on every tick.
 * Once an outcome arrives, it removes the wait dialog and either closes the dialog with the
 * buttons set to connected or shows the matching notice. setButtonState and setButtons keep the
 * buttons and the table in step with the connection.
 */
#include "app/dialogs/connect_set_dialog.h"

#include "ui_connect_set_dialog.h"

#include <QHeaderView>
#include <QTableWidgetItem>

#include "app/ini_settings.h"
#include "app/notice_box.h"
#include "app/pause_lengths.h"
#include "app/settings_keys.h"
#include "app/wait_loading_dialog.h"

namespace {

// Columns of the single table row; they also index the texts read from settings.
constexpr int addressColumn = 0;
constexpr int portColumn = 1;

}  // namespace

ConnectSetDialog::ConnectSetDialog(QWidget* parent, LinelaserClient& client)
    : QDialog(parent),
      ui(new Ui::ConnectSetDialog),
      client(client),
      attempt(client),
      timer(new QTimer(this)) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    timer->setObjectName(QStringLiteral("outcomeTimer"));
    connect(timer, &QTimer::timeout, this, &ConnectSetDialog::slot_OnTimmerTask);
    timer->setSingleShot(false);
    setButtonState(false);
    setUpAddressTable();
    // The timer runs for the dialog's whole life; while no attempt runs, take() returns
    // statePending and the tick returns at once.
    timer->start(pauseLengths::connectOutcomePoll);
}

ConnectSetDialog::~ConnectSetDialog() = default;

void ConnectSetDialog::setUpAddressTable() {
    QTableWidget* table = ui->tableWidget_tcpconn;
    table->setRowCount(1);
    table->setColumnCount(2);
    setHeaderTexts();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setHighlightSections(false);
    table->verticalHeader()->setHidden(true);

    IniSettings* settings = appSettings();
    // Ordered as addressColumn then portColumn, since the loop below indexes this array by column.
    const QString texts[] = {settings->getString(settings_keys::sensorAddress),
                             settings->getString(settings_keys::sensorPort)};
    for (int column : {addressColumn, portColumn}) {
        auto* item = new QTableWidgetItem(texts[column]);
        item->setTextAlignment(Qt::AlignCenter);
        table->setItem(0, column, item);
    }
}

void ConnectSetDialog::setHeaderTexts() {
    // These labels are set from code, so retranslateUi does not restore them; changeEvent calls
    // this again after it.
    ui->tableWidget_tcpconn->setHorizontalHeaderLabels({tr("IP"), tr("端口")});
}

// The main window builds this dialog before it installs a translation.
void ConnectSetDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        setHeaderTexts();
    }
    QDialog::changeEvent(event);
}

void ConnectSetDialog::setButtons(bool connected) {
    ui->pushButton_open->setEnabled(!connected);
    ui->pushButton_open->setCursor(connected ? Qt::ForbiddenCursor : Qt::PointingHandCursor);
    ui->pushButton_disconn->setEnabled(connected);
    ui->pushButton_disconn->setCursor(connected ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
}

void ConnectSetDialog::setButtonState(bool connected) {
    setButtons(connected);
    ui->tableWidget_tcpconn->setEnabled(!connected);
}

void ConnectSetDialog::on_pushButton_open_clicked() {
    // One attempt at a time: its outcome comes with the next tick after it ends.
    if (attempt.running()) return;
    // When already connected, only the buttons are updated and no attempt is started.
    if (client.isConnected()) {
        setButtons(true);
        return;
    }
    const QString ip = ui->tableWidget_tcpconn->item(0, addressColumn)->text();
    const QString port = ui->tableWidget_tcpconn->item(0, portColumn)->text();
    // Saved before the attempt, so that a failed one still remembers what was typed.
    appSettings()->setValue(settings_keys::sensorAddress, ip);
    appSettings()->setValue(settings_keys::sensorPort, port);

    waitDialog = std::make_unique<WaitLoadingDialog>();
    waitDialog->centreOn(this);
    waitDialog->show();
    // Its result is ignored: running() was checked above, so start cannot refuse.
    attempt.start(ip, port);
}

void ConnectSetDialog::on_pushButton_disconn_clicked() {
    if (client.isConnected()) client.disconnectSensor();
    setButtonState(false);
}

void ConnectSetDialog::slot_OnTimmerTask() {
    const ConnectState state = attempt.take();
    if (state == statePending) return;
    // The wait dialog goes away for every outcome other than statePending.
    if (waitDialog) {
        waitDialog->stopWaiting();
        waitDialog.reset();
    }
    if (state == stateConnected) {
        // The dialog closes, and its buttons and table are left in the connected state for its
        // next showing.
        close();
        setButtonState(true);
        return;
    }
    showFailure(state);
    setButtonState(false);
}

void ConnectSetDialog::showFailure(ConnectState state) {
    switch (state) {
        case stateFirmwareTooOld:
            showNotice(this, tr("下位机版本异常，请升级!"));
            break;
        case stateFirmwareIncompatible:
            showNotice(this, tr("下位机版本不兼容，请联系客服!"));
            break;
        case stateVersionTimeout:
            showNotice(this, tr("读取版本号超时，请重新连接!"));
            break;
        // stateFailed and any other value give the general failure text.
        default:
            showNotice(this, tr("连接失败!"));
            break;
    }
}
