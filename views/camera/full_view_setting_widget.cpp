/*
 * Writes each imaging control to the sensor through the LinelaserClient singleton as soon as the
 * user changes it, and fills the controls from one sequential reading in loadSettings. Loading
 * blocks the input controls' signals first, so setting them does not run their write slots.
 * Imaging mode and exposure count changes go through exposureSetup, whose two callbacks either
 * show the failure notice or schedule refreshExposureLater. That later read of the exposure step
 * only decides whether applyExposureStep runs; what it writes is the step currently selected in
 * the list. Any write that returns nonzero shows the same notice.
 */
#include "views/camera/full_view_setting_widget.h"

#include <QButtonGroup>
#include <QTimer>
#include <cstdint>
#include <initializer_list>

#include "ui_full_view_setting_widget.h"

#include "app/client/client_direction.h"
#include "app/client/linelaser_client.h"
#include "app/form_retranslation.h"
#include "app/notice_box.h"
#include "app/pause_lengths.h"
#include "app/switched_on.h"
#include "views/camera/exposure_steps.h"
#include "views/camera/imaging_settings_reading.h"
#include "views/camera/laser_power_mode.h"

namespace {

// The ids the advanced button and the mask-area button emit through signal_clicked.
constexpr int laserPowerPage = 4;
constexpr int maskAreasPage = 3;
// The exposure step item may hold raw microseconds; only values up to this are taken as steps.
constexpr int highestStepIndex = 100;

// For example, 500 gives "500 us", the text label_lock_msg shows.
QString exposureText(int us) { return QStringLiteral("%1 us").arg(us); }

}  // namespace

// exposureSetup is built with the client and two callbacks: the first shows the failure notice,
// the second schedules the delayed exposure read-back. Both capture this and only run after
// construction.
FullViewSettingWidget::FullViewSettingWidget(QWidget* parent)
    : QWidget(parent),
      ui(new Ui::FullViewSettingWidget),
      transparencyButtons(new QButtonGroup(this)),
      exposureSetup(LinelaserClient::instance(),
                    {[this] { reportFailure(); }, [this] { refreshExposureLater(); }}) {
    ui->setupUi(this);
    transparencyButtons->addButton(ui->radioButton_transparency_on);
    transparencyButtons->addButton(ui->radioButton_transparency_off);
    // Each radio writes its own value; the button group keeps just one of the two checked, since a
    // QButtonGroup is exclusive by default.
    onSwitchedOn(ui->radioButton_transparency_on, this, [this] { writeTransparency(true); });
    onSwitchedOn(ui->radioButton_transparency_off, this, [this] { writeTransparency(false); });

    {
        // Filling an empty combo moves its current index from -1 to 0; without the blocker that
        // change would reach the exposure slot and write step 0 to the sensor.
        const QSignalBlocker quiet(ui->comboBox_cmos_exposure_time);
        ui->comboBox_cmos_exposure_time->clear();
        for (const int us : exposureSteps::microseconds)
            ui->comboBox_cmos_exposure_time->addItem(exposureSteps::stepText(us));
    }

    connect(ui->pushButton_ignore_monitor_2, &QPushButton::clicked, this,
            [this] { emit signal_clicked(maskAreasPage); });
    connect(ui->pushButton_linghe_setting_advanced, &QPushButton::clicked, this,
            [this] { emit signal_clicked(laserPowerPage); });
    // The number of exposures restarts acquisition: one write per finished edit, not per digit.
    ui->spinBox_many_times->setKeyboardTracking(false);
}

FullViewSettingWidget::~FullViewSettingWidget() = default;

void FullViewSettingWidget::selectPage(int /*page*/) {}

// Each control is set only when its item was read; after a failed item, that control and all later
// ones keep what they showed.
void FullViewSettingWidget::loadSettings() {
    blockControlSignals(true);
    const ImagingSettingsReading reading = readImagingSettings(LinelaserClient::instance());
    if (reading.zRange) ui->comboBox_cmos_zrange->setCurrentIndex(*reading.zRange);
    if (reading.hdrRange) ui->comboBox_hdr_range->setCurrentIndex(*reading.hdrRange);
    if (reading.gain) ui->comboBox_cmos_gain->setCurrentIndex(*reading.gain);
    if (reading.exposureStep)
        ui->comboBox_cmos_exposure_time->setCurrentIndex(*reading.exposureStep);
    if (reading.laserExposureUs)
        ui->label_lock_msg->setText(exposureText(*reading.laserExposureUs));
    if (reading.laserPowerMode)
        ui->pushButton_laser_power_control->setText(laserPowerMode::name(*reading.laserPowerMode));
    // The sensor gives sensitivity 1 to 6 and the list starts at 1, so a reading of 3 selects
    // index 2.
    if (reading.peakThreshold)
        ui->comboBox_cmos_threshold->setCurrentIndex(*reading.peakThreshold - 1);
    if (reading.fillCount) ui->spinBox_cmos_auto_complete_num->setValue(*reading.fillCount);
    if (reading.peakSelection)
        ui->comboBox_cmos_peak_selection->setCurrentIndex(*reading.peakSelection);
    if (reading.imagingMode) {
        ui->comboBox_cmos_imaging_mode->setCurrentIndex(*reading.imagingMode);
        // Repeats the slot's visibility rule, because that slot is blocked while loading.
        ui->spinBox_many_times->setVisible(*reading.imagingMode != 0);
    }
    if (reading.exposureCount) ui->spinBox_many_times->setValue(*reading.exposureCount);
    if (reading.transparency) {
        (*reading.transparency ? ui->radioButton_transparency_on : ui->radioButton_transparency_off)
            ->setChecked(true);
    }
    // Unblocking comes before the notice, so the controls already hold every item that was read
    // when the failure is shown.
    blockControlSignals(false);
    if (reading.failed) reportFailure();
}

