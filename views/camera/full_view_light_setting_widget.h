// The laser power panel of the camera settings: the power control mode, the laser power and the
// laser exposure time, bounded by the camera's exposure step. Loading it puts the sensor into
// LOCK mode.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class FullViewLightSettingWidget;
}

class FullViewLightSettingWidget : public QWidget {
    Q_OBJECT

  public:
    // Loads the panel from the sensor, which may show the failure box.
    explicit FullViewLightSettingWidget(QWidget* parent = nullptr);
    ~FullViewLightSettingWidget() override;

    // Reads the sensor's settings into the controls, writing none of them back; switches a
    // sensor in AUTO or MANUAL to LOCK.
    void loadSettings();

  signals:
    // The page to show next: 1 the imaging settings, 6 the cursor panel.
    void signal_clicked(int btnid);

  private slots:
    void on_comboBox_laser_power_control_currentIndexChanged(int index);
    void on_spinBox_laser_power_max_valueChanged(int index);
    void on_spinBox_laser_power_min_valueChanged(int index);
    void on_spinBox_laser_extime_max_valueChanged(int index);
    void on_spinBox_laser_extime_min_valueChanged(int index);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // The value controls of a mode; with selectInCombo the combo box shows the mode too.
    void applyPowerControlMode(int mode, bool selectInCombo);
    // The seven input controls: loading sets them without writing anything back.
    void blockControlSignals(bool block);
    void reportFailure();

    std::unique_ptr<Ui::FullViewLightSettingWidget> ui;
};
