/*
 * Holds the advanced profile-processing page, where every control writes its own setting to the
 * sensor as soon as it changes. The auto-connected on_* slots and the dead-angle radio buttons
 * each call a small writer (writeFilter, writeInvalidCounts, writeDeadAngleMode, writeReversal or
 * writeRegister). Every writer sends its value through the shared client and reports a failure
 * with one common box. loadSettings fills the same controls with their signals blocked, so loading
 * writes nothing back. The tilt button first switches tilt correction off, then asks the dialog
 * for the tilt form through signal_btn_env.
 */
#include "settings/out_line_setting_advanced.h"

#include "ui_out_line_setting_advanced.h"

#include <QButtonGroup>
#include <array>

#include "app/client/client_direction.h"
#include "app/client/client_registers.h"
#include "app/client/linelaser_client.h"
#include "app/notice_box.h"
#include "app/switched_on.h"
#include "settings/profile_processing_values.h"
#include "settings/settings_client.h"

namespace {

using namespace profileProcessing;
using clientDirection::read;
using clientDirection::write;

using settingsClient::client;

}  // namespace

OutLineSettingAdvanced::OutLineSettingAdvanced(QWidget* parent)
    : QWidget(parent), ui(new Ui::OutLineSettingAdvanced) {
    ui->setupUi(this);
    // The normal-settings button is hidden but stays wired, so clicking it still emits
    // signal_OnNormalSettings.
    ui->pushButton_NormalSettings->hide();
    connect(ui->pushButton_NormalSettings, &QPushButton::clicked, this,
            &OutLineSettingAdvanced::signal_OnNormalSettings);

    ui->tabWidget->setCurrentIndex(0);
    // The tab titles are set in code rather than by the form, so changeEvent sets them again after
    // retranslateUi.
    setTabTexts();

    // The group makes the three dead-angle modes exclusive. Each mode button's position in the
    // array is the mode index it writes: 0, 1 or 2.
    deadAngleButtons = new QButtonGroup(this);
    const std::array<QRadioButton*, 3> deadAngleModes = {ui->radioButton_process_invalid_0,
                                                         ui->radioButton_process_invalid_1,
                                                         ui->radioButton_process_invalid_2};
    for (QRadioButton* button : deadAngleModes) deadAngleButtons->addButton(button);
    // Each button gets its own writer for its index through onSwitchedOn.
    for (int mode = 0; mode < 3; ++mode)
        onSwitchedOn(deadAngleModes[mode], this, [this, mode] { writeDeadAngleMode(mode); });

    // The height correction is not offered yet; its controls are loaded and wired all the same.
    ui->checkBox_b_en->hide();
    ui->lineEdit_b_val->hide();
    ui->label_5->hide();
    ui->pushButton_b->hide();
}

OutLineSettingAdvanced::~OutLineSettingAdvanced() = default;

void OutLineSettingAdvanced::setTabTexts() {
    ui->tabWidget->setTabText(0, tr("平滑处理"));
    ui->tabWidget->setTabText(1, tr("倾斜补正"));
}

void OutLineSettingAdvanced::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        setTabTexts();
    }
    QWidget::changeEvent(event);
}

void OutLineSettingAdvanced::loadSettings() {
    // The Y median box and label_9 are hidden again on every load. The box's value is still read
    // and set.
    ui->comboBox_outline_filter_ymedian->hide();
    ui->label_9->hide();
    blockControlSignals(true);
    // The && means the registers are not read once an item read has failed, so one box covers
    // either failure.
    const bool loaded = loadItems() && loadRegisters();
    blockControlSignals(false);
    if (!loaded) showNotice(this, tr("通信失败!"));
}

void OutLineSettingAdvanced::blockControlSignals(bool block) {
    const std::array<QObject*, 16> controls = {ui->comboBox_outline_filter_xaverage,
                                               ui->comboBox_outline_filter_xmedian,
                                               ui->comboBox_outline_filter_yaverage,
                                               ui->comboBox_outline_filter_ymedian,
                                               ui->spinBox_outline_invalid_process,
                                               ui->spinBox_outline_invalid_recover,
                                               ui->radioButton_process_invalid_0,
                                               ui->radioButton_process_invalid_1,
                                               ui->radioButton_process_invalid_2,
                                               ui->checkBox_reversal_2,
                                               ui->checkBox_reversal1_2,
                                               ui->checkBox_k_en,
                                               ui->checkBox_b_en,
                                               ui->checkBox_windx,
                                               ui->lineEdit_b_val,
                                               ui->lineEdit_k_val};
    for (QObject* control : controls) control->blockSignals(block);
}

