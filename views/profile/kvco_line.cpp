/*
 * Keeps both points of a cursor line clamped into their limits on every set and move. Hit tests
 * run in data units: the end points first, then a band across the line's position chosen by its
 * orientation.
 */
#include "views/profile/kvco_line.h"

#include <algorithm>

#include "app/named_colors.h"

namespace kvco {

namespace {

// NaN, being no greater than the minimum, becomes the minimum too.
float clamped(float value, QVector2D limit) {
    // With a limit of (-10, 10), 15 becomes 10 and -15 becomes -10.
    const float capped = std::min(value, limit.y());
    return capped > limit.x() ? capped : limit.x();
}

bool strictlyBetween(float low, float value, float high) { return low < value && value < high; }

bool near(QVector2D point, float x, float y, QVector2D tolerance) {
    return strictlyBetween(point.x() - tolerance.x(), x, point.x() + tolerance.x()) &&
           strictlyBetween(point.y() - tolerance.y(), y, point.y() + tolerance.y());
}

}  // namespace

Line::Line(QVector2D limitX, QVector2D limitY, QVector2D begin, QVector2D end,
           const QString& colourName, const QString& orientation)
    : limitX_(limitX),
      limitY_(limitY),
      colour_(namedColors.value(colourName)),
      orientation_(orientation) {
    setPoints(begin, end);
}

void Line::setPoints(QVector2D begin, QVector2D end) {
    begin_ = QVector2D(clamped(begin.x(), limitX_), clamped(begin.y(), limitY_));
    end_ = QVector2D(clamped(end.x(), limitX_), clamped(end.y(), limitY_));
}

QString Line::hitTest(float x, float y, QVector2D c, QVector2D e) const {
    if (near(begin_, x, y, c)) return "begin";
    if (near(end_, x, y, c)) return "end";
    // The band spans begin.x to end.x, widened by the edge tolerance on each side, at any Y.
    if (orientation_ == QLatin1String("vertical") &&
        strictlyBetween(begin_.x() - e.x(), x, end_.x() + e.x())) {
        return "center";
    }
    if (orientation_ == QLatin1String("horizontal") &&
        strictlyBetween(begin_.y() - e.y(), y, end_.y() + e.y())) {
        return "center";
    }
    return QString();
}

void Line::moveHandle(float dx, float dy, const QString& handle) {
    // An empty handle clears neither component, so the line shifts in both directions.
    if (!handle.isEmpty() && orientation_.contains(QLatin1String("horizontal"))) dx = 0;
    if (!handle.isEmpty() && orientation_.contains(QLatin1String("vertical"))) dy = 0;
    const QVector2D shift(dx, dy);
    // Each point is clamped on its own after the shift, so at a limit the line stops and does not
    // carry on past it.
    setPoints(begin_ + shift, end_ + shift);
}

}  // namespace kvco
