/*
 * A draggable band. setRect pulls left and right into limitX and rebuilds four zero-sized corner
 * boxes, which hitTest checks before the sides and the inside. moveHandle changes only the sides
 * that are named in the handle and listed in movableSides. A side stops at the opposite side,
 * "center" moves the whole band, and every side is clamped to the limits before setRect runs.
 */
#include "views/profile/kvco_rectangle.h"

#include <QLatin1String>

#include "app/named_colors.h"

namespace kvco {

namespace {

// Same order as corners_, so the loop index picks the name.
const std::array<QLatin1String, 4> cornerNames{
    QLatin1String("left_top"), QLatin1String("right_top"), QLatin1String("right_bottom"),
    QLatin1String("left_bottom")};

bool strictlyBetween(float low, float value, float high) { return low < value && value < high; }

}  // namespace

Rectangle::Rectangle(QVector2D limitX, QVector2D limitY, float left, float top, float right,
                     float bottom, const QString& colourName, const QStringList& movableSides)
    : limitX_(limitX),
      limitY_(limitY),
      colour_(namedColors.value(colourName)),
      movableSides_(movableSides) {
    setRect(left, top, right, bottom);
}

void Rectangle::setRect(float left, float top, float right, float bottom) {
    // Top and bottom are stored unclamped here; only moveHandle pulls them into limitY.
    left_ = left < limitX_.x() ? limitX_.x() : left;
    right_ = right > limitX_.y() ? limitX_.y() : right;
    top_ = top;
    bottom_ = bottom;
    corners_ = {QVector4D(left_, top_, left_, top_), QVector4D(right_, top_, right_, top_),
                QVector4D(right_, bottom_, right_, bottom_),
                QVector4D(left_, bottom_, left_, bottom_)};
}

QString Rectangle::hitTest(float x, float y, QVector2D c, QVector2D e) const {
    for (std::size_t i = 0; i < corners_.size(); ++i) {
        const QVector4D& box = corners_[i];
        // A corner box has no size, so the hit area is two tolerances wide. For a corner at (10,
        // 5) with tolerance (1, 1), it covers 9 < x < 11 and 4 < y < 6.
        if (strictlyBetween(box.x() - c.x(), x, box.z() + c.x()) &&
            strictlyBetween(box.y() - c.y(), y, box.w() + c.y())) {
            return cornerNames[i];
        }
    }
    const bool besideSides = strictlyBetween(top_, y, bottom_);
    const bool betweenSides = strictlyBetween(left_, x, right_);
    // Sides are tested before the inside, so a point within the tolerance of the left side returns
    // "left" even though it also lies inside.
    if (strictlyBetween(left_ - e.x(), x, left_ + e.x()) && besideSides) return "left";
    if (strictlyBetween(right_ - e.x(), x, right_ + e.x()) && besideSides) return "right";
    if (betweenSides && strictlyBetween(top_ - e.y(), y, top_ + e.y())) return "top";
    if (betweenSides && strictlyBetween(bottom_ - e.y(), y, bottom_ + e.y())) return "bottom";
    if (betweenSides && besideSides) return "center";
    return QString();
}

void Rectangle::moveHandle(float dx, float dy, const QString& handle) {
    const auto moves = [&](const char* side) {
        // Matching is by substring: "right_bottom" moves right and bottom when both are movable.
        // "center" contains no side name.
        return handle.contains(QLatin1String(side)) && movableSides_.contains(QLatin1String(side));
    };
    float l = left_;
    float t = top_;
    float r = right_;
    float b = bottom_;
    // A side stops at the opposite side as it is now.
    if (moves("left")) {
        l += dx;
        // With left 0, right 10 and dx 15, left stops at 10.
        if (l > right_) l = right_;
    }
    if (moves("right")) {
        r += dx;
        if (r < left_) r = left_;
    }
    if (moves("top")) {
        t += dy;
        if (t > bottom_) t = bottom_;
    }
    if (moves("bottom")) {
        b += dy;
        if (b < top_) b = top_;
    }
    if (moves("center")) {
        // The shift is shortened at a limit, so the size never changes.
        float shiftX = dx;
        // With limitX (0, 100), left 10, right 30 and dx -15, the shift becomes -10 and the band
        // ends at 0 to 20, keeping its width.
        if (l + dx < limitX_.x()) {
            shiftX = limitX_.x() - l;
        } else if (r + dx > limitX_.y()) {
            shiftX = limitX_.y() - r;
        }
        float shiftY = dy;
        if (t + dy < limitY_.x()) {
            shiftY = limitY_.x() - t;
        } else if (b + dy > limitY_.y()) {
            shiftY = limitY_.y() - b;
        }
        l += shiftX;
        r += shiftX;
        t += shiftY;
        b += shiftY;
    }
    // This final clamp also catches sides moved on their own, which the checks above bound only by
    // the opposite side.
    if (l < limitX_.x()) l = limitX_.x();
    if (r > limitX_.y()) r = limitX_.y();
    if (t < limitY_.x()) t = limitY_.x();
    if (b > limitY_.y()) b = limitY_.y();
    setRect(l, t, r, b);
}

}  // namespace kvco
