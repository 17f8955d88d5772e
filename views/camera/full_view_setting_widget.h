// The imaging settings panel of the camera settings: CMOS Z range, sensitivity, gain, exposure
// step, peak detection, gap filling, transparent objects, peak choice, imaging mode and number of
// exposures. Each choice is written to the sensor at once; the laser power mode and exposure
// are only shown (the laser power panel edits them).
#pragma once

#include <QWidget>
#include <memory>

#include "views/camera/exposure_setup_change.h"

class QButtonGroup;

namespace Ui {
class FullViewSettingWidget;
}

class FullViewSettingWidget : public QWidget {
    Q_OBJECT

  public:
    explicit FullViewSettingWidget(QWidget* parent = nullptr);
    ~FullViewSettingWidget() override;

    // Reads every item from the sensor into the controls, writing none of them back.
    void loadSettings();
    // The panel has a single page; kept for the dialog, which selects page 0.
    void selectPage(int page);

  signals:
    // The page to show next: 4 the laser power panel, 3 the mask areas.
    void signal_clicked(int btnid);

  private slots:
    void on_comboBox_cmos_zrange_currentIndexChanged(int index);
    void on_comboBox_cmos_exposure_time_currentIndexChanged(int index);
    void on_comboBox_cmos_threshold_currentIndexChanged(int index);
    void on_spinBox_cmos_auto_complete_num_valueChanged(int index);
    void on_comboBox_cmos_peak_selection_currentIndexChanged(int index);
    void on_comboBox_cmos_imaging_mode_currentIndexChanged(int index);
    void on_comboBox_hdr_range_currentIndexChanged(int index);
    void on_comboBox_cmos_gain_currentIndexChanged(int index);
    void on_spinBox_many_times_valueChanged(int val);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // The eleven input controls: loading sets them without writing anything back.
    void blockControlSignals(bool block);
    // Writes the step selected in the list and shows its exposure; `index` only gates it.
    void applyExposureStep(int index);
    // 300 ms later, writes the exposure step again, as a change of the imaging mode or of the
    // number of exposures needs; never once the panel is gone.
    void refreshExposureLater();
    void reportFailure();
    void reportIfFailed(int result);
    void writeTransparency(bool on);

    std::unique_ptr<Ui::FullViewSettingWidget> ui;
    QButtonGroup* transparencyButtons;
    ExposureSetupChange exposureSetup;
};
