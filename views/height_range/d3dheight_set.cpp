/*
 * Draws a HeightHistogramBar and feeds it the mouse. The bar holds the bins, bar lengths, marker
 * rows and drag state. This widget passes histogram calls through, repaints after changes, and
 * turns marker rows into heights for signal_now_range_change. The layout is made on a paint while
 * the bar reports none.
 */
#include "views/height_range/d3dheight_set.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QString grayRamp = QStringLiteral(":/res/res/imgs/gray.png");
const QString colourRamp = QStringLiteral(":/res/res/img2/img-jianbian.png");

// Bars shorter than this (20 % of the histogram width) are drawn at double length, so that
// thinly populated heights stay visible.
constexpr int shortBar = HeightHistogramBar::histogramWidth / 5;
// The fan lines and the markers start this far left of the histogram.
constexpr int markerLead = 5;

}  // namespace

d3dheight_set::d3dheight_set(QWidget* parent) : QWidget(parent), gradient_(grayRamp) {
    setMouseTracking(true);
    update();
}

void d3dheight_set::set_gradient(int mode) { gradient_.load(mode != 0 ? colourRamp : grayRamp); }

void d3dheight_set::setLimits(double lower, double upper) { bar_.setLimits(lower, upper); }

void d3dheight_set::clear_histogram() { bar_.clearHistogram(); }

void d3dheight_set::add_value(double height) { bar_.addValue(height); }

void d3dheight_set::add_heights(const std::vector<std::vector<double>>& rows, int first, int end,
                                int width, double floor) {
    bar_.addHeights(rows, first, end, width, floor);
}

void d3dheight_set::normalize_histogram() {
    bar_.normalizeHistogram();
    update();
}

void d3dheight_set::set_markers(double min, double max) {
    // Without a range from the limits, the markers stay where they were and nothing repaints.
    if (bar_.setMarkers(min, max)) update();
}

void d3dheight_set::auto_adjust(bool upFirst) {
    // Before a histogram is normalized there are no bar lengths, so nothing moves or is reported.
    if (!bar_.autoAdjust(upFirst)) return;
    update();
    emit_range();
}

void d3dheight_set::emit_range() {
    if (!bar_.hasRange()) return;
    // With limits 0..10, a row halfway down the bar converts to 5.
    const double upper = bar_.heightAtRow(bar_.upperMarkerRow());
    const double lower = bar_.heightAtRow(bar_.lowerMarkerRow());
    qDebug().nospace() << "upval:" << upper << ",downval:" << lower;
    // Lower goes first, as D3dSetDialog::showRange(min, max) takes it.
    emit signal_now_range_change(static_cast<float>(lower), static_cast<float>(upper));
}

void d3dheight_set::mousePressEvent(QMouseEvent* event) { bar_.press(event->pos()); }

void d3dheight_set::mouseMoveEvent(QMouseEvent* event) {
    const QPoint position = event->pos();
    // Outside the histogram's columns the cursor and markers are left alone, yet the widget still
    // repaints.
    if (bar_.insideHistogramColumns(position)) {
        setCursor(bar_.nearMarker(position) ? Qt::SizeVerCursor : Qt::ArrowCursor);
        // move reports a change only for a grabbed marker that stays on the bar and short of the
        // other one, so hovering emits nothing.
        if (bar_.move(position)) emit_range();
    }
    update();
}

void d3dheight_set::mouseReleaseEvent(QMouseEvent*) { bar_.release(); }

void d3dheight_set::paintEvent(QPaintEvent*) {
    // Layout needs the widget's size, so it is made when painting; the constructor's update() asks
    // for a first paint.
    if (!bar_.laidOut()) bar_.layOut(width(), height());
    const QPoint gradientTop = bar_.gradientTopLeft();
    const QPoint gradientBottom = bar_.gradientBottomRight();
    const QPoint histogramTop = bar_.histogramTopLeft();
    const QPoint histogramBottom = bar_.histogramBottomRight();
    const int markerLeft = histogramTop.x() - markerLead;

    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 1));
    // The frame is two pixels smaller than the widget, which keeps its right and bottom lines
    // inside it.
    painter.drawRect(0, 0, bar_.frameWidth(), bar_.frameHeight());
    painter.drawPixmap(QRect(gradientTop, QSize(gradientBottom.x() - gradientTop.x(),
                                                gradientBottom.y() - gradientTop.y())),
                       gradient_);

    painter.setPen(QPen(Qt::green, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(histogramTop, QSize(histogramBottom.x() - histogramTop.x(),
                                               histogramBottom.y() - histogramTop.y())));
    painter.setBrush(Qt::NoBrush);

    // The whole gradient fans out onto the chosen range.
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPoint(gradientBottom.x(), gradientTop.y()),
                     QPoint(markerLeft, bar_.upperMarkerRow()));
    painter.drawLine(gradientBottom, QPoint(markerLeft, bar_.lowerMarkerRow()));

    painter.setPen(QPen(QColor(255, 128, 0), 1));
    for (const int row : {bar_.upperMarkerRow(), bar_.lowerMarkerRow()})
        painter.drawLine(markerLeft, row, histogramBottom.x(), row);

    painter.setPen(QPen(QColor(0, 0, 200), 1));
    const std::vector<int>& lengths = bar_.barLengths();
    for (std::size_t bin = 0; bin < lengths.size(); ++bin) {
        const int length = lengths[bin];
        // A bar of length 3 is drawn 6 long; empty bins draw nothing.
        const int drawn = length > 0 && length < shortBar ? 2 * length : length;
        // Bin 0 holds heights at the upper limit, so higher heights sit on higher rows.
        const int row = static_cast<int>(bin) + HeightHistogramBar::topOffset;
        if (drawn > 0) painter.drawLine(histogramTop.x(), row, histogramTop.x() + drawn, row);
    }
}
