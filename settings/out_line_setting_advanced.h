// The advanced profile-processing page of the settings dialog: the profile filters along X and
// along the time axis, the invalid-data counts, the dead-angle processing, image sharpening,
// the tilt correction switch and the profile reversals. Each control writes its setting at
// once; loadSettings() shows what the sensor holds.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

class LinelaserClient;
class QButtonGroup;
class QComboBox;

namespace Ui {
class OutLineSettingAdvanced;
}

// The correction form the page asks the settings dialog for.
enum class btnenv { Tilt = 0, Height = 1 };

class OutLineSettingAdvanced : public QWidget {
    Q_OBJECT

  public:
    explicit OutLineSettingAdvanced(QWidget* parent = nullptr);
    ~OutLineSettingAdvanced() override;

    // Reads the eight setting items, then the five registers, and shows them; the first failed
    // read ends the loading with one failure box and leaves the rest as it was. Writes nothing.
    void loadSettings();
    // Blocks or unblocks the signals of the sixteen controls that loading sets.
    void blockControlSignals(bool block);

  signals:
    void signal_OnNormalSettings();
    void signal_btn_env(btnenv env);

  private slots:
    void on_comboBox_outline_filter_xaverage_currentIndexChanged(int index);
    void on_comboBox_outline_filter_xmedian_currentIndexChanged(int index);
    void on_comboBox_outline_filter_yaverage_currentIndexChanged(int index);
    void on_comboBox_outline_filter_ymedian_currentIndexChanged(int index);
    void on_spinBox_outline_invalid_process_valueChanged(int value);
    void on_spinBox_outline_invalid_recover_valueChanged(int value);
    // The check boxes act on their state change, whatever made it, once.
    void on_checkBox_reversal_2_toggled(bool checked);
    void on_checkBox_reversal1_2_toggled(bool checked);
    void on_pushButton_k_clicked();
    void on_pushButton_b_clicked();
    void on_checkBox_k_en_toggled(bool checked);
    void on_checkBox_b_en_toggled(bool checked);
    void on_checkBox_windx_toggled(bool checked);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    using FilterAccess = int (LinelaserClient::*)(int, std::uint16_t*);
    using SwitchAccess = int (LinelaserClient::*)(int, bool*);

    // Each false when a read failed; the controls of what was not read stay as they were.
    bool loadItems();
    bool loadRegisters();
    void setTabTexts();
    void writeFilter(FilterAccess access, const QComboBox& box);
    void writeInvalidCounts();
    void writeDeadAngleMode(int mode);
    void writeReversal(SwitchAccess access, bool on);
    // False, after the failure box, when the sensor did not take the value.
    bool writeRegister(int reg, std::uint32_t value);
    // The failure box for a non-zero result.
    void report(int result);

    std::unique_ptr<Ui::OutLineSettingAdvanced> ui;
    QButtonGroup* deadAngleButtons;
};