// The list must name every control with a write slot; one left out would write its loaded value
// straight back to the sensor.
void FullViewSettingWidget::blockControlSignals(bool block) {
    for (QObject* input : std::initializer_list<QObject*>{
             ui->comboBox_cmos_zrange, ui->comboBox_hdr_range, ui->comboBox_cmos_gain,
             ui->comboBox_cmos_exposure_time, ui->comboBox_cmos_threshold,
             ui->spinBox_cmos_auto_complete_num, ui->comboBox_cmos_peak_selection,
             ui->comboBox_cmos_imaging_mode, ui->spinBox_many_times,
             ui->radioButton_transparency_off, ui->radioButton_transparency_on})
        input->blockSignals(block);
}

// Indexes below 0 or above highestStepIndex return without writing. Otherwise the microseconds
// come from the list's current text, the step written is the list's current index, and the label
// changes only when the write returns 0.
void FullViewSettingWidget::applyExposureStep(int index) {
    if (index < 0 || index > highestStepIndex) return;
    const int us =
        exposureSteps::microsecondsOfText(ui->comboBox_cmos_exposure_time->currentText());
    int step = ui->comboBox_cmos_exposure_time->currentIndex();
    // The client takes the value by pointer because the same call reads and writes.
    const int result = LinelaserClient::instance().exposureTime(clientDirection::write, &step);
    reportIfFailed(result);
    if (result == 0) ui->label_lock_msg->setText(exposureText(us));
}

// The timer gets this as context, so Qt drops the lambda if the widget is destroyed first;
// PreciseTimer keeps the pause close to its length.
void FullViewSettingWidget::refreshExposureLater() {
    QTimer::singleShot(pauseLengths::exposureReadBack, Qt::PreciseTimer, this, [this] {
        int step = 0;
        // Nobody waits for this read: a failure passes silently.
        if (LinelaserClient::instance().exposureTime(clientDirection::read, &step) == 0)
            applyExposureStep(step);
    });
}

void FullViewSettingWidget::reportFailure() { showNotice(this, tr("通信失败!")); }

void FullViewSettingWidget::reportIfFailed(int result) {
    if (result != 0) reportFailure();
}

void FullViewSettingWidget::on_comboBox_cmos_zrange_currentIndexChanged(int index) {
    reportIfFailed(LinelaserClient::instance().cmosZRange(clientDirection::write, &index));
}

void FullViewSettingWidget::on_comboBox_cmos_exposure_time_currentIndexChanged(int index) {
    applyExposureStep(index);
}

void FullViewSettingWidget::on_comboBox_cmos_threshold_currentIndexChanged(int index) {
    int sensitivity = index + 1;  // the list starts at sensitivity 1
    reportIfFailed(LinelaserClient::instance().cmosThreshold(clientDirection::write, &sensitivity));
}

// The client takes a byte; the cast keeps the low 8 bits, so a value of 300 would be sent as 44.
void FullViewSettingWidget::on_spinBox_cmos_auto_complete_num_valueChanged(int index) {
    auto count = static_cast<std::uint8_t>(index);
    reportIfFailed(LinelaserClient::instance().autoCompleteNum(clientDirection::write, &count));
}

void FullViewSettingWidget::on_comboBox_cmos_peak_selection_currentIndexChanged(int index) {
    reportIfFailed(LinelaserClient::instance().peakSelection(clientDirection::write, &index));
}

void FullViewSettingWidget::on_comboBox_cmos_imaging_mode_currentIndexChanged(int index) {
    // Only the multiple modes use a number of exposures.
    ui->spinBox_many_times->setVisible(index != 0);
    // The count comes from the spin box even when it is hidden in mode 0.
    exposureSetup.changeImagingMode(index,
                                    static_cast<std::uint8_t>(ui->spinBox_many_times->value()));
}

void FullViewSettingWidget::on_comboBox_hdr_range_currentIndexChanged(int index) {
    reportIfFailed(LinelaserClient::instance().hdrRange(clientDirection::write, &index));
}

void FullViewSettingWidget::on_comboBox_cmos_gain_currentIndexChanged(int index) {
    reportIfFailed(LinelaserClient::instance().cmosGain(clientDirection::write, &index));
}

void FullViewSettingWidget::on_spinBox_many_times_valueChanged(int val) {
    // Same byte cast as the fill count: only the low 8 bits reach the sensor.
    exposureSetup.changeExposureCount(static_cast<std::uint8_t>(val));
}

void FullViewSettingWidget::writeTransparency(bool on) {
    reportIfFailed(LinelaserClient::instance().transparency(clientDirection::write, &on));
}

// The lock label and the power mode button hold texts set from sensor readings rather than from
// the form, so they are passed to retranslateKeeping together with retranslateUi.
void FullViewSettingWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslateKeeping([this] { ui->retranslateUi(this); },
                           {ui->label_lock_msg, ui->pushButton_laser_power_control});
    }
    QWidget::changeEvent(event);
}