bool OutLineSettingAdvanced::loadItems() {
    LinelaserClient& sensor = client();
    // A value that is none of a combo box's entries leaves the box at its entry.
    std::uint16_t width = 0;
    // One width variable serves all four filter reads; each call overwrites it before it is shown.
    if (sensor.filterXAverage(read, &width) != 0) return false;
    ui->comboBox_outline_filter_xaverage->setCurrentText(widthText(width));
    if (sensor.filterXMedian(read, &width) != 0) return false;
    // The median boxes show "off" for a reported width of 0 or 1; the average boxes show the plain
    // number.
    ui->comboBox_outline_filter_xmedian->setCurrentText(medianText(width));
    if (sensor.filterYAverage(read, &width) != 0) return false;
    ui->comboBox_outline_filter_yaverage->setCurrentText(widthText(width));
    if (sensor.filterYMedian(read, &width) != 0) return false;
    ui->comboBox_outline_filter_ymedian->setCurrentText(medianText(width));

    std::uint16_t process = 0;
    std::uint16_t recover = 0;
    // The process and recover counts come from a single call and go back through a single call in
    // writeInvalidCounts.
    if (sensor.invalidDataCounts(read, &process, &recover) != 0) return false;
    ui->spinBox_outline_invalid_process->setValue(process);
    ui->spinBox_outline_invalid_recover->setValue(recover);

    int mode = 0;
    if (sensor.invalidDataMode(read, &mode) != 0) return false;
    // Any mode other than 0 or 1, for example 5, checks the third button.
    QRadioButton* modeButton = mode == 0   ? ui->radioButton_process_invalid_0
                               : mode == 1 ? ui->radioButton_process_invalid_1
                                           : ui->radioButton_process_invalid_2;
    modeButton->setChecked(true);

    bool on = false;
    if (sensor.reversalLeftRight(read, &on) != 0) return false;
    ui->checkBox_reversal_2->setChecked(on);
    if (sensor.reversalUpDown(read, &on) != 0) return false;
    ui->checkBox_reversal1_2->setChecked(on);
    return true;
}

bool OutLineSettingAdvanced::loadRegisters() {
    using namespace clientRegisters;
    // All five first: a failed read would leave 0 behind, which reads as "sharpening on,
    // corrections off".
    const std::array<int, 5> registers = {tiltCorrectionOn, tiltAngle, heightCorrectionOn,
                                          sharpeningWindowSize, heightFactor};
    std::array<std::uint32_t, 5> values{};
    for (std::size_t i = 0; i < registers.size(); ++i) {
        if (client().accessRegister(read, registers[i], &values[i]) != 0) return false;
    }
    // The binding follows the order of the registers array, so reordering one without the other
    // shows values in the wrong controls.
    const auto [tiltOn, angle, heightOn, sharpening, factor] = values;
    ui->checkBox_k_en->setChecked(tiltOn != 0);
    // The tilt and height buttons are usable only while their correction is on.
    ui->pushButton_k->setEnabled(tiltOn != 0);
    ui->lineEdit_k_val->setText(tiltAngleText(angle));
    ui->checkBox_b_en->setChecked(heightOn != 0);
    ui->pushButton_b->setEnabled(heightOn != 0);
    // The sharpening box is inverted: a register value of 0 shows as checked.
    // on_checkBox_windx_toggled keeps the same mapping.
    ui->checkBox_windx->setChecked(sharpening == 0);
    ui->lineEdit_b_val->setText(heightFactorText(factor));
    // The angle and factor are shown only and can never be edited.
    ui->lineEdit_k_val->setEnabled(false);
    ui->lineEdit_b_val->setEnabled(false);
    return true;
}

void OutLineSettingAdvanced::writeFilter(FilterAccess access, const QComboBox& box) {
    // The combo text is turned back into a width, so "off" is written as 1.
    std::uint16_t width = filterWidthOfText(box.currentText());
    report((client().*access)(write, &width));
}

