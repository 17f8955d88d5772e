/*
 * Draws the live profile as one yellow graph on a black QCustomPlot. Its fixed-step tickers take
 * their origin and step from the visible range, so after each updateScale call an axis shows the
 * limits' number of divisions. Step zoom and pan use per-axis zoom levels (zoomLevelX,
 * zoomLevelZ): the span at level n is the full limit range less 2·n·step. Wheel zoom and left
 * drags are left to QCustomPlot and then clamped to the limits. Two qcustomplot_alline sets, Z and
 * X, feed the A/B read-out, and X marker changes first get the profile's height at each marker.
 */
#include "views/profile/out_line_chart_view2.h"

#include <algorithm>

#include "app/client/linelaser_client.h"

namespace {

// The X spacing from the connected sensor's device info, read anew on every call; hideABLines
// multiplies it to get the X lines' pick tolerance.
double pitchOfConnectedSensor() { return LinelaserClient::instance().copyDeviceInfo().xPitch; }

// The first point at or beyond `x`, or `fallback` when there is none.
double heightAt(const QVector<double>& xs, const QVector<double>& zs, double x, double fallback) {
    // A linear scan, so xs need not be sorted; on ascending X it finds the first sample at or
    // right of x, e.g. xs {0, 0.5, 1.0} and x 0.7 give zs[2].
    const auto found = std::find_if(xs.cbegin(), xs.cend(), [x](double p) { return p >= x; });
    return found == xs.cend() ? fallback : zs[static_cast<int>(found - xs.cbegin())];
}

}  // namespace

// readout is a member widget parented to the chart, so it is drawn over the plot; placeReadout
// gives it its place and shows it.
OutLineChartView2::OutLineChartView2(QWidget* parent) : QCustomPlot(parent), readout(this) {
    captionItem = new QCPItemText(this);
    captionItem->setPositionAlignment(Qt::AlignRight | Qt::AlignTop);
    captionItem->position->setType(QCPItemPosition::ptAxisRectRatio);
    // In axis-rect ratio coordinates, (0.999, 0) pins the caption's top-right corner near the
    // rect's top-right corner, so it stays put through zoom and pan.
    captionItem->position->setCoords(0.999, 0);
    QFont font(QStringLiteral("sans-serif"), 12);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setWeight(6);
    captionItem->setFont(font);
    captionItem->setPen(QPen(Qt::black));
    captionItem->setColor(Qt::white);
    captionItem->setPadding(QMargins(2, 2, 2, 2));
    captionItem->setTextAlignment(Qt::AlignLeft);

    setBackground(QBrush(Qt::black));
    // Adds the top and right axes to close the box; false leaves their ranges unlinked from the
    // bottom and left axes.
    axisRect()->setupFullAxesBox(false);
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    setSelectionRectMode(QCP::srmZoom);
    const QPen gridPen(QColor(50, 50, 50, 200), 1, Qt::DashLine);
    for (QCPAxis* axis : {xAxis, yAxis, xAxis2, yAxis2}) {
        axis->setBasePen(QPen(Qt::white));
        axis->setTickPen(QPen(Qt::white));
        axis->setSubTickPen(QPen(Qt::white));
        axis->setTickLabelColor(Qt::white);
        axis->setLabelColor(Qt::white);
        axis->grid()->setPen(gridPen);
        axis->grid()->setZeroLinePen(Qt::NoPen);
    }
    xTicker = QSharedPointer<MyQCPAxisTickerFixed>::create();
    yTicker = QSharedPointer<MyQCPAxisTickerFixed>::create();
    // ssNone keeps the tick step exactly as updateScale sets it instead of rounding it to a nicer
    // value.
    xTicker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
    yTicker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
    xAxis->setTicker(xTicker);
    yAxis->setTicker(yTicker);
    const ProfileChartLimits limits = profileChartLimits();
    xAxis->setRange(limits.xMin, limits.xMax);
    yAxis->setRange(limits.zMin, limits.zMax);
    // Graph 0 is the profile that setData fills.
    addGraph()->setPen(QPen(QColor(255, 255, 0, 255)));
    zLines = std::make_shared<qcustomplot_alline>(this, true);
    xLines = std::make_shared<qcustomplot_alline>(this, false);
    // Besides setting the ranges, this fills the caption and emits the first range signals.
    resetRanges();

    const int width = LinelaserClient::instance().profileWidth();
    // The buffers are sized once, to the profile width; setData never grows them, so longer input
    // is cut to this width.
    xData.resize(width);
    zData.resize(width);
    readout.hide();
    // Z marker changes go straight to the read-out; X marker changes go through onXLinesChange so
    // the profile heights can be filled in.
    connect(zLines.get(), &qcustomplot_alline::signal_ABChange, &readout,
            &ABAreaWidgets::slot_recvabdatas);
    connect(xLines.get(), &qcustomplot_alline::signal_ABChange, this,
            &OutLineChartView2::onXLinesChange);
}

