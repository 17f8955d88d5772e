/*
 * A small chart view that shows the live profile and a red rectangle the user drags with the mouse
 * or the arrow keys. A repeating timer, started on show and stopped on hide, copies the client's
 * profile into the yellow series. setRectangle stores the area and redraws it. Each drag or key
 * step moves the area, redraws it and emits the new bounds. Mouse positions are mapped to chart
 * values and rounded to whole units before hit tests.
 */
#include "views/profile/out_line_chart_area_view.h"

#include <QDebug>
#include <QGraphicsLayout>
#include <QKeyEvent>
#include <QLineSeries>
#include <QMouseEvent>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>
#include <vector>

#include "app/client/linelaser_client.h"

using namespace QtCharts;

OutLineChartAreaView::OutLineChartAreaView(QWidget* parent)
    : QChartView(parent), client(&LinelaserClient::instance()) {
    buildChart();
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &OutLineChartAreaView::slot_OnTimmerCharts);
    // No interval is set here; showEvent starts the timer with timerInterval.
    timer->setSingleShot(false);
}

void OutLineChartAreaView::buildChart() {
    axisX = new QValueAxis(this);
    axisY = new QValueAxis(this);
    axisX->setRange(0, axisXMax);
    axisY->setRange(0, axisYMax);

    profileSeries = new QLineSeries();
    profileSeries->setColor(QColor(255, 255, 0, 255));
    profileSeries->setUseOpenGL(true);
    rectSeries = new QLineSeries();
    rectSeries->setColor(Qt::red);
    rectSeries->setUseOpenGL(true);

    auto* chart = new QChart();
    chart->legend()->hide();
    // Both axes stay attached for mapping but are drawn without grid or labels.
    for (QValueAxis* axis : {axisX, axisY}) {
        axis->setGridLineVisible(false);
        axis->setVisible(false);
    }
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    axisX->setLabelsColor(Qt::white);
    axisY->setLabelsColor(Qt::white);
    chart->addSeries(profileSeries);
    chart->addSeries(rectSeries);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    for (QLineSeries* series : {profileSeries, rectSeries}) {
        series->attachAxis(axisX);
        series->attachAxis(axisY);
    }

    setGeometry(67, 66, 200, 100);
    raise();
    setRenderHint(QPainter::Antialiasing);
    // The view releases its own default chart without deleting it.
    QChart* defaultChart = QChartView::chart();
    setChart(chart);
    // The replaced default chart is deleted here; otherwise it would stay allocated.
    delete defaultChart;
    chart->setBackgroundVisible(false);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setMargins(QMargins());
    chart->setBackgroundRoundness(0);
    setStyleSheet(QStringLiteral("background-color:rgba(52,178,69, 100);"));
    hide();
}

void OutLineChartAreaView::setRectangle(int xMin, int xMax, int yMin, int yMax) {
    area = {xMin, xMax, yMin, yMax};
    drawRectangle();
}

void OutLineChartAreaView::slot_OnTimmerCharts() {
    // A negative width is taken as zero, so the vectors are never sized from it.
    const int n = std::max(client->profileWidth(), 0);
    std::vector<double> x(n);
    std::vector<double> z(n);
    // A failed copy leaves the series showing the previous profile.
    if (!client->copyProfile(x.data(), z.data(), n)) return;
    QVector<QPointF> points;
    points.reserve(n);
    for (int i = 0; i < n; ++i) points.append(QPointF(x[i], z[i]));
    profileSeries->replace(points);
    update();
}

void OutLineChartAreaView::drawRectangle() { rectSeries->replace(area.outline()); }

void OutLineChartAreaView::moveRectangle(QPoint delta) {
    area.moveBy(delta);
    drawRectangle();
    emit signal_RectangleMove(area.xMin, area.xMax, area.yMin, area.yMax);
}

QPointF OutLineChartAreaView::valueAt(QPoint widgetPosition) const {
    return chart()->mapToValue(widgetPosition);
}

void OutLineChartAreaView::mousePressEvent(QMouseEvent* event) {
    QChartView::mousePressEvent(event);
    // Rounded to whole chart units, so the hit test and the drag both work in integer steps.
    const QPoint point = valueAt(event->pos()).toPoint();
    if (area.contains(point)) {
        dragging = true;
        lastPos = point;
    }
}

void OutLineChartAreaView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF value = valueAt(event->pos());
    qDebug() << "OutLineChartAreaView::" << value;
    QChartView::mouseMoveEvent(event);
    const QPoint point = value.toPoint();
    setCursor(area.contains(point) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!dragging) return;
    // lastPos moves on with every event, so each delta is measured from the previous rounded
    // position.
    const QPoint delta = point - lastPos;
    lastPos = point;
    moveRectangle(delta);
}

void OutLineChartAreaView::mouseReleaseEvent(QMouseEvent* event) {
    QChartView::mouseReleaseEvent(event);
    dragging = false;
}

void OutLineChartAreaView::keyPressEvent(QKeyEvent* event) {
    const QPoint step = arrowKeyStep(event->key());
    // Keys without an arrow step go to the base class; arrow keys move the area by the step and
    // emit the new bounds.
    if (step.isNull()) {
        QChartView::keyPressEvent(event);
        return;
    }
    moveRectangle(step);
}

void OutLineChartAreaView::showEvent(QShowEvent* event) {
    QChartView::showEvent(event);
    // The profile is polled only while the view is visible.
    timer->start(timerInterval);
}

void OutLineChartAreaView::hideEvent(QHideEvent* event) {
    QChartView::hideEvent(event);
    timer->stop();
}
