/*
 * Builds a black QCustomPlot: graph 0 for the data, a pixmap item stretched from row 0 down to
 * -imageRows, and dashed grid graphs placed by replotGrid. Fixed tickers take one division of the
 * visible range after each reset, zoom or scroll. The A/B marker lines report column positions,
 * which onABChange turns into X table values for the read-out. imageRows, the zoom levels and the
 * grid graphs are state kept between calls.
 */
#include "views/height/height_cahrt_view.h"

#include <algorithm>
#include <cmath>

#include "views/height/grid_line_positions.h"
#include "views/height/height_chart_zoom.h"
#include "views/height/height_x_table.h"

namespace {

// Alpha 200 of 255, shared by the frame axes, the axis grids and the dashed grid graphs.
const QColor frameColour(50, 50, 50, 200);
// The image always spans this many rows until the first image gives its own count.
constexpr double initialImageRows = 30000.0;

// The chart scales its picture to the view: a single pixel costs nothing to scale and shows
// black as a black picture of any size does.
QPixmap blackPixel() {
    QPixmap black(1, 1);
    black.fill(Qt::black);
    return black;
}

}  // namespace

// setUpPlot must run before the connect because it creates abLines. The direct connection runs
// onABChange in the emitting thread at once.
HeightCahrtView::HeightCahrtView(QWidget* parent)
    : QCustomPlot(parent), refreshTimer(this), readout(this) {
    setUpPlot();
    refreshTimer.setInterval(200);
    connect(&refreshTimer, &QTimer::timeout, this, &HeightCahrtView::slot_OnTimmerTask);
    refreshTimer.start();
    readout.hide();
    connect(abLines.get(), &qcustomplot_alline::signal_ABChange, this, &HeightCahrtView::onABChange,
            Qt::DirectConnection);
}

