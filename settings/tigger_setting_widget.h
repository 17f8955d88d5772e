// The trigger page of the settings dialog: trigger method, encoder, sampling rate, Y interval,
// batch mode and multi-controller synchronisation, each control writing its setting at once.
// Its batch switch moves the client between profile and batch acquisition.
#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "settings/sync_mode_buttons.h"

class QButtonGroup;
class QRadioButton;
class QStackedWidget;

namespace Ui {
class TiggerSettingWidget;
}

class TiggerSettingWidget : public QWidget {
    Q_OBJECT

  public:
    explicit TiggerSettingWidget(QWidget* parent = nullptr);
    ~TiggerSettingWidget() override;

    // Loads the page from the sensor; the settings dialog calls it with acquisition stopped.
    void refresh();
    // The settings dialog's start-batch button and left page stack; neither is owned.
    void setBatchControls(QWidget* startBatchButton);
    void setLeftPages(QStackedWidget* pages);
    // Back to the profile display, through the display slot.
    void resetBatchView();

  signals:
    void signal_trigger_batch(bool val);

  protected:
    void changeEvent(QEvent* event) override;

  private slots:
    void on_comboBox_trigger_method_currentIndexChanged(int index);
    void on_comboBox_trigger_encoder_mode_currentIndexChanged(int index);
    void on_spinBox_trigger_encoder_interval_valueChanged(int val);
    void on_doubleSpinBox_trigger_yinterval_valueChanged(double val);
    void on_comboBox_batchModel_currentIndexChanged(int index);
    void on_comboBox_bacthView_currentIndexChanged(int index);
    void on_spinBox_trigger_batch_size_valueChanged(int val);
    void on_pushButton_encoder_supper_clicked();
    void on_comboBox_sampling_period_currentIndexChanged(int index);

  private:
    // The radio buttons act on being switched on, whatever switched them.
    void connectRadioButtons();
    // Shows what the sensor holds with the controls' signals blocked; the first failed step
    // ends it with one failure box. Writes back the batch state and the synchronisation mode.
    void loadSettings();
    // The load's steps in order; the first non-zero result ends them and is returned.
    int readSettings();
    void showTriggerMethod(int index);
    void updateBatchState(bool on);
    void onBatchViewChanged(bool luminance);
    void fillSamplingPeriods();
    void showMaximumRate(int hz);
    // Shows the mode on the radio buttons, writes it and refills the sampling list.
    void applySyncMode(char mode);
    void showSyncMode(int mode);
    void blockControlSignals(bool block);
    void switchBatchMode();
    void writeSamplingChoice();
    void showFailure();
    // The failure box for a non-zero result; true for 0.
    bool report(int result);

    std::unique_ptr<Ui::TiggerSettingWidget> ui;
    QWidget* startBatchButton = nullptr;
    QStackedWidget* leftPages = nullptr;
    std::array<QRadioButton*, syncModeButtons::count> syncButtons{};
    int maximumRateShown = -1;  // Hz; none before the first load
};
