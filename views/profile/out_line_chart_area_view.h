// A small Qt Charts view of the live profile with a rectangle that the user moves by mouse or
// arrow keys; every move is reported through signal_RectangleMove. The profile panel makes
// one hidden; while shown it refreshes the profile every 200 ms.
#pragma once

#include <QChartView>
#include <QPoint>

#include "views/profile/area_rectangle.h"

class LinelaserClient;
class QTimer;

namespace QtCharts {
class QLineSeries;
class QValueAxis;
}  // namespace QtCharts

class OutLineChartAreaView : public QtCharts::QChartView {
    Q_OBJECT

  public:
    explicit OutLineChartAreaView(QWidget* parent = nullptr);

    // Edges in value coordinates.
    void setRectangle(int xMin, int xMax, int yMin, int yMax);
    const AreaRectangle& rectangle() const { return area; }

  signals:
    void signal_RectangleMove(int xMin, int xMax, int yMin, int yMax);

  public slots:
    // Plots the client's latest profile, invalid heights included.
    void slot_OnTimmerCharts();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void buildChart();
    void drawRectangle();
    void moveRectangle(QPoint delta);
    QPointF valueAt(QPoint widgetPosition) const;

    QTimer* timer = nullptr;
    int timerInterval = 200;  // ms
    QtCharts::QValueAxis* axisX = nullptr;
    QtCharts::QValueAxis* axisY = nullptr;
    QtCharts::QLineSeries* profileSeries = nullptr;
    QtCharts::QLineSeries* rectSeries = nullptr;
    int axisXMax = 640;
    int axisYMax = 500;
    LinelaserClient* client = nullptr;
    bool dragging = false;
    QPoint lastPos;  // value coordinates of the drag's last step
    AreaRectangle area;
};
