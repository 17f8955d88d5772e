/*
 * Builds two graphs and two text labels on the plot and drives them from the plot's signals. A
 * zoom or pan redraws the lines across the new range, a press picks the line within tolerance,
 * each move drags it through setRange and sets the cursor, and a release drops it. All positions
 * live in `state`, and setRange sends it out. Nothing is drawn until showLines fills the graphs
 * and shows the labels.
 */
#include "views/profile/qcustomplot_alline.h"

#include <qcustomplot.h>

#include <cmath>

#include "app/named_colors.h"

namespace {

// Labels sit on the overlay layer outside the axis-rect clip and stay hidden until showLines
// places them. Pen and brush share one colour so colourLabels can recolour both.
QCPItemText* makeLabel(QCustomPlot* plot, const QString& text) {
    auto* label = new QCPItemText(plot);
    label->setLayer(QStringLiteral("overlay"));
    label->setClipToAxisRect(false);
    label->setPadding(QMargins(3, 0, 3, 0));
    label->setBrush(QBrush(unlockedLabelColor));
    label->setPen(QPen(unlockedLabelColor));
    label->setPositionAlignment(Qt::AlignLeft);
    label->setText(text);
    label->setVisible(false);
    return label;
}

void setLine(QCPGraph* graph, double x0, double y0, double x1, double y1) {
    // Two points make one straight segment; false tells QCustomPlot the keys are not known to be
    // sorted.
    graph->setData(QVector<double>{x0, x1}, QVector<double>{y0, y1}, false);
}

}  // namespace

qcustomplot_alline::qcustomplot_alline(QCustomPlot* plot, bool horizontal, QObject* parent)
    : QObject(parent), plot(plot) {
    state.horizontal = horizontal;
    graphA = plot->addGraph();
    graphB = plot->addGraph();
    graphA->setPen(QPen(unlockedLabelColor));
    graphB->setPen(QPen(unlockedLabelColor));
    labelA = makeLabel(plot, QStringLiteral("A"));
    labelB = makeLabel(plot, QStringLiteral("B"));

    // A range change on either axis reaches onAxisRangeChanged, which stretches the shown lines
    // over the new range.
    connect(plot->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            &qcustomplot_alline::onAxisRangeChanged);
    connect(plot->yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            &qcustomplot_alline::onAxisRangeChanged);
    connect(plot, &QCustomPlot::mouseMove, this, &qcustomplot_alline::onMouseMove);
    connect(plot, &QCustomPlot::mousePress, this, &qcustomplot_alline::onMousePress);
    connect(plot, &QCustomPlot::mouseRelease, this, &qcustomplot_alline::onMouseRelease);
}

void qcustomplot_alline::setRange(double a, double b) {
    if (!state.locked) {
        state.a = a;
        state.b = b;
    } else {
        // Example: locked with a=0 and b=10, setRange(3, 10) gives a=3 and b=13. When both
        // arguments differ, A's wins; when neither differs, nothing moves but the signal still
        // goes out.
        const double width = state.b - state.a;
        if (a != state.a) {
            state.a = a;
            state.b = a + width;
        } else if (b != state.b) {
            state.b = b;
            state.a = b - width;
        }
    }
    emit signal_ABChange(state);
}

void qcustomplot_alline::showLines() {
    if (!plot || !graphA || !graphB) return;
    state.visible = true;
    const QCPRange xRange = plot->xAxis->range();
    const QCPRange yRange = plot->yAxis->range();
    if (state.horizontal) {
        setLine(graphA, xRange.lower, state.a, xRange.upper, state.a);
        setLine(graphB, xRange.lower, state.b, xRange.upper, state.b);
        // Horizontal labels sit at the left edge, raised by labelOffsetValue. Vertical ones sit at
        // the top, shifted left of their line by labelOffsetKey.
        labelA->position->setCoords(xRange.lower + labelOffsetLeft, state.a + labelOffsetValue);
        labelB->position->setCoords(xRange.lower + labelOffsetLeft, state.b + labelOffsetValue);
    } else {
        setLine(graphA, state.a, yRange.lower, state.a, yRange.upper);
        setLine(graphB, state.b, yRange.lower, state.b, yRange.upper);
        labelA->position->setCoords(state.a - labelOffsetKey, yRange.upper);
        labelB->position->setCoords(state.b - labelOffsetKey, yRange.upper);
    }
    labelA->setVisible(true);
    labelB->setVisible(true);
}

void qcustomplot_alline::hideLines() {
    state.visible = false;
    if (!plot || !graphA || !graphB) return;
    labelA->setVisible(false);
    labelB->setVisible(false);
    graphA->data()->clear();
    graphB->data()->clear();
    plot->setCursor(Qt::ArrowCursor);
    plot->replot();
}

void qcustomplot_alline::setLocked(bool locked) {
    state.locked = locked;
    colourLabels(locked ? lockedLabelColor : unlockedLabelColor);
    plot->replot();
}

void qcustomplot_alline::emitChange() {
    if (state.visible) emit signal_ABChange(state);
}

void qcustomplot_alline::onAxisRangeChanged() {
    if (!state.visible) return;
    // Keep the lines across the whole new range after a zoom or pan.
    showLines();
    plot->replot();
}

void qcustomplot_alline::onMousePress(QMouseEvent* event) {
    if (!state.visible) return;
    const double p = positionOf(event);
    // The reset comes first so that a press away from both lines ends any drag. The test is
    // strict, so a press exactly one tolerance away grabs nothing.
    state.grabbed = 0;
    // A wins when both lines are within reach.
    if (std::abs(p - state.a) < tolerance()) {
        state.grabbed = 1;
    } else if (std::abs(p - state.b) < tolerance()) {
        state.grabbed = 2;
    }
}

void qcustomplot_alline::onMouseMove(QMouseEvent* event) {
    if (!state.visible) return;
    const double p = positionOf(event);
    const QCPRange yRange = plot->yAxis->range();
    // Dividing by 28000 and multiplying by 100 gives a 280th of the visible vertical range: 0 to
    // 1400 gives 5. It is refreshed on every move, but only horizontal lines use it.
    yTolerance = (yRange.upper - yRange.lower) / 28000.0 * 100.0;
    if (state.grabbed == 1) {
        // Every dragged step goes through setRange, which emits, so receivers see each step before
        // showLines moves the drawn line.
        setRange(p, state.b);
        showLines();
    } else if (state.grabbed == 2) {
        setRange(state.a, p);
        showLines();
    }
    // This is tested after the drag, so the dragged line stays under the mouse and keeps the
    // resize cursor.
    const bool nearLine =
        std::abs(p - state.a) < tolerance() || std::abs(p - state.b) < tolerance();
    const Qt::CursorShape dragShape = state.horizontal ? Qt::SizeVerCursor : Qt::SizeHorCursor;
    plot->setCursor(nearLine ? dragShape : Qt::ArrowCursor);
    plot->replot();
}

void qcustomplot_alline::onMouseRelease(QMouseEvent*) {
    if (state.visible) state.grabbed = 0;
}

double qcustomplot_alline::positionOf(QMouseEvent* event) const {
    return state.horizontal ? plot->yAxis->pixelToCoord(event->pos().y())
                            : plot->xAxis->pixelToCoord(event->pos().x());
}

double qcustomplot_alline::tolerance() const { return state.horizontal ? yTolerance : xTolerance; }

void qcustomplot_alline::colourLabels(const QColor& colour) {
    for (QCPItemText* label : {labelA, labelB}) {
        label->setPen(QPen(colour));
        label->setBrush(QBrush(colour));
    }
}
