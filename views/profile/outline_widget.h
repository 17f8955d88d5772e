// Puts the profile plot canvas on the screen: keeps the canvas image at the widget's size and
// paints it, zooms with the wheel, picks, drags and pans with the left button, shows by the
// cursor what lies under the pointer, and reports where the measuring shapes are while the
// user drags.
#pragma once

#include <QPoint>
#include <QWidget>

#include "views/profile/plot_canvas.h"

class OutlineWidget : public QWidget {
    Q_OBJECT

  public:
    explicit OutlineWidget(QWidget* parent = nullptr);

    const PlotCanvas& plotCanvas() const { return canvas; }

  signals:
    // Per band edge (band 1 left, band 1 right, band 2 left, band 2 right): the nearest
    // profile point's index and X, mm.
    void slopeCorrectionLimitChanged(int beginLeftIndex, float beginLeftX, int beginRightIndex,
                                     float beginRightX, int endLeftIndex, float endLeftX,
                                     int endRightIndex, float endRightX);
    // The red and the purple vertical line: the nearest profile point's index and the line's X.
    void lineXSlopeCorrectionLimitChanged(int beginIndex, float beginX, int endIndex, float endX);
    // The red and the purple horizontal line's Z, mm.
    void lineYSlopeCorrectionLimitChanged(float beginY, float endY);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    PlotCanvas canvas;

  private:
    // The canvas pixel under a widget position.
    QPoint toCanvas(QPoint widgetPosition) const;
    void emitShapePositions();

    double scale = 1;  // display scale of the canvas image, set at each paint
    int offsetX = 0;   // the scaled image's place in the widget, canvas pixels
    int offsetY = 0;
    QPoint lastPos;  // canvas pixel, while the left button is held
    bool pressed = false;
};