void OutLineChartView2::setData(const QVector<double>& x, const QVector<double>& z) {
    // n is the smallest of the three sizes, e.g. x and z of 800 with a width of 640 copy 640
    // points; shorter input leaves the rest of the buffers as an earlier call (or the zero fill)
    // left them.
    const int n = std::min({x.size(), z.size(), xData.size()});
    std::copy_n(x.cbegin(), n, xData.begin());
    std::copy_n(z.cbegin(), n, zData.begin());
    const double zMax = profileChartLimits().zMax;
    // appliedZMax starts at 0, so the first call with a non-zero Z limit resets the ranges; later
    // calls reset only when the limit changes.
    if (appliedZMax != zMax) {
        appliedZMax = zMax;
        resetRanges();
    }
    // Re-emits both marker sets, so the read-out is recomputed against the new profile; X markers
    // read zData in onXLinesChange.
    xLines->emitChange();
    zLines->emitChange();
    graph(0)->setData(xData, zData);
    replot();
}

void OutLineChartView2::zoomInX() { zoomAxis(xAxis, true); }
void OutLineChartView2::zoomOutX() { zoomAxis(xAxis, false); }
void OutLineChartView2::zoomInZ() { zoomAxis(yAxis, true); }
void OutLineChartView2::zoomOutZ() { zoomAxis(yAxis, false); }

void OutLineChartView2::zoomAxis(QCPAxis* axis, bool in) {
    const AxisLimits limits = limitsOf(axis);
    int& level = zoomLevelOf(axis);
    // Levels run from 0 to limits.zoomLevels: zooming in at the top level or out at level 0
    // returns with nothing changed.
    if (in ? level >= limits.zoomLevels : level < 1) return;
    const int next = in ? level + 1 : level - 1;
    const double span = limits.span(next);
    // The limits' rule gives steps of 500 even for spans of a few millimetres: a step that
    // would leave nothing to show is refused.
    if (span <= 0) return;
    level = next;
    const QCPRange visible = axis->range();
    if (in) {
        // Example: limits 0..100, step 10, visible 0..100 at level 0; level 1 has span 80, so
        // upper becomes 90 and the range 10..90.
        const double upper = visible.upper - limits.step;
        axis->setRange(upper - span, upper);
    } else {
        // Example: from 10..90 at level 1, upper becomes min(100, 100) = 100 and the span 100,
        // giving 0..100; a lower edge below the minimum slides the whole range up to start at the
        // minimum.
        double upper = std::min(visible.upper + limits.step, limits.max);
        double lower = upper - span;
        if (lower < limits.min) {
            lower = limits.min;
            upper = limits.min + span;
        }
        axis->setRange(lower, upper);
    }
    // Recomputes ticks and caption for the changed axis only.
    updateScale(axis == xAxis);
    emitRange(axis);
    replot();
}

void OutLineChartView2::resetRanges() {
    const ProfileChartLimits limits = profileChartLimits();
    zoomLevelX = 0;
    zoomLevelZ = 0;
    xAxis->setRange(limits.xMin, limits.xMax);
    yAxis->setRange(limits.zMin, limits.zMax);
    updateScale(false);
    updateScale(true);
    emit signal_rangChangeX(QPointF(limits.xMin, limits.xMax));
    emit signal_rangChangeY(QPointF(limits.zMin, limits.zMax));
    replot();
}

void OutLineChartView2::panX(double dx) { pan(xAxis, dx); }
void OutLineChartView2::panZ(double dz) { pan(yAxis, dz); }

// Moves the upper edge by d and puts the lower edge one level span below it, the span truncated to
// an integer (79.6 becomes 79). Unlike zoomAxis, it emits no range signal.
void OutLineChartView2::pan(QCPAxis* axis, double d) {
    const AxisLimits limits = limitsOf(axis);
    const double span = limits.span(zoomLevelOf(axis));
    const double upper = axis->range().upper + d;
    axis->setRange(upper - static_cast<int>(span), upper);
    updateScale(axis == xAxis);
    replot();
}

void OutLineChartView2::showZLines(double a, double b) {
    zLines->setRange(a, b);
    zLines->showLines();
    replot();
    placeReadout();
}

void OutLineChartView2::showXLines(double a, double b) {
    xLines->setRange(a, b);
    xLines->showLines();
    replot();
    placeReadout();
}

void OutLineChartView2::hideABLines() {
    zLines->hideLines();
    xLines->hideLines();
    readout.hide();
    // The X lines' pick tolerance is 20 sensor pitches, re-read each time the lines are hidden;
    // e.g. a 0.05 mm pitch gives 1 mm.
    xLines->xTolerance = 20 * pitchOfConnectedSensor();
    replot();
}

void OutLineChartView2::setABLocked(bool locked) {
    (zLines->current().visible ? zLines : xLines)->setLocked(locked);
}

void OutLineChartView2::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // A left press turns rectangle zoom off and sets mouseMode so that mouseMoveEvent clamps
        // the dragged range.
        setSelectionRectMode(QCP::srmNone);
        mouseMode = 1;
        // Shown lines take the drag themselves.
        const bool linesShown = zLines->current().visible || xLines->current().visible;
        setInteractions(linesShown ? QCP::Interactions()
                                   : QCP::Interactions(QCP::iRangeDrag | QCP::iRangeZoom));
    } else if (event->button() == Qt::RightButton) {
        // A right drag draws a zoom rectangle; mouseMode 2 keeps mouseMoveEvent from clamping
        // during it.
        setSelectionRectMode(QCP::srmZoom);
        mouseMode = 2;
    }
    // The base handler runs after the interactions are set, so this press already uses them.
    QCustomPlot::mousePressEvent(event);
}

