// A profile chart on QCustomPlot: the profile in yellow on black, fixed-step ticks with a
// mm/div caption, step zoom within the axis limits, wheel zoom and drag clamped to them, and
// two sets of A/B marker lines (Z and X) with their read-out.
#pragma once

#include <qcustomplot.h>

#include <QPointF>
#include <QVector>
#include <memory>

#include "views/profile/ab_area_widgets.h"
#include "views/profile/my_qcp_axis_ticker_fixed.h"
#include "views/profile/profile_chart_limits.h"
#include "views/profile/qcustomplot_alline.h"

class OutLineChartView2 : public QCustomPlot {
    Q_OBJECT

  public:
    explicit OutLineChartView2(QWidget* parent = nullptr);

    // Up to the profile width of points (mm); a change of the Z limit resets both ranges.
    void setData(const QVector<double>& x, const QVector<double>& z);
    // One step of `step` off each end, up to the allowed levels, and back out; a step that
    // would leave no span at all is refused.
    void zoomInX();
    void zoomOutX();
    void zoomInZ();
    void zoomOutZ();
    // Both axes to their limits, zoom levels 0.
    void resetRanges();
    void panX(double dx);
    void panZ(double dz);
    void showZLines(double a, double b);
    void showXLines(double a, double b);
    void hideABLines();
    // Locks the Z lines while they are shown, else the X lines.
    void setABLocked(bool locked);

    const qcustomplot_alline& zMarkers() const { return *zLines; }
    const qcustomplot_alline& xMarkers() const { return *xLines; }
    const ABAreaWidgets& abReadout() const { return readout; }
    QString caption() const { return captionItem->text(); }
    int xZoomLevel() const { return zoomLevelX; }
    int zZoomLevel() const { return zoomLevelZ; }

  signals:
    void signal_rangChangeX(QPointF x);
    void signal_rangChangeY(QPointF y);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The limits and step of one axis, copied from the shared limits.
    struct AxisLimits {
        double min;
        double max;
        double step;
        int zoomLevels;
        double divisions;
        // The visible span at a zoom level: the full range less one step at each end per level.
        double span(int level) const { return (max - min) - level * step * 2; }
    };
    AxisLimits limitsOf(QCPAxis* axis) const;
    AxisLimits limitsOf(QCPAxis* axis, const ProfileChartLimits& limits) const;
    int& zoomLevelOf(QCPAxis* axis);
    void zoomAxis(QCPAxis* axis, bool in);
    void emitRange(QCPAxis* axis);
    void pan(QCPAxis* axis, double d);
    void clampToLimits();
    void updateScale(bool x);
    void placeReadout();
    void onXLinesChange(qcustomplot_alline::ABStruct abval);

    QVector<double> xData;
    QVector<double> zData;
    int zoomLevelZ = 0;
    int zoomLevelX = 0;
    double appliedZMax = 0.0;  // the Z limit the ranges were last reset for
    QSharedPointer<MyQCPAxisTickerFixed> yTicker;
    QSharedPointer<MyQCPAxisTickerFixed> xTicker;
    QString captionFormat = QStringLiteral("X:[%1mm/div]\nZ:[%2mm/div]");
    QCPItemText* captionItem = nullptr;
    std::shared_ptr<qcustomplot_alline> zLines;
    std::shared_ptr<qcustomplot_alline> xLines;
    ABAreaWidgets readout;
    int mouseMode = 0;  // 0 none, 1 left button held, 2 right button held
};