void OutLineSettingAdvanced::writeInvalidCounts() {
    auto process = static_cast<std::uint16_t>(ui->spinBox_outline_invalid_process->value());
    // Both counts are sent together, so changing either spin box writes the pair as currently
    // shown.
    auto recover = static_cast<std::uint16_t>(ui->spinBox_outline_invalid_recover->value());
    report(client().invalidDataCounts(write, &process, &recover));
}

void OutLineSettingAdvanced::writeDeadAngleMode(int mode) {
    // mode is the index fixed in the constructor, from 0 to 2.
    report(client().invalidDataMode(write, &mode));
}

void OutLineSettingAdvanced::writeReversal(SwitchAccess access, bool on) {
    report((client().*access)(write, &on));
}

bool OutLineSettingAdvanced::writeRegister(int reg, std::uint32_t value) {
    // The value is taken by copy, so the client gets the address of this local.
    const int result = client().accessRegister(write, reg, &value);
    report(result);
    return result == 0;
}

void OutLineSettingAdvanced::report(int result) {
    // Every write and load failure on this page uses this same message.
    if (result != 0) showNotice(this, tr("通信失败!"));
}

void OutLineSettingAdvanced::on_comboBox_outline_filter_xaverage_currentIndexChanged(int) {
    // The index argument is not used; the width comes from the box's current text.
    writeFilter(&LinelaserClient::filterXAverage, *ui->comboBox_outline_filter_xaverage);
}

void OutLineSettingAdvanced::on_comboBox_outline_filter_xmedian_currentIndexChanged(int) {
    writeFilter(&LinelaserClient::filterXMedian, *ui->comboBox_outline_filter_xmedian);
}

void OutLineSettingAdvanced::on_comboBox_outline_filter_yaverage_currentIndexChanged(int) {
    writeFilter(&LinelaserClient::filterYAverage, *ui->comboBox_outline_filter_yaverage);
}

void OutLineSettingAdvanced::on_comboBox_outline_filter_ymedian_currentIndexChanged(int) {
    writeFilter(&LinelaserClient::filterYMedian, *ui->comboBox_outline_filter_ymedian);
}

void OutLineSettingAdvanced::on_spinBox_outline_invalid_process_valueChanged(int) {
    // Both spin boxes lead to the same pair write.
    writeInvalidCounts();
}

void OutLineSettingAdvanced::on_spinBox_outline_invalid_recover_valueChanged(int) {
    writeInvalidCounts();
}

void OutLineSettingAdvanced::on_checkBox_reversal_2_toggled(bool checked) {
    writeReversal(&LinelaserClient::reversalLeftRight, checked);
}

void OutLineSettingAdvanced::on_checkBox_reversal1_2_toggled(bool checked) {
    writeReversal(&LinelaserClient::reversalUpDown, checked);
}

// The tilt form is requested only if the switch was written off; after a failed write the page
// just shows the box.
void OutLineSettingAdvanced::on_pushButton_k_clicked() {
    // No tilt is measured while the correction may still be on.
    if (writeRegister(clientRegisters::tiltCorrectionOn, 0)) emit signal_btn_env(btnenv::Tilt);
}

// The height form is requested without touching any register.
void OutLineSettingAdvanced::on_pushButton_b_clicked() { emit signal_btn_env(btnenv::Height); }

void OutLineSettingAdvanced::on_checkBox_k_en_toggled(bool on) {
    // The button follows the check state before the write and keeps it even if the write fails.
    ui->pushButton_k->setEnabled(on);
    writeRegister(clientRegisters::tiltCorrectionOn, on ? 1 : 0);
}

void OutLineSettingAdvanced::on_checkBox_b_en_toggled(bool on) {
    ui->pushButton_b->setEnabled(on);
    writeRegister(clientRegisters::heightCorrectionOn, on ? 1 : 0);
}

void OutLineSettingAdvanced::on_checkBox_windx_toggled(bool on) {
    // Checked writes 0 and unchecked writes 1, the reverse of the other switches.
    writeRegister(clientRegisters::sharpeningWindowSize, on ? 0 : 1);
}
