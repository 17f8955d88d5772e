// The common measurement settings dialog: the minimum input times of the encoder and the
// control terminals, the batch start delay and edges and the X pitch, with the head model and
// the power mode shown. It reads the sensor when it is built and writes everything in one
// pass on 确定; nothing is written while the user edits.
#pragma once

#include <QDialog>
#include <memory>

class QComboBox;

namespace Ui {
class MeasurementCommonSettingsDlg;
}

class MeasurementCommonSettingsDlg : public QDialog {
    Q_OBJECT

  public:
    explicit MeasurementCommonSettingsDlg(QWidget* parent = nullptr);
    ~MeasurementCommonSettingsDlg() override;

    // Writes the items in their fixed order; the first failure shows its box and ends the
    // pass. What the sensor did not tell and the user did not pick is left out.
    void applySettings();
    void blockControlSignals(bool block);

  private:
    // Reads the items; on a failure shows the boxes and leaves 确定 disabled.
    void loadSettings();
    // The result of the last client call.
    int loadItems();
    void initWindow();
    void connectButtons();
    // Selects the edge register's entry; no entry when the read fails or the value is none.
    void loadEdge(int reg, QComboBox& box);
    // False, after the box with the message, when the sensor did not take the value.
    bool written(int result, const QString& message);
    bool writeEdge(int reg, const QComboBox& box);

    std::unique_ptr<Ui::MeasurementCommonSettingsDlg> ui;
    // Whether a time box shows what the sensor holds or what the user picked, rather than
    // its form entry.
    bool encoderTimeKnown = false;
    bool terminalTimeKnown = false;
};
