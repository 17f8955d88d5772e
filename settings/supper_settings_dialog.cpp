/*
 * Backs the raw register dialog. Each action moves one 32-bit word to or from the shared client
 * and shows the result code in the message line through showOutcome. The window size box mirrors
 * register 303: loadWindowSize selects the code read when the dialog is built, and every later
 * change of the box writes the new position back through the change slot.
 */
#include "settings/supper_settings_dialog.h"

#include "ui_supper_settings_dialog.h"

#include <QSignalBlocker>
#include <cstdint>

#include "app/client/client_direction.h"
#include "app/client/client_registers.h"
#include "app/client/linelaser_client.h"
#include "app/form_retranslation.h"
#include "settings/settings_client.h"

namespace {

using clientDirection::read;
using clientDirection::write;

using settingsClient::client;

}  // namespace

SupperSettingsDialog::SupperSettingsDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::SupperSettingsDialog) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    loadWindowSize();
}

SupperSettingsDialog::~SupperSettingsDialog() = default;

void SupperSettingsDialog::loadWindowSize() {
    constexpr int reg = clientRegisters::sharpeningWindowSize;
    std::uint32_t code = 0;
    const int result = client().accessRegister(read, reg, &code);
    showOutcome(QStringLiteral("get"), reg, result);
    if (result != 0 || code >= static_cast<std::uint32_t>(ui->comboBox_wsize->count())) {
        // Writing the empty selection's -1 back would put a code there that nothing offers.
        const QSignalBlocker blocker(ui->comboBox_wsize);
        ui->comboBox_wsize->setCurrentIndex(-1);
        return;
    }
    // Code 0, when the box already shows entry 0, raises no change, so nothing is written; codes 1
    // to 3 change the index and are written back through the change slot.
    ui->comboBox_wsize->setCurrentIndex(static_cast<int>(code));
}

void SupperSettingsDialog::on_pushButton_reg_get_clicked() {
    const int reg = ui->spinBox_reg_reg->value();
    std::uint32_t value = 0;
    const int result = client().accessRegister(read, reg, &value);
    showOutcome(QStringLiteral("get"), reg, result);
    // The register's word as a signed number; the box keeps its value after a failure.
    if (result == 0) ui->spinBox_reg_val->setValue(static_cast<std::int32_t>(value));
}

void SupperSettingsDialog::on_pushButton_reg_set_clicked() {
    const int reg = ui->spinBox_reg_reg->value();
    // A negative value travels as its two's complement.
    auto value = static_cast<std::uint32_t>(ui->spinBox_reg_val->value());
    showOutcome(QStringLiteral("set"), reg, client().accessRegister(write, reg, &value));
}

// This runs on a user's choice and on loadWindowSize's unblocked selection; the blocker there
// keeps the empty selection's -1 from arriving.
void SupperSettingsDialog::on_comboBox_wsize_currentIndexChanged(int index) {
    constexpr int reg = clientRegisters::sharpeningWindowSize;
    // The entry's position is the code, not the size it shows.
    auto code = static_cast<std::uint32_t>(index);
    showOutcome(QStringLiteral("set"), reg, client().accessRegister(write, reg, &code));
}

void SupperSettingsDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateKeeping([this] { ui->retranslateUi(this); }, {ui->label_reg_msgs});
    QDialog::changeEvent(event);
}

void SupperSettingsDialog::showOutcome(const QString& operation, int reg, int result) {
    // A failure reads "get 303: " or "set 303: " followed by the result code.
    ui->label_reg_msgs->setText(
        result == 0 ? QString() : QStringLiteral("%1 %2: %3").arg(operation).arg(reg).arg(result));
}
