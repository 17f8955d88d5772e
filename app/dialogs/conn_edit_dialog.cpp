#include "app/dialogs/conn_edit_dialog.h"

#include "ui_conn_edit_dialog.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "app/dialogs/network_address_fields.h"
#include "app/notice_box.h"
#include "app/settings_keys.h"

namespace {

const char* const octetsPattern =
    R"(((2[0-4]\d|25[0-5]|[01]?\d\d?)\.){3}(2[0-4]\d|25[0-5]|[01]?\d\d?))";
const char* const addressMask = "000.000.000.000";
const char* const factoryMask = "255.255.255.0";
const char* const factoryGateway = "192.168.0.1";

// Whether the field's validator accepts its text as a whole. The line edit's own
// hasAcceptableInput() validates the text shown, where the input mask puts blanks for the
// digits not typed, which the pattern never accepts.
bool holdsCompleteAddress(const QLineEdit* field) {
    QString text = field->text();
    int position = 0;
    return field->validator()->validate(text, position) == QValidator::Acceptable;
}

}  // namespace

ConnEditDialog::ConnEditDialog(QWidget* parent, LinelaserClient& client)
    : QDialog(parent), ui(new Ui::ConnEditDialog), client(client) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("修改IP"));

    auto* validator =
        new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(octetsPattern)), this);
    for (QLineEdit* field : {ui->lineEdit_ip, ui->lineEdit_mask, ui->lineEdit_gateway}) {
        field->setValidator(validator);
        field->setInputMask(QString::fromLatin1(addressMask));
    }
    ui->lineEdit_ip->setText(QString::fromLatin1(settings_keys::sensorAddress.defaultValue));
    ui->lineEdit_mask->setText(QString::fromLatin1(factoryMask));
    ui->lineEdit_gateway->setText(QString::fromLatin1(factoryGateway));
    on_pushButton_refresh_clicked();
}

ConnEditDialog::~ConnEditDialog() = default;

void ConnEditDialog::on_pushButton_refresh_clicked() {
    NetworkTexts texts = {ui->lineEdit_ip->text(), ui->lineEdit_mask->text(),
                          ui->lineEdit_gateway->text()};
    const bool allRead = readNetworkTexts(client, texts);
    ui->lineEdit_ip->setText(texts[0]);
    ui->lineEdit_mask->setText(texts[1]);
    ui->lineEdit_gateway->setText(texts[2]);
    if (!allRead) showNotice(this, tr("读取失败!"));
}

void ConnEditDialog::on_pushButton_edit_clicked() {
    const QLineEdit* fields[] = {ui->lineEdit_ip, ui->lineEdit_mask, ui->lineEdit_gateway};
    // A half-typed address would be written with zeros for its missing numbers, and after the
    // restart the sensor could sit on an address nobody reaches.
    const bool complete = std::all_of(std::begin(fields), std::end(fields), holdsCompleteAddress);
    if (!complete ||
        !writeNetworkTexts(client, {fields[0]->text(), fields[1]->text(), fields[2]->text()})) {
        showNotice(this, tr("修改失败!"));
        return;
    }
    client.rebootController();
    showNotice(this, tr("修改成功，关闭软件后设置好ip重新连接!"));
}

void ConnEditDialog::slot_OnTimmerTask() {}
