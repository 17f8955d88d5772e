// A ruler along the top (orientation 1) or the left edge (orientation 2) of the pixel
// inspector's view: ticks and labels for the visible pixel indices, and a red pointer with the
// index under the mouse.
#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

class DrawView;

class QtRuleBar : public QWidget {
    Q_OBJECT

  public:
    static constexpr int horizontal = 1;
    static constexpr int vertical = 2;

    QtRuleBar(int orientation, DrawView* view, QWidget* parent = nullptr);

    // The visible indices; the vertical ruler keeps them negated.
    void setRange(double lower, double upper, double size);
    // The mouse position in view coordinates.
    void updatePosition(QPoint position);
    // The index under the pointer when the ruler was last painted.
    int pixelIndex() const { return currentIndex; }
    double lower() const { return rangeLower; }
    double upper() const { return rangeUpper; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void drawTicks(QPainter& painter);
    void drawPointer(QPainter& painter);
    int rulerLength() const;
    int thickness() const;

    int currentIndex = 0;
    int orientation;
    QPoint lastPosition;
    QColor background{255, 255, 255};
    DrawView* view;
    double rangeLower = 0;
    double rangeUpper = 0;
    double rangeSize = 0;
};
