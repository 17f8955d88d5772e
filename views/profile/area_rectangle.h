// The rectangle that the profile area chart lets the user move, in the chart's value
// coordinates (Y grows upwards). Edges are whole values; the edges themselves count as inside.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QVector>

struct AreaRectangle {
    int xMin = 0;
    int xMax = 0;
    int yMin = 0;
    int yMax = 0;

    bool contains(QPoint p) const;
    void moveBy(QPoint delta);
    // The closed outline: (xMin, yMin), (xMin, yMax), (xMax, yMax), (xMax, yMin), (xMin, yMin).
    QVector<QPointF> outline() const;
};

// How far an arrow key moves the rectangle: 10 along the key's direction; none for any other
// key.
QPoint arrowKeyStep(int key);
