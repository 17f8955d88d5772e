/*
 * Draws the grid in item coordinates of one unit per pixel: a thin dashed line on each inner pixel
 * edge, then a solid one-pixel border along the right and bottom edges.
 */
#include "views/height/grid_tool.h"

#include <QPainter>

GridTool::GridTool(QGraphicsItem* parent) : QGraphicsObject(parent) { setVisible(false); }

QRectF GridTool::boundingRect() const { return QRectF(0, 0, columns, rows); }

void GridTool::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // A width of 0.01 item units scales with the zoom, so the dashes stay thin at the zooms where
    // the grid shows.
    QPen dashed(Qt::darkCyan, 0.01, Qt::DashLine);
    painter->setPen(dashed);
    for (int x = 0; x < columns; ++x) painter->drawLine(QLineF(x, 0, x, rows));
    for (int y = 0; y < rows; ++y) painter->drawLine(QLineF(0, y, columns, y));
    painter->setPen(QPen(Qt::black, 0));  // one screen pixel at any zoom
    painter->drawLine(QLineF(columns, 0, columns, rows));
    painter->drawLine(QLineF(0, rows, columns, rows));
}
