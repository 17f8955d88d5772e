// The left-hand page of the tilt and height correction: the live profile with the two
// correction areas as movable bands. It loads the areas the sensor stores and reports every
// change of them, loaded or dragged.
#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "views/profile/laser_correction.h"

class KvOutlineWidget;
namespace Ui {
class InclineChartForm;
}

class InclineChartForm : public QWidget {
    Q_OBJECT

  public:
    explicit InclineChartForm(QWidget* parent = nullptr);
    ~InclineChartForm() override;

    // Reads registers 326 to 329, shows the areas and emits them; `page` changes nothing.
    void loadCorrectionAreas(int page);
    // Draws the latest profile; the plot keeps what it shows in batch mode.
    void updateOutLine();
    // Draws the latest profile's X with every height invalid and resets the axes.
    void clearOutLine();

    const KvOutlineWidget& plot() const;

  signals:
    void signal_abarea_line_mode(kvco::laser_correction lcor);

  private slots:
    void on_pushButton_reset_clicked();
    void on_widget_2_slopeCorrectionLimitChanged(int beginLeftIndex, float beginLeftX,
                                                 int beginRightIndex, float beginRightX,
                                                 int endLeftIndex, float endLeftX,
                                                 int endRightIndex, float endRightX);

  private:
    void showProfile();

    std::unique_ptr<Ui::InclineChartForm> ui;
    std::vector<double> xValues;  // mm
    std::vector<double> zValues;  // mm
};