void HeightCahrtView::setUpPlot() {
    // Added first so that graph(0) is this graph; the grid graphs come later.
    addGraph()->setSelectable(QCP::stNone);
    setBackground(QBrush(Qt::black));
    for (QCPAxis* axis : {xAxis, yAxis, xAxis2, yAxis2}) axis->setTickLabelColor(Qt::white);
    yAxis2->setLabel(QStringLiteral(" "));
    yAxis2->setLabelPadding(20);
    for (QCPAxis* axis : {xAxis2, yAxis2}) {
        axis->setTickLength(0, 0);
        axis->setSubTicks(false);
    }
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->setLabelColor(Qt::white);
        axis->setBasePen(QPen(Qt::white));
        axis->setTickPen(QPen(Qt::white));
        axis->setTickLength(0, 5);
        axis->setSubTicks(false);
        axis->setTickLabelSide(QCPAxis::lsOutside);
    }
    for (QCPAxis* axis : {xAxis2, yAxis2}) {
        axis->setBasePen(QPen(frameColour));
        axis->setTickPen(QPen(frameColour));
    }
    const QPen gridPen(QBrush(frameColour), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    xAxis->grid()->setPen(gridPen);
    yAxis->grid()->setPen(gridPen);
    xAxis->grid()->setSubGridPen(
        QPen(QBrush(frameColour), 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    xAxis->grid()->setZeroLinePen(Qt::NoPen);
    yAxis->grid()->setZeroLinePen(Qt::NoPen);
    xAxis2->setVisible(true);
    yAxis2->setVisible(true);
    xAxis->setRange(0, xMax);
    yAxis->setRange(yMin, yMax);
    axisRect()->setupFullAxesBox(false);
    graph(0)->setPen(QPen(QColor(255, 255, 0, 255)));
    // The dashed grid graphs take the place of the axis grids.
    xAxis->grid()->setVisible(false);
    yAxis->grid()->setVisible(false);

    imageItem = new QCPItemPixmap(this);
    imageItem->setScaled(true, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The top-left corner sits at (0, 0); the bottom stays at -30000 rows until spanRows moves it.
    imageItem->topLeft->setCoords(xMin, yMax);
    imageItem->bottomRight->setCoords(xMax, -initialImageRows);

    xTicker = QSharedPointer<HeightCahrtView_QCPAxisTickerFixed>::create();
    // ssNone keeps each tick step exactly as set instead of letting the ticker rescale it.
    xTicker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
    xTicker->setTickStep(HeightXTable::chartColumns / xDivisions);
    xAxis->setTicker(xTicker);
    yTicker = QSharedPointer<HeightCahrtView_Y_QCPAxisTickerFixed>::create();
    yTicker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
    // 30000 / 10 gives a first step of 3000 rows.
    yTicker->setTickStep(initialImageRows / yDivisions);
    yAxis->setTicker(yTicker);

    abLines = std::make_shared<qcustomplot_alline>(this, false, nullptr);
}

// Sets the ranges, sends both signals, then moves the tick steps; nothing is redrawn until the
// next replot.
void HeightCahrtView::resetAxes() {
    xAxis->setRange(xMin, xMax);
    yAxis->setRange(yMin, yMax);
    emitRangeChange(xAxis);
    emitRangeChange(yAxis);
    updateTickSteps();
}

void HeightCahrtView::replotGrid() {
    drawGridLines(yDivisions, xDivisions);
    replot(rpRefreshHint);
}

void HeightCahrtView::setLines(double lines) {
    // yMin changes even when the picture below is left alone.
    yMin = -lines;
    // A picture over more rows than the chart shows would be scaled to many times the view's
    // height at every replot: only its top, over the rows still shown, stays.
    const QPixmap shown = imageItem->pixmap();
    if (lines >= imageRows || shown.isNull()) return;
    // Example: imageRows 30000, a 2048-row picture and 3000 lines give ceil(204.8) = 205 rows
    // kept, spanned over 30000·205/2048 ≈ 3002.9 rows, so the kept rows keep their scale.
    const int keptRows = std::clamp(
        static_cast<int>(std::ceil(shown.height() * lines / imageRows)), 1, shown.height());
    imageItem->setPixmap(shown.copy(0, 0, shown.width(), keptRows));
    // A picture of one row looks the same over any span.
    spanRows(shown.height() == 1 ? lines : imageRows * keptRows / shown.height());
}

void HeightCahrtView::setRanges(double x0, double x1, double y0, double y1) {
    xAxis->setRange(x0, x1);
    yAxis->setRange(y0, y1);
}

void HeightCahrtView::setXTable(const QVector<double>& x) {
    // assign tells whether the grid was taken; a refused grid costs no replot.
    if (heightXTable().assign(x)) replotGrid();
}

double HeightCahrtView::xTableValue(int i) const { return heightXTable().entry(i); }

void HeightCahrtView::setBackgroundImage(const QPixmap& pm, int lines) {
    // A null pixmap keeps the old picture, but the span and the replot still happen.
    if (!pm.isNull()) imageItem->setPixmap(pm);
    if (lines != imageRows) spanRows(lines);
    replotGrid();
}

void HeightCahrtView::setBlackBackground(int lines) { setBackgroundImage(blackPixel(), lines); }

void HeightCahrtView::spanRows(double rows) {
    // Rows run downward as negative Y, so the bottom edge is at -rows.
    imageItem->bottomRight->setCoords(xMax, -rows);
    imageRows = rows;
}

void HeightCahrtView::zoomInX() { zoomAxis(xAxis, true, zoomX, maxZoomX, stepX, xMin, xMax); }

void HeightCahrtView::zoomOutX() { zoomAxis(xAxis, false, zoomX, maxZoomX, stepX, xMin, xMax); }

void HeightCahrtView::zoomInY() { zoomAxis(yAxis, true, zoomY, maxZoomY, stepY, yMin, yMax); }

void HeightCahrtView::zoomOutY() { zoomAxis(yAxis, false, zoomY, maxZoomY, stepY, yMin, yMax); }

void HeightCahrtView::zoomAxis(QCPAxis* axis, bool in, int& level, int maxLevel, int step,
                               double min, double max) {
    // level counts the steps taken from the reset view; when it is already at its limit, nothing
    // changes and no signal is sent.
    if (in) {
        if (level >= maxLevel) return;
        ++level;
        axis->setRange(heightZoomedIn(axis->range(), step));
    } else {
        if (level <= 0) return;
        --level;
        axis->setRange(heightZoomedOut(axis->range(), step, min, max));
    }
    // The signal goes before the tick steps; updateTickSteps reads the range the axis now holds.
    emitRangeChange(axis);
    updateTickSteps();
}

void HeightCahrtView::scrollX(double left) {
    // Keeps the visible width. Unlike zoom, scrolling sends no range signal and does not replot.
    xAxis->setRange(left, left + xAxis->range().size());
    updateTickSteps();
}

void HeightCahrtView::scrollY(double top) {
    yAxis->setRange(top - yAxis->range().size(), top);
    updateTickSteps();
}

void HeightCahrtView::showABLines(double, double) {
    const QCPRange visible = xAxis->range();
    // Example: a visible range of 0..4095 puts A at 1365 and B at 2730.
    const double third = visible.size() / 3;
    abLines->setRange(visible.lower + third, visible.upper - third);
    abLines->showLines();
    replot(rpRefreshHint);
    placeReadout();
}

void HeightCahrtView::hideABLines() {
    abLines->hideLines();
    readout.hide();
}

void HeightCahrtView::setABLocked(bool on) { abLines->setLocked(on); }

void HeightCahrtView::placeReadout() {
    // The read-out shows only while the markers are visible.
    if (!abLines->current().visible) return;
    // A fixed 200 × 70 box, 25 px from the right edge and 30 px from the bottom.
    readout.setGeometry(width() - 225, height() - 100, 200, 70);
    readout.show();
}

void HeightCahrtView::setGraphData(const QVector<double>& keys, const QVector<double>& values) {
    std::lock_guard<std::mutex> lock(dataMutex);
    this->keys = keys;
    this->values = values;
    // Passing false for alreadySorted lets QCustomPlot sort the keys itself.
    graph(0)->setData(keys, values, false);
}

void HeightCahrtView::fitRanges() {
    std::lock_guard<std::mutex> lock(dataMutex);
    // With no data both ranges stay as they are.
    if (keys.isEmpty() || values.isEmpty()) return;
    // Each axis spans from its minimum to its maximum value, with no margin.
    const auto [keyMin, keyMax] = std::minmax_element(keys.cbegin(), keys.cend());
    const auto [valueMin, valueMax] = std::minmax_element(values.cbegin(), values.cend());
    xAxis->setRange(*keyMin, *keyMax);
    yAxis->setRange(*valueMin, *valueMax);
}

void HeightCahrtView::slot_OnTimmerTask() {}

void HeightCahrtView::mouseDoubleClickEvent(QMouseEvent* event) {
    QCustomPlot::mouseDoubleClickEvent(event);
    // Only a plain left button, with no other button held, resets the axes.
    if (event->buttons() == Qt::LeftButton) resetAxes();
}

void HeightCahrtView::resizeEvent(QResizeEvent* event) {
    QCustomPlot::resizeEvent(event);
    // Placed after the base resize so that width() and height() are already the new size.
    placeReadout();
    update();
}

void HeightCahrtView::drawGridLines(int h, int v) {
    // The h + v graphs are made once, on the first call. A later call with another count returns
    // early and leaves the old lines as they are.
    if (gridGraphs.empty()) {
        for (int i = 0; i < h + v; ++i) {
            QCPGraph* line = addGraph();
            line->setPen(QPen(frameColour, 1, Qt::DashLine));
            gridGraphs.push_back(line);
        }
    }
    if (gridGraphs.size() != static_cast<std::size_t>(h + v)) return;
    const QCPRange x = xAxis->range();
    const QCPRange y = yAxis->range();
    // Positions come from the current ranges, so the grid follows a zoom or scroll only when
    // replotGrid runs.
    const QVector<double> rows = gridLinePositions(y.lower, y.upper, h);
    const QVector<double> columns = gridLinePositions(x.lower, x.upper, v);
    for (int k = 0; k < h; ++k) {
        gridGraphs[k]->setData({x.lower, x.upper}, {rows[k], rows[k]});
    }
    for (int k = 0; k < v; ++k) {
        gridGraphs[h + k]->setData({columns[k], columns[k]}, {y.lower, y.upper});
    }
}

void HeightCahrtView::updateTickSteps() {
    const QCPRange x = xAxis->range();
    // Example: a range of 0..4095 with 8 divisions gives steps of 511.875 from 0, so ticks fall on
    // both ends of the range.
    xTicker->setTickStep(x.size() / xDivisions);
    xTicker->setTickOrigin(x.lower);
    const QCPRange y = yAxis->range();
    yTicker->setTickStep(y.size() / yDivisions);
    yTicker->setTickOrigin(y.lower);
}

void HeightCahrtView::emitRangeChange(QCPAxis* axis) {
    const QCPRange r = axis->range();
    // Truncated toward zero; the signal carries the full limits beside the range.
    const QPointF truncated(static_cast<int>(r.lower), static_cast<int>(r.upper));
    if (axis == xAxis) {
        emit signal_rangChangeX(truncated, xMin, xMax);
    } else {
        emit signal_rangChangeY(truncated, yMin, yMax);
    }
}

void HeightCahrtView::onABChange(qcustomplot_alline::ABStruct abval) {
    abval.kind = 1;
    const HeightXTable& table = heightXTable();
    // A and B arrive as column positions and leave as the X table's values for those columns.
    abval.a = table.atColumn(abval.a);
    abval.b = table.atColumn(abval.b);
    readout.slot_recvabdatas(abval);
}
