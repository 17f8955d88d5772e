// The right-hand page of the tilt and height correction: it measures the tilt of the live
// profile between the two areas that the chart form reports, proposes the correction that
// leaves a wanted angle, and registers it with the areas (registers 325 to 329). The height
// page only shows the areas.
#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "views/profile/kvco_btn_env.h"
#include "views/profile/laser_correction.h"

namespace Ui {
class InclineSetForm;
}

class InclineSetForm : public QWidget {
    Q_OBJECT

  public:
    explicit InclineSetForm(QWidget* parent = nullptr);
    ~InclineSetForm() override;

    // 0 the tilt page, 1 the height page.
    void setPage(int page);
    // Shows the registered angle (register 325); a failed read leaves the box as it was.
    void showCurrentAngle();
    // Shows the areas on the current page; on the tilt page, outside batch mode, also
    // measures the angle of the live profile between them.
    void setCorrectionAreas(const kvco::laser_correction& areas);

  signals:
    void signal_btn_env(kvco::enumBtnEnv env);
    // The last measured angle, after each registration.
    void signal_thetaangle(double theta);

  private slots:
    void on_pushButton_close_clicked();
    void on_pushButton_k_save_clicked();
    void on_doubleSpinBox_k_cal_after_valueChanged(double val);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void measureTilt(const kvco::laser_correction& areas);
    void showProposal();

    std::unique_ptr<Ui::InclineSetForm> ui;
    std::vector<double> xValues;  // mm
    std::vector<double> zValues;  // mm
    double theta = 0.0;           // degrees, the last measured angle
    // False while an area of the last measurement held no point: nothing to propose.
    bool thetaValid = true;
};
