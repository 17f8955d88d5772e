/*
 * Point test, translation and outline of the movable area rectangle, plus the step each arrow key
 * moves it by.
 */
#include "views/profile/area_rectangle.h"

#include <Qt>

namespace {

constexpr int keyStep = 10;

}  // namespace

bool AreaRectangle::contains(QPoint p) const {
    return p.x() >= xMin && p.y() >= yMin && p.x() <= xMax && p.y() <= yMax;
}

void AreaRectangle::moveBy(QPoint delta) {
    xMin += delta.x();
    xMax += delta.x();
    yMin += delta.y();
    yMax += delta.y();
}

QVector<QPointF> AreaRectangle::outline() const {
    return {QPointF(xMin, yMin), QPointF(xMin, yMax), QPointF(xMax, yMax), QPointF(xMax, yMin),
            QPointF(xMin, yMin)};
}

QPoint arrowKeyStep(int key) {
    switch (key) {
        case Qt::Key_Left:
            return {-keyStep, 0};
        case Qt::Key_Right:
            return {keyStep, 0};
        case Qt::Key_Up:
            // Up adds to Y because the chart's Y grows upwards. For example, Up passed through
            // moveBy turns yMin 0 and yMax 20 into 10 and 30.
            return {0, keyStep};
        case Qt::Key_Down:
            return {0, -keyStep};
        default:
            return {};
    }
}
