/*
 * Reads the encoder time-out from the sensor through the LinelaserClient instance when the dialog
 * opens, and writes the spin box value back on save.
 */
#include "settings/encoder_supper_dialog.h"

#include "ui_encoder_supper_dialog.h"

#include "app/client/client_direction.h"
#include "app/client/linelaser_client.h"
#include "app/notice_box.h"

EncoderSupperDialog::EncoderSupperDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::EncoderSupperDialog) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("编码器高级设置"));
    int timeoutMs = 0;
    // A return of 0 means success; otherwise the spin box keeps its form default and a notice is
    // shown.
    if (LinelaserClient::instance().encoderTimeout(clientDirection::read, &timeoutMs) == 0)
        ui->spinBox_encoder_timeout->setValue(timeoutMs);
    else
        showNotice(this, tr("通信失败!"));
}

EncoderSupperDialog::~EncoderSupperDialog() = default;

void EncoderSupperDialog::on_pushButton_save_clicked() {
    int timeoutMs = ui->spinBox_encoder_timeout->value();
    // The dialog closes only after a successful write; a failure leaves it open to try again.
    if (LinelaserClient::instance().encoderTimeout(clientDirection::write, &timeoutMs) == 0)
        accept();
    else
        showNotice(this, tr("通信失败!"));
}
