/*
 * Repaints the IO page from the line-laser client's IO record on every tick of a 50 ms timer. The
 * timer runs only between startMonitor and stopMonitor. Each tick fetches the record through
 * copyIoStatus, then showStatus writes the two counters and recolours the five visible indicators.
 * The copy button puts the encoder text on the clipboard. The hidden reset button writes zero to
 * the IO-counters reset register.
 */
#include "settings/io_listen_form.h"

#include "ui_io_listen_form.h"

#include <QRegularExpression>
#include <array>
#include <cstdint>
#include <utility>

#include "app/client/client_direction.h"
#include "app/client/client_registers.h"
#include "app/client/io_status.h"
#include "app/client/linelaser_client.h"
#include "app/clipboard_text.h"

const QString IOListenForm::activeStyle =
    QStringLiteral("background-color: green;color: white;border:0px");
const QString IOListenForm::inactiveStyle =
    QStringLiteral("background-color: red;color: white;border:0px");

namespace {

// The sensor's counters are unsigned; the record keeps their bits in ints.
QString unsignedText(int value) { return QString::number(static_cast<std::uint32_t>(value)); }

}  // namespace

IOListenForm::IOListenForm(QWidget* parent) : QWidget(parent), ui(new Ui::IOListenForm) {
    ui->setupUi(this);
    // The pattern matches the start and stop indicators and every pin indicator with a single
    // digit. All of them start red until the first tick paints real values.
    for (QPushButton* indicator : findChildren<QPushButton*>(
             QRegularExpression(QStringLiteral("^pushButton_(m_start|m_stop|pin\\d)$"))))
        indicator->setStyleSheet(inactiveStyle);
    // Inputs 4 to 9 have no source of data; their indicators stay in the form, hidden.
    for (QPushButton* unfed : {ui->pushButton_pin4, ui->pushButton_pin5, ui->pushButton_pin6,
                               ui->pushButton_pin7, ui->pushButton_pin8, ui->pushButton_pin9})
        unfed->hide();
    ui->pushButton_resetall->hide();
    // The timer is only set up here, and nothing is shown until startMonitor starts it.
    timer.setInterval(refreshIntervalMs);
    connect(&timer, &QTimer::timeout, this, &IOListenForm::slot_OnTimmerTask);
}

IOListenForm::~IOListenForm() = default;

void IOListenForm::startMonitor() { timer.start(); }

void IOListenForm::stopMonitor() { timer.stop(); }

void IOListenForm::slot_OnTimmerTask() { showStatus(LinelaserClient::instance().copyIoStatus()); }

void IOListenForm::showStatus(const IoStatus& status) {
    // Casting to unsigned shows a counter past the int range as a large positive number: -1 is
    // shown as 4294967295.
    ui->lineEdit_encoder_val->setText(unsignedText(status.encoderValue));
    ui->lineEdit_batch_nums->setText(unsignedText(status.batchCount));
    const std::array<std::pair<QPushButton*, std::uint8_t>, 5> indicators = {{
        {ui->pushButton_m_start, status.measureStart},
        {ui->pushButton_m_stop, status.measureStop},
        {ui->pushButton_pin1, status.pins[0]},
        {ui->pushButton_pin2, status.pins[1]},
        {ui->pushButton_pin3, status.pins[2]},
    }};
    for (const auto& [indicator, flag] : indicators)
        indicator->setStyleSheet(flag == 1 ? activeStyle : inactiveStyle);
}

void IOListenForm::on_pushButton_encoder_copy_clicked() {
    // Copies what the line edit shows, encoded with the local 8-bit codec, rather than reading the
    // record again.
    copyTextToClipboard(ui->lineEdit_encoder_val->text().toLocal8Bit().toStdString());
}

void IOListenForm::on_pushButton_resetall_clicked() {
    std::uint32_t zero = 0;
    // The button is hidden; nothing reports the outcome.
    LinelaserClient::instance().accessRegister(clientDirection::write,
                                               clientRegisters::ioCountersReset, &zero);
}

void IOListenForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
