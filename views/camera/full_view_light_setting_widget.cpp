/*
 * Shows and writes the laser power settings. The constructor reads them from the sensor once,
 * through readLaserPowerSettings, with control signals blocked so filling the controls writes
 * nothing back. After that, each control's change handler writes its value at once through
 * LinelaserClient and shows a notice on failure. applyPowerControlMode sets which fields are
 * visible and how they are labelled for a mode. The combo index doubles as the mode value.
 */
#include "views/camera/full_view_light_setting_widget.h"

#include <cstdint>
#include <initializer_list>

#include "ui_full_view_light_setting_widget.h"

#include "app/client/client_direction.h"
#include "app/client/linelaser_client.h"
#include "app/form_retranslation.h"
#include "app/notice_box.h"
#include "views/camera/laser_power_mode.h"
#include "views/camera/laser_power_reading.h"
#include "views/camera/power_control_layout.h"

namespace {

// Selectors for laserPowerLimit and laserExposureLimit: 0 is the lower limit, 1 the upper limit
// and 2 the fixed power.
constexpr int upperLimit = 1;
constexpr int lowerLimit = 0;
constexpr int fixedPower = 2;
// Page numbers emitted through signal_clicked by the close and cursor buttons.
constexpr int closePage = 1;
constexpr int cursorPage = 6;

}  // namespace

FullViewLightSettingWidget::FullViewLightSettingWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::FullViewLightSettingWidget) {
    ui->setupUi(this);
    connect(ui->pushButton_light_setting_close, &QPushButton::clicked, this,
            [this] { emit signal_clicked(closePage); });
    connect(ui->pushButton_light_setting_cursor, &QPushButton::clicked, this,
            [this] { emit signal_clicked(cursorPage); });
    loadSettings();
    ui->lineEdit_tmp->setFocus();
    // With keyboard tracking off, valueChanged fires only when editing finishes or the arrows
    // step. A typed value is therefore written once, not once per digit.
    for (QSpinBox* spinBox :
         {ui->spinBox_laser_extime_max, ui->spinBox_laser_extime_min, ui->spinBox_laser_power_max,
          ui->spinBox_laser_power_min, ui->spinBox_laser_power_feedback_left,
          ui->spinBox_laser_power_feedback_right})
        spinBox->setKeyboardTracking(false);
    // The cursor button is connected but hidden, so the cursor page cannot be opened from here.
    ui->pushButton_light_setting_cursor->hide();
}

FullViewLightSettingWidget::~FullViewLightSettingWidget() = default;

void FullViewLightSettingWidget::loadSettings() {
    // Any field the reading lacks leaves its control unchanged.
    blockControlSignals(true);
    const LaserPowerReading reading = readLaserPowerSettings(LinelaserClient::instance());
    if (reading.cameraExposureUs) {
        const int bound = *reading.cameraExposureUs;
        // For example, a camera exposure of 1000 shows "(2-1000us)" and caps both exposure spin
        // boxes at 1000.
        ui->label_extime_range->setText(QStringLiteral("(2-%1us)").arg(bound));
        ui->spinBox_laser_extime_min->setMaximum(bound);
        ui->spinBox_laser_extime_max->setMaximum(bound);
    }
    // Selecting the mode in the combo writes nothing, because its signals are still blocked.
    if (reading.shownMode) applyPowerControlMode(*reading.shownMode, true);
    if (reading.laserExposureUs) ui->spinBox_laser_extime_max->setValue(*reading.laserExposureUs);
    if (reading.powers) {
        ui->spinBox_laser_power_min->setValue(reading.powers->lower);
        ui->spinBox_laser_power_max->setValue(reading.powers->fixed);
    }
    // Only a sensor that holds LOCK keeps the choice closed; one that refused it stays choosable.
    if (reading.complete && reading.locked) ui->comboBox_laser_power_control->setEnabled(false);
    // Signals are unblocked before the failure notice is shown.
    blockControlSignals(false);
    if (reading.failed) reportFailure();
}

void FullViewLightSettingWidget::blockControlSignals(bool block) {
    for (QObject* input : std::initializer_list<QObject*>{
             ui->spinBox_laser_power_max, ui->spinBox_laser_power_min, ui->spinBox_laser_extime_min,
             ui->spinBox_laser_extime_max, ui->spinBox_laser_power_feedback_left,
             ui->spinBox_laser_power_feedback_right, ui->comboBox_laser_power_control})
        input->blockSignals(block);
}

