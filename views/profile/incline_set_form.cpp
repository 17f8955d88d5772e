/*
 * Drives the tilt-correction page. setCorrectionAreas fills the area boxes from the chart form's
 * report. On page 0, outside batch mode, it also copies the live profile into xValues and zValues
 * and measures the tilt between the areas. theta and thetaValid carry that measurement to
 * showProposal, which combines it with the wanted angle from the spin box. Saving converts the
 * proposal and the four areas to register units and writes them one at a time.
 */
#include "views/profile/incline_set_form.h"

#include "ui_incline_set_form.h"

#include <QMessageBox>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "app/client/client_direction.h"
#include "app/client/client_registers.h"
#include "app/client/linelaser_client.h"
#include "views/profile/correction_profile.h"
#include "views/profile/correction_registers.h"
#include "views/profile/tilt_measurement.h"

namespace {

// Shown in the result boxes when an area holds no point of the profile.
const QString noValue = QStringLiteral("--");

// No field width, three decimals: 1.5 gives "1.500" and -0.25 gives "-0.250".
QString fixed3(double value) { return QStringLiteral("%1").arg(value, 0, 'f', 3); }

}  // namespace

InclineSetForm::InclineSetForm(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::InclineSetForm>()) {
    ui->setupUi(this);
    ui->doubleSpinBox_kleft_1->setValue(0.0);
    // The tilt page takes its areas from the chart; only the wanted angle is typed.
    for (QWidget* measured : std::initializer_list<QWidget*>{
             ui->lineEdit_kval_now, ui->doubleSpinBox_kleft_1, ui->doubleSpinBox_kright_1,
             ui->doubleSpinBox_kleft_2, ui->doubleSpinBox_kright_2, ui->lineEdit_k_cal,
             ui->lineEdit_k_valshow})
        measured->setEnabled(false);
    ui->pushButton_k_selete_1->hide();
    ui->pushButton_k_selete_2->hide();
}

InclineSetForm::~InclineSetForm() = default;

void InclineSetForm::setPage(int page) { ui->stackedWidget->setCurrentIndex(page); }

void InclineSetForm::showCurrentAngle() {
    std::int32_t value = 0;
    if (LinelaserClient::instance().accessRegisterBytes(clientDirection::read,
                                                        clientRegisters::tiltAngle, &value) != 0)
        return;
    // The register holds a count, so it is divided by correctionRegisters::unitsPerOne and printed
    // in 'g' format with six significant digits.
    ui->lineEdit_kval_now->setText(
        QStringLiteral("%1").arg(value / correctionRegisters::unitsPerOne, 0, 'g', 6));
}

void InclineSetForm::setCorrectionAreas(const kvco::laser_correction& areas) {
    // Any index other than 0 counts as the height page: only its four boxes are filled and nothing
    // is measured.
    if (ui->stackedWidget->currentIndex() != 0) {
        ui->doubleSpinBox_beft_1->setValue(areas.beginLeftX);
        ui->doubleSpinBox_bright_1->setValue(areas.beginRightX);
        ui->doubleSpinBox_bleft_2->setValue(areas.endLeftX);
        ui->doubleSpinBox_bright_2->setValue(areas.endRightX);
        return;
    }
    ui->doubleSpinBox_kleft_1->setValue(areas.beginLeftX);
    ui->doubleSpinBox_kright_1->setValue(areas.beginRightX);
    ui->doubleSpinBox_kleft_2->setValue(areas.endLeftX);
    ui->doubleSpinBox_kright_2->setValue(areas.endRightX);
    // A nonzero batchMode register leaves the boxes updated but skips the measurement, so the
    // previous result and theta stay on screen.
    if (LinelaserClient::instance().readRegister(clientRegisters::batchMode) != 0) return;
    // If the copy reports failure, measureTilt is not called and the earlier result stays.
    if (copyCorrectionProfile(xValues, zValues)) measureTilt(areas);
}

void InclineSetForm::measureTilt(const kvco::laser_correction& areas) {
    // The record's own edges, not the boxes' clamped ones.
    const std::optional<double> measured = tiltMeasurement::measure(xValues, zValues, areas);
    thetaValid = measured.has_value();
    // theta keeps its old value here, but thetaValid blocks showProposal until a measurement
    // succeeds.
    if (!thetaValid) {
        ui->lineEdit_k_cal->setText(noValue);
        ui->lineEdit_k_valshow->setText(noValue);
        return;
    }
    theta = *measured;
    ui->lineEdit_k_cal->setText(fixed3(theta));
    showProposal();
}

void InclineSetForm::showProposal() {
    if (!thetaValid) return;
    ui->lineEdit_k_valshow->setText(
        fixed3(tiltMeasurement::proposedCorrection(theta, ui->doubleSpinBox_k_cal_after->value())));
}

// Only the proposal is recomputed from the stored theta; the profile is not measured again.
void InclineSetForm::on_doubleSpinBox_k_cal_after_valueChanged(double) { showProposal(); }

void InclineSetForm::on_pushButton_close_clicked() { emit signal_btn_env(kvco::closeCorrection); }

void InclineSetForm::on_pushButton_k_save_clicked() {
    const QString proposal = ui->lineEdit_k_valshow->text();
    // Text that is no number registers 0 (before any measurement); "--" registers nothing.
    const std::array<std::optional<std::int32_t>, 5> units{
        proposal == noValue ? std::nullopt : correctionRegisters::toUnits(proposal.toDouble()),
        correctionRegisters::toUnits(ui->doubleSpinBox_kleft_1->value()),
        correctionRegisters::toUnits(ui->doubleSpinBox_kright_1->value()),
        correctionRegisters::toUnits(ui->doubleSpinBox_kleft_2->value()),
        correctionRegisters::toUnits(ui->doubleSpinBox_kright_2->value())};
    for (const std::optional<std::int32_t>& value : units) {
        if (!value) {
            QMessageBox::information(this, tr("提示"), tr("设置失败!"));
            return;
        }
    }
    constexpr std::array<int, 5> registers{
        clientRegisters::tiltAngle, clientRegisters::tiltBeginLeftX,
        clientRegisters::tiltBeginRightX, clientRegisters::tiltEndLeftX,
        clientRegisters::tiltEndRightX};
    LinelaserClient& client = LinelaserClient::instance();
    // Writes go in array order, angle first, then the four area edges. A failed write stops the
    // loop, and the registers already written keep their new values.
    for (std::size_t i = 0; i < registers.size(); ++i) {
        std::int32_t value = *units[i];
        if (client.accessRegisterBytes(clientDirection::write, registers[i], &value) != 0) {
            QMessageBox::information(this, tr("提示"), tr("通信失败!"));
            return;
        }
    }
    // The shown registered angle comes from the proposal text and is not read back. The signal
    // carries the measured theta, not the proposal.
    ui->lineEdit_kval_now->setText(proposal);
    emit signal_thetaangle(theta);
}

void InclineSetForm::changeEvent(QEvent* event) {
    // Retranslates the generated widgets before the base class handles the event.
    if (event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
