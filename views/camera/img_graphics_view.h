// The view of the camera image page: turns mouse positions into image pixels, pans with a
// pressed button, zooms on the wheel and, while armed, lets the user drag a rectangle whose
// moving corner stays inside the image.
#pragma once

#include <QGraphicsView>
#include <QPoint>
#include <QPointF>
#include <memory>

#include "views/camera/showfullimg.h"

class ImgGraphicsView : public QGraphicsView {
    Q_OBJECT

  public:
    enum MouseState { idle = 0, panning = 1, dragging = 2 };

    explicit ImgGraphicsView(QWidget* parent = nullptr);

    showfullimg& drawing() const { return *drawing_; }
    // 1 while a rectangle drag is armed.
    int drawingMode() const { return drawingMode_; }
    void setDrawingMode(int mode) { drawingMode_ = mode; }
    int mouseState() const { return mouseState_; }
    // The cursor at the last mouse event, in image pixels.
    QPointF pixelPosition() const { return pixelPosition_; }

  signals:
    void signal_realxy(QPointF val);
    // The corners of an armed drag in image pixels, in drag order.
    void signal_add_rect_end(int x, int y, int x1, int y1);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void updatePixelPosition(const QPoint& viewportPosition);
    QPoint truncatedPixel() const;

    QPointF pixelPosition_;
    std::shared_ptr<showfullimg> drawing_;
    QPoint lastMousePosition_;
    int drawingMode_ = 0;
    int mouseState_ = idle;
};
