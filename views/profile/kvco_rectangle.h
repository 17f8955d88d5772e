// A rectangle the user drags over the plot (the correction bands): moved as a whole by its
// "center", resized by its sides and corners, but only along the sides it was made movable by,
// and kept inside its limits.
#pragma once

#include <QColor>
#include <QStringList>
#include <QVector2D>
#include <QVector4D>
#include <array>

#include "views/profile/kvco_geometry.h"

namespace kvco {

class Rectangle : public Geometry {
  public:
    // Limits are (min, max); the colour is looked up in namedColors; movableSides holds any of
    // "left", "right", "top", "bottom" and "center".
    Rectangle(QVector2D limitX, QVector2D limitY, float left, float top, float right, float bottom,
              const QString& colourName, const QStringList& movableSides);

    // Left and right are pulled inside limitX; top and bottom are taken as given.
    void setRect(float left, float top, float right, float bottom);
    // (left, top, right, bottom); top is the smaller Y.
    QVector4D rect() const { return QVector4D(left_, top_, right_, bottom_); }

    // Corners, then sides, then the inside: "left_top", "right_top", "right_bottom",
    // "left_bottom", "left", "right", "top", "bottom", "center". Comparisons are strict.
    QString hitTest(float x, float y, QVector2D cornerTolerance,
                    QVector2D edgeTolerance) const override;
    // Moves every movable side whose name the handle contains ("left_top": left and top).
    void moveHandle(float dx, float dy, const QString& handle) override;

    QVector2D limitX() const { return limitX_; }
    QVector2D limitY() const { return limitY_; }
    QColor colour() const { return colour_; }
    const QStringList& movableSides() const { return movableSides_; }
    // Each corner as a zero-sized box (x0, y0, x1, y1): left-top, right-top, right-bottom,
    // left-bottom.
    const std::array<QVector4D, 4>& corners() const { return corners_; }

  private:
    QVector2D limitX_;
    QVector2D limitY_;
    QColor colour_;
    QStringList movableSides_;
    float left_ = 0;
    float top_ = 0;
    float right_ = 0;
    float bottom_ = 0;
    std::array<QVector4D, 4> corners_;
};

}  // namespace kvco