void FullViewLightSettingWidget::applyPowerControlMode(int mode, bool selectInCombo) {
    if (selectInCombo) {
        // Automatic and manual use their own value as the combo index; any other mode selects
        // LOCK.
        const int index = mode == laserPowerMode::automatic || mode == laserPowerMode::manual
                              ? mode
                              : laserPowerMode::locked;
        ui->comboBox_laser_power_control->setCurrentIndex(index);
    }
    const PowerControlLayout layout = powerControlLayout(mode);
    ui->spinBox_laser_power_max->setVisible(layout.upperShown);
    ui->spinBox_laser_extime_max->setVisible(layout.upperShown);
    for (QWidget* lower : {static_cast<QWidget*>(ui->label_laser_power_min),
                           static_cast<QWidget*>(ui->spinBox_laser_power_min),
                           static_cast<QWidget*>(ui->label_laser_extime_min),
                           static_cast<QWidget*>(ui->spinBox_laser_extime_min)})
        lower->setVisible(layout.lowerShown);
    // Both upper fields share one label, taken from the mode's layout.
    ui->label_laser_power_max->setText(layout.upperLabel);
    ui->label_laser_extime_max->setText(layout.upperLabel);
}

void FullViewLightSettingWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // label_extime_range holds a value read from the sensor, so it is kept through
        // retranslation. The upper labels are set again from the current mode.
        retranslateKeeping([this] { ui->retranslateUi(this); }, {ui->label_extime_range});
        const QString upper =
            powerControlLayout(ui->comboBox_laser_power_control->currentIndex()).upperLabel;
        ui->label_laser_power_max->setText(upper);
        ui->label_laser_extime_max->setText(upper);
    }
    QWidget::changeEvent(event);
}

void FullViewLightSettingWidget::reportFailure() { showNotice(this, tr("通信失败!")); }

void FullViewLightSettingWidget::on_comboBox_laser_power_control_currentIndexChanged(int index) {
    int mode = index;
    // The combo index is sent as the mode. Visibility and labels change only after the sensor
    // accepts it.
    if (LinelaserClient::instance().laserPowerControl(clientDirection::write, &mode) != 0) {
        reportFailure();
        return;
    }
    applyPowerControlMode(index, false);
}

void FullViewLightSettingWidget::on_spinBox_laser_power_max_valueChanged(int /*index*/) {
    // LOCK drives one fixed power; the other modes take it as their upper limit.
    const int selector = ui->comboBox_laser_power_control->currentIndex() == laserPowerMode::locked
                             ? fixedPower
                             : upperLimit;
    auto power = static_cast<std::uint16_t>(ui->spinBox_laser_power_max->value());
    if (LinelaserClient::instance().laserPowerLimit(clientDirection::write, selector, &power) != 0)
        reportFailure();
}

void FullViewLightSettingWidget::on_spinBox_laser_power_min_valueChanged(int /*index*/) {
    auto power = static_cast<std::uint16_t>(ui->spinBox_laser_power_min->value());
    if (LinelaserClient::instance().laserPowerLimit(clientDirection::write, lowerLimit, &power) !=
        0)
        reportFailure();
}

// The exposure time is written first, then the upper limit with the same value. A failed first
// write skips the second.
void FullViewLightSettingWidget::on_spinBox_laser_extime_max_valueChanged(int index) {
    LinelaserClient& client = LinelaserClient::instance();
    int exposure = index;
    if (client.laserExposureTime(clientDirection::write, &exposure) != 0) {
        reportFailure();
        return;
    }
    auto limit = static_cast<std::uint16_t>(index);
    if (client.laserExposureLimit(clientDirection::write, upperLimit, &limit) != 0) reportFailure();
}

void FullViewLightSettingWidget::on_spinBox_laser_extime_min_valueChanged(int index) {
    auto limit = static_cast<std::uint16_t>(index);
    if (LinelaserClient::instance().laserExposureLimit(clientDirection::write, lowerLimit,
                                                       &limit) != 0)
        reportFailure();
}
