// The height range dialog: the user picks the height range that a height display maps onto its
// gray or colour scale, on a histogram of the stored batch or in two spin boxes. Callers build
// it on their stack, run exec() and read currentRange() afterwards, however it was left.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

namespace Ui {
class D3dSetDialog;
}

class QButtonGroup;
class LinelaserClient;

class D3dSetDialog : public QDialog {
    Q_OBJECT

  public:
    explicit D3dSetDialog(QWidget* parent = nullptr);
    ~D3dSetDialog() override;

    // Non-zero: the colour ramp; 0: the gray ramp.
    void setColorMode(int mode);
    // The allowed range; loads the histogram of the stored batch.
    void setLimits(float min, float max);
    void setCurrentRange(float min, float max);
    void currentRange(double* min, double* max);
    // The time-axis rows of the hidden sampling box.
    void getYRange(std::uint16_t* ymin, std::uint16_t* ymax);

  protected:
    // Leaving through the title bar keeps the values, as OK does.
    void closeEvent(QCloseEvent* event) override;

  private slots:
    void on_pushButton_ok_clicked();
    void on_pushButton_cancal_clicked();
    void on_pushButton_height_auto_clicked();
    void on_radioButton_auto_up_toggled(bool checked);
    void on_radioButton_auto_down_toggled(bool checked);

  private:
    void showRange(float min, float max);
    void loadHistogram();

    std::unique_ptr<Ui::D3dSetDialog> ui;
    QButtonGroup* priorityGroup;
    bool upFirst = true;
};
