/*
 * Converts viewport positions to image pixels by mapping them to the scene and dividing by
 * showfullimg::sceneUnitsPerPixel. A press starts a rectangle drag when drawing mode is 1 and
 * panning otherwise. Moves then either scroll the drawing by the cursor's movement or move the
 * rectangle's end corner. Release emits the armed rectangle, disarms it and returns to idle.
 */
#include "views/camera/img_graphics_view.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

ImgGraphicsView::ImgGraphicsView(QWidget* parent)
    : QGraphicsView(parent), drawing_(std::make_shared<showfullimg>(this)) {
    setMouseTracking(true);
}

void ImgGraphicsView::updatePixelPosition(const QPoint& viewportPosition) {
    pixelPosition_ = mapToScene(viewportPosition) / showfullimg::sceneUnitsPerPixel;
}

QPoint ImgGraphicsView::truncatedPixel() const {
    // Truncates toward zero: 12.7 gives 12, and -0.4 gives 0.
    return QPoint(static_cast<int>(pixelPosition_.x()), static_cast<int>(pixelPosition_.y()));
}

void ImgGraphicsView::mousePressEvent(QMouseEvent* event) {
    QGraphicsView::mousePressEvent(event);
    updatePixelPosition(event->pos());
    if (drawingMode_ == 1) {
        mouseState_ = dragging;
        drawing_->setRectStart(truncatedPixel());
        drawing_->setRectEnd(truncatedPixel());
    } else {
        mouseState_ = panning;
    }
}

void ImgGraphicsView::mouseMoveEvent(QMouseEvent* event) {
    updatePixelPosition(event->pos());
    emit signal_realxy(pixelPosition_);
    if (mouseState_ == panning) {
        // lastMousePosition_ is updated on every move, tracked or not, so the first pan step is
        // measured from the last position seen before the press.
        const QPoint moved = event->pos() - lastMousePosition_;
        drawing_->scrollVertical(-moved.y());
        drawing_->scrollHorizontal(-moved.x());
    } else if (mouseState_ == dragging) {
        // The moving corner stays inside the image, never on its first row or column.
        const QPoint pixel = truncatedPixel();
        // For a 100-pixel-wide image, x stays within 1 to 99; the max keeps the upper bound at
        // least 1, as std::clamp needs, for an empty pixmap.
        const int x = std::clamp(pixel.x(), 1, std::max(1, drawing_->pixmapWidth() - 1));
        const int y = std::clamp(pixel.y(), 1, std::max(1, drawing_->pixmapHeight() - 1));
        drawing_->setRectEnd(QPoint(x, y));
    }
    lastMousePosition_ = event->pos();
}

void ImgGraphicsView::mouseReleaseEvent(QMouseEvent* event) {
    QGraphicsView::mouseReleaseEvent(event);
    if (drawingMode_ == 1) {
        // One drag per arming; another rectangle needs setDrawingMode(1) again.
        drawingMode_ = 0;
        const QPoint start = drawing_->rectStart();
        const QPoint end = drawing_->rectEnd();
        emit signal_add_rect_end(start.x(), start.y(), end.x(), end.y());
    }
    mouseState_ = idle;
}

void ImgGraphicsView::wheelEvent(QWheelEvent* event) {
    // A zero vertical delta, as on a horizontal-only scroll, also zooms out.
    if (event->angleDelta().y() > 0)
        drawing_->zoomIn();
    else
        drawing_->zoomOut();
}
