/*
 * Paints the box white and draws dashed lines through its centre, one down and one across, then
 * along its right and bottom edges.
 */
#include "views/height/qt_corner_box.h"

#include <QPainter>

void QtCornerBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::DashLine);
    const QRect r = rect();
    painter.drawLine(r.center().x(), r.top(), r.center().x(), r.bottom());
    painter.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.drawLine(r.bottomLeft(), r.bottomRight());
}
