// A straight measuring line (the A/B cursors): vertical or horizontal, caught anywhere along
// the plot and moved only across its orientation, each end point kept inside the limits.
#pragma once

#include <QColor>
#include <QString>
#include <QVector2D>

#include "views/profile/kvco_geometry.h"

namespace kvco {

class Line : public Geometry {
  public:
    // Limits are (min, max); the colour is looked up in namedColors; orientation is "vertical"
    // or "horizontal".
    Line(QVector2D limitX, QVector2D limitY, QVector2D begin, QVector2D end,
         const QString& colourName, const QString& orientation);

    // Clamps each coordinate into its limit on its own; with an empty limit (min above max)
    // every coordinate becomes min.
    void setPoints(QVector2D begin, QVector2D end);

    // "begin", "end", or "center" anywhere across the line's position, whatever the other
    // coordinate. Comparisons are strict.
    QString hitTest(float x, float y, QVector2D cornerTolerance,
                    QVector2D edgeTolerance) const override;
    // Every handle moves the whole line, and only across its orientation.
    void moveHandle(float dx, float dy, const QString& handle) override;

    QVector2D limitX() const { return limitX_; }
    QVector2D limitY() const { return limitY_; }
    QColor colour() const { return colour_; }
    const QString& orientation() const { return orientation_; }
    QVector2D begin() const { return begin_; }
    QVector2D end() const { return end_; }

  private:
    QVector2D limitX_;
    QVector2D limitY_;
    QColor colour_;
    QString orientation_;
    QVector2D begin_;
    QVector2D end_;
};

}  // namespace kvco
