/*
 * Paints one ruler strip: setRange and updatePosition only store values, and paintEvent draws the
 * background, the inner edge, the ticks from rulerTicks and the red pointer. The pointer index is
 * worked out while painting, so pixelIndex gives the value of the last paint.
 */
#include "views/height/qt_rule_bar.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "views/height/ruler_ticks.h"

QtRuleBar::QtRuleBar(int orientation, DrawView* view, QWidget* parent)
    : QWidget(parent), orientation(orientation), view(view) {
    QFont small = font();
    small.setBold(false);
    // The height of this 10-pixel font is what rulerTicks spaces the labels by.
    small.setPixelSize(10);
    setFont(small);
}

void QtRuleBar::setRange(double lower, double upper, double size) {
    rangeLower = lower;
    rangeUpper = upper;
    rangeSize = size;
}

void QtRuleBar::updatePosition(QPoint position) {
    lastPosition = position;
    update();
}

void QtRuleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background);
    // The inner edge, towards the picture.
    if (orientation == horizontal) {
        painter.drawLine(rect().bottomLeft(), rect().bottomRight());
    } else {
        painter.drawLine(rect().topRight(), rect().bottomRight());
    }
    drawTicks(painter);
    drawPointer(painter);
}

void QtRuleBar::drawTicks(QPainter& painter) {
    const int h = QFontMetrics(font()).height();
    const int t = thickness();
    for (const RulerTick& tick :
         rulerTicks(rangeLower, rangeUpper, rangeSize, {rulerLength(), t, h})) {
        if (orientation == horizontal) {
            // Ticks reach outward from the inner edge, the strip's last pixel row or column (t -
            // 1).
            painter.drawLine(tick.pos, t - tick.length, tick.pos, t - 1);
        } else {
            painter.drawLine(t - tick.length, tick.pos, t - 1, tick.pos);
        }
        if (tick.label.isEmpty()) continue;
        const int textWidth = QFontMetrics(font()).horizontalAdvance(tick.label);
        if (orientation == horizontal) {
            painter.drawText(QRect(tick.pos + 2, 0, textWidth, 22), Qt::AlignLeft | Qt::AlignTop,
                             tick.label);
        } else {
            painter.save();
            painter.translate(4, tick.pos + textWidth / 2 + 2);
            painter.rotate(90);
            painter.drawText(QRect(-textWidth / 2, -11, textWidth, 22), Qt::AlignRight, tick.label);
            painter.restore();
        }
    }
}

void QtRuleBar::drawPointer(QPainter& painter) {
    const int t = thickness();
    // Before the first range (or on a ruler of no length) there is no index to show.
    const double inc = rulerLength() / (rangeUpper - rangeLower);
    painter.setPen(Qt::red);
    if (orientation == horizontal) {
        const int x = lastPosition.x();
        painter.drawLine(x, 0, x, t);
        // With range 0..100 on 400 pixels, inc is 4, so x = 42 gives nearest(10.5 + 0 - 0.5) = 10;
        // a non-finite x / inc keeps the last index.
        if (std::isfinite(x / inc)) currentIndex = rulerPointerIndex(x, inc, rangeLower);
        painter.drawText(QRect(x, 0, 20, 20), Qt::AlignRight, QString::number(currentIndex));
    } else {
        const int y = lastPosition.y();
        painter.drawLine(0, y, t, y);
        // The vertical range is negated: counted with a positive increment from -lower.
        if (std::isfinite(y / inc)) currentIndex = rulerPointerIndex(y, std::abs(inc), -rangeLower);
        painter.save();
        painter.translate(11, y + 5);
        painter.rotate(90);
        painter.drawText(QRect(0, 0, 22, 22), Qt::AlignLeft, QString::number(currentIndex));
        painter.restore();
    }
}

int QtRuleBar::rulerLength() const { return orientation == horizontal ? width() : height(); }

int QtRuleBar::thickness() const { return orientation == horizontal ? height() : width(); }