void OutLineChartView2::mouseReleaseEvent(QMouseEvent* event) {
    mouseMode = 0;
    QCustomPlot::mouseReleaseEvent(event);
}

void OutLineChartView2::mouseDoubleClickEvent(QMouseEvent* event) {
    QCustomPlot::mouseDoubleClickEvent(event);
    // The base handler runs first; only a left double-click then resets both axes and zoom levels.
    if (event->buttons() & Qt::LeftButton) resetRanges();
}

void OutLineChartView2::mouseMoveEvent(QMouseEvent* event) {
    QCustomPlot::mouseMoveEvent(event);
    if (mouseMode == 1) clampToLimits();
}

void OutLineChartView2::wheelEvent(QWheelEvent* event) {
    QCustomPlot::wheelEvent(event);
    // Wheel zoom changes the range but not the zoom levels; the range is clamped and the ticks
    // re-derived afterwards.
    clampToLimits();
    updateScale(false);
    updateScale(true);
}

void OutLineChartView2::resizeEvent(QResizeEvent* event) {
    QCustomPlot::resizeEvent(event);
    placeReadout();
    update();
}

OutLineChartView2::AxisLimits OutLineChartView2::limitsOf(QCPAxis* axis) const {
    return limitsOf(axis, profileChartLimits());
}

OutLineChartView2::AxisLimits OutLineChartView2::limitsOf(QCPAxis* axis,
                                                          const ProfileChartLimits& l) const {
    // The X axis takes the X limits; any other axis gets the Z limits.
    if (axis == xAxis) {
        return {l.xMin, l.xMax, l.xStep, static_cast<int>(l.xZoomLevels), l.xDivisions};
    }
    return {l.zMin, l.zMax, l.zStep, static_cast<int>(l.zZoomLevels), l.zDivisions};
}

// Returns a reference so that zoomAxis can store the new level in place.
int& OutLineChartView2::zoomLevelOf(QCPAxis* axis) {
    return axis == xAxis ? zoomLevelX : zoomLevelZ;
}

void OutLineChartView2::emitRange(QCPAxis* axis) {
    const QPointF range(axis->range().lower, axis->range().upper);
    if (axis == xAxis) {
        emit signal_rangChangeX(range);
    } else {
        emit signal_rangChangeY(range);
    }
}

void OutLineChartView2::clampToLimits() {
    const ProfileChartLimits all = profileChartLimits();
    for (QCPAxis* axis : {xAxis, yAxis}) {
        const AxisLimits limits = limitsOf(axis, all);
        // The span is not kept: a range dragged past a limit is cut there.
        if (limits.min >= axis->range().lower) axis->setRange(limits.min, axis->range().upper);
        if (axis->range().upper >= limits.max) axis->setRange(axis->range().lower, limits.max);
    }
}

void OutLineChartView2::updateScale(bool x) {
    const ProfileChartLimits all = profileChartLimits();
    const AxisLimits xLimits = limitsOf(xAxis, all);
    const AxisLimits zLimits = limitsOf(yAxis, all);
    QCPAxis* axis = x ? xAxis : yAxis;
    const QSharedPointer<MyQCPAxisTickerFixed>& ticker = x ? xTicker : yTicker;
    ticker->setTickOrigin(axis->range().lower);
    // Ticks start at the lower edge and split the visible range into `divisions` equal steps, e.g.
    // 10..90 with 8 divisions gives a tick every 10.
    ticker->setTickStep(axis->range().size() / (x ? xLimits : zLimits).divisions);
    // The caption comes from the zoom level's span, not the visible range, so after wheel zoom or
    // clamping it keeps the level's value while the ticks follow the actual range.
    const double xPerDivision = xLimits.span(zoomLevelX) / xLimits.divisions;
    const double zPerDivision = zLimits.span(zoomLevelZ) / zLimits.divisions;
    captionItem->setText(captionFormat.arg(QString::number(xPerDivision, 'f', 2),
                                           QString::number(zPerDivision, 'f', 2)));
}

void OutLineChartView2::placeReadout() {
    if (!zLines->current().visible && !xLines->current().visible) return;
    // A fixed 200×70 box, 25 px from the right edge and 30 px from the bottom.
    readout.setGeometry(width() - 225, height() - 100, 200, 70);
    readout.show();
}

void OutLineChartView2::onXLinesChange(qcustomplot_alline::ABStruct abval) {
    if (!xData.isEmpty()) {
        // Each marker's height becomes the profile height at the first sample at or beyond it;
        // where no sample reaches that far, the height from the marker set is kept.
        abval.aZ = heightAt(xData, zData, abval.a, abval.aZ);
        abval.bZ = heightAt(xData, zData, abval.b, abval.bZ);
    }
    readout.slot_recvabdatas(abval);
}
