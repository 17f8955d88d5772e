// The height chart: the gray height image stretched over columns 0..4095 and rows 0..-lines on
// a black QCustomPlot, with its own dashed grid, fixed tickers (X in millimetres, Y in rows),
// step zoom and the A/B marker lines with their read-out in millimetres.
#pragma once

#include <qcustomplot.h>

#include <QPointF>
#include <QTimer>
#include <QVector>
#include <memory>
#include <mutex>
#include <vector>

#include "views/height/height_chart_tickers.h"
#include "views/profile/ab_area_widgets.h"
#include "views/profile/qcustomplot_alline.h"

class HeightCahrtView : public QCustomPlot {
    Q_OBJECT

  public:
    explicit HeightCahrtView(QWidget* parent = nullptr);

    // X to [xMin, xMax], Y to [yMin, yMax] and both signals; shows at the next replot.
    void resetAxes();
    void replotGrid();
    // The image's row count: a reset shows rows 0 to -lines. Of a picture over more rows only
    // the top, over about these rows, stays until the next picture.
    void setLines(double lines);
    void setRanges(double x0, double x1, double y0, double y1);
    // The sensor's X grid (mm) for the labels and the read-out; refused grids leave it.
    void setXTable(const QVector<double>& x);
    double xTableValue(int i) const;
    // Shows pm (unless null) stretched over all columns and `lines` rows, then replots.
    void setBackgroundImage(const QPixmap& pm, int lines);
    // Shows black over all columns and `lines` rows, as a black picture would, then replots.
    void setBlackBackground(int lines);
    void zoomInX();
    void zoomOutX();
    void zoomInY();
    void zoomOutY();
    void scrollX(double left);
    void scrollY(double top);
    // A and B a third into the visible X range from either end; the arguments are not used.
    void showABLines(double, double);
    void hideABLines();
    void setABLocked(bool on);
    void placeReadout();
    void setGraphData(const QVector<double>& keys, const QVector<double>& values);
    void fitRanges();

    const qcustomplot_alline& abMarkers() const { return *abLines; }
    const ABAreaWidgets& abReadout() const { return readout; }

  signals:
    void signal_rangChangeX(QPointF x, double dminx, double dmaxx);
    void signal_rangChangeY(QPointF y, double dminy, double dmaxy);

  public slots:
    void slot_OnTimmerTask();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void setUpPlot();
    // The picture over rows 0 to -rows.
    void spanRows(double rows);
    void drawGridLines(int h, int v);
    void updateTickSteps();
    // One zoom step of `axis`: in while level < maxLevel, out while level > 0.
    void zoomAxis(QCPAxis* axis, bool in, int& level, int maxLevel, int step, double min,
                  double max);
    void emitRangeChange(QCPAxis* axis);
    void onABChange(qcustomplot_alline::ABStruct abval);

    double xMin = 0;
    double xMax = 4095.0;
    double yMin = -3000.0;
    double yMax = 0;
    int maxZoomX = 5;
    int stepX = 100;
    int zoomX = 0;
    int maxZoomY = 10;
    int stepY = 500;
    int zoomY = 0;
    int xDivisions = 8;
    int yDivisions = 10;
    QVector<double> keys;  // under dataMutex
    QVector<double> values;
    std::mutex dataMutex;
    QTimer refreshTimer;
    QCPItemPixmap* imageItem = nullptr;
    double imageRows = 0;  // the rows the picture spans, once one is set
    std::vector<QCPGraph*> gridGraphs;  // yDivisions horizontal, then xDivisions vertical
    QSharedPointer<HeightCahrtView_QCPAxisTickerFixed> xTicker;
    QSharedPointer<HeightCahrtView_Y_QCPAxisTickerFixed> yTicker;
    std::shared_ptr<qcustomplot_alline> abLines;
    ABAreaWidgets readout;
};
