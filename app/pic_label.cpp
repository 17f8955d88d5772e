/*
 * Keeps one picture plus an optional sharper detail of part of it, and maps between label pixels
 * and full-image pixels through a fitted rectangle, a zoom scale and an integer pan. The setters
 * and paintEvent share image, fullSize, detail and detailSource under imageMutex. Every zoom, pan,
 * reset or size change drops the detail and emits viewChanged. The owner can then ask
 * visibleSource and visibleSourcePixels for the new view and hand a detail back through setDetail.
 */
#include "app/pic_label.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QtMath>

PicLabel::PicLabel(QWidget* parent) : QLabel(parent) { setMouseTracking(true); }

void PicLabel::setImage(QPixmap pixmap, QSize full) {
    if (pixmap.isNull() || pixmap.width() <= 9) return;
    {
        std::lock_guard<std::mutex> lock(imageMutex);
        image = std::move(pixmap);
        fullSize = full;
        // The old detail belongs to the previous image, so it is dropped with it.
        detail = QPixmap();
    }
    update();
}

void PicLabel::setDetail(QPixmap picture, QRectF source) {
    {
        std::lock_guard<std::mutex> lock(imageMutex);
        detail = std::move(picture);
        detailSource = source;
    }
    update();
}

QRect PicLabel::fittedRect() const {
    // Fit the image keeping its aspect ratio, never larger than its own size at scale 1.
    const QSize full = shownSize();
    // Example: a full image of 2000 x 1000 in an 800 x 600 label gives aspect 2, w 800 and h 400,
    // so the rect is (-400, -200, 800, 400).
    const double aspect = static_cast<double>(full.width()) / full.height();
    int w = qMin(full.width(), width());
    const int h = qMin(static_cast<int>(w / aspect), height());
    w = static_cast<int>(h * aspect);
    return QRect(-w / 2, -h / 2, w, h);
}

QRectF PicLabel::visibleSource() const {
    if (image.isNull()) return QRectF();
    const QSize full = shownSize();
    const QRect fitted = fittedRect();
    if (fitted.isEmpty()) return QRectF();
    // Label pixels to full-image pixels: undo the pan and the zoom, then the fit.
    const double centreX = width() / 2 + offsetX;
    const double centreY = height() / 2 + offsetY;
    // Continuing the example at scale 1 without pan, each label pixel covers 2.5 full pixels. The
    // view rect (0, -250, 2000, 1500) is clipped to the whole image (0, 0, 2000, 1000).
    const double perPixelX = static_cast<double>(full.width()) / fitted.width() / scale;
    const double perPixelY = static_cast<double>(full.height()) / fitted.height() / scale;
    const QRectF inView(
        QPointF((0 - centreX) * perPixelX -
                    fitted.x() * full.width() / static_cast<double>(fitted.width()),
                (0 - centreY) * perPixelY -
                    fitted.y() * full.height() / static_cast<double>(fitted.height())),
        QSizeF(width() * perPixelX, height() * perPixelY));
    return inView.intersected(QRectF(QPointF(0, 0), QSizeF(full)));
}

QSize PicLabel::visibleSourcePixels() const {
    const QRectF source = visibleSource();
    if (source.isEmpty()) return QSize();
    const QSize full = shownSize();
    const QRect fitted = fittedRect();
    // In the same example this gives 800 x 400 label pixels.
    return QSize(qCeil(source.width() * fitted.width() / full.width() * scale),
                 qCeil(source.height() * fitted.height() / full.height() * scale));
}

void PicLabel::viewMoved() {
    {
        std::lock_guard<std::mutex> lock(imageMutex);
        detail = QPixmap();
    }
    emit viewChanged();
}

void PicLabel::resetView() {
    OnPresetImage();
    update();
}

void PicLabel::clearImage() {
    {
        std::lock_guard<std::mutex> lock(imageMutex);
        image = QPixmap();
        detail = QPixmap();
    }
    update();
}

void PicLabel::OnZoomInImage() {
    scale *= 1.1;
    // Scaling the pan with the zoom keeps the image point at the label's centre in place, up to
    // the truncation to int.
    offsetX = static_cast<int>(offsetX * 1.1);
    offsetY = static_cast<int>(offsetY * 1.1);
    viewMoved();
    update();
}

void PicLabel::OnZoomOutImage() {
    scale *= 0.9;
    offsetX = static_cast<int>(offsetX * 0.9);
    offsetY = static_cast<int>(offsetY * 0.9);
    if (scale <= 0) {
        scale = 0.5;
        return;
    }
    viewMoved();
    update();
}

void PicLabel::OnPresetImage() {
    scale = 1.0;
    offsetX = 0;
    offsetY = 0;
    viewMoved();
    update();
}

void PicLabel::mousePressEvent(QMouseEvent* event) {
    pressPos = event->pos();
    dragging = true;
}

void PicLabel::mouseReleaseEvent(QMouseEvent*) {
    dragging = false;
    setCursor(Qt::ArrowCursor);
}

void PicLabel::mouseDoubleClickEvent(QMouseEvent*) { OnPresetImage(); }

void PicLabel::mouseMoveEvent(QMouseEvent* event) {
    // mousePos is updated on every move, dragging or not, since the constructor turns on mouse
    // tracking.
    mousePos = event->pos();
    if (!dragging) {
        QLabel::mouseMoveEvent(event);
        return;
    }
    setCursor(Qt::SizeAllCursor);
    // The offsets grow by the move since the last event, and pressPos follows the cursor, so the
    // pan tracks the drag exactly.
    offsetX += event->pos().x() - pressPos.x();
    offsetY += event->pos().y() - pressPos.y();
    pressPos = event->pos();
    viewMoved();
    update();
}

void PicLabel::wheelEvent(QWheelEvent* event) {
    // Wheel zoom starts enabled; once Ctrl has been released, it works only while Ctrl is held.
    if (!wheelZoomEnabled) return;
    // The delta of the wheel's main direction, as a tilted wheel may report both.
    const QPoint angle = event->angleDelta();
    const int delta = qAbs(angle.x()) > qAbs(angle.y()) ? angle.x() : angle.y();
    // A delta of 0 zooms out.
    if (delta > 0) {
        OnZoomInImage();
    } else {
        OnZoomOutImage();
    }
    update();
}

void PicLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // A detail stays drawn where it belongs; a new size may want another resolution of it.
    if (isVisible() && event->oldSize() != event->size()) viewMoved();
}

void PicLabel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Control) {
        wheelZoomEnabled = true;
    } else {
        event->ignore();  // left to the parent, as a plain widget does
    }
}

void PicLabel::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Control) {
        wheelZoomEnabled = false;
    } else {
        event->ignore();  // left to the parent, as a plain widget does
    }
}

void PicLabel::paintEvent(QPaintEvent*) {
    // The lock is held for the whole paint, so an image handed over meanwhile waits for it.
    std::lock_guard<std::mutex> lock(imageMutex);
    if (image.isNull()) return;
    const QRect fitted = fittedRect();
    QPainter painter(this);
    painter.translate(width() / 2 + offsetX, height() / 2 + offsetY);
    painter.scale(scale, scale);
    painter.drawPixmap(fitted, image);
    if (detail.isNull()) return;
    const QSize full = shownSize();
    const double perPixelX = static_cast<double>(fitted.width()) / full.width();
    const double perPixelY = static_cast<double>(fitted.height()) / full.height();
    // The detail is placed in the fitted rect's coordinates, so it zooms and pans with the image.
    // In the example, source (1000, 500, 200, 100) lands at (0, 0, 80, 40).
    painter.drawPixmap(
        QRectF(fitted.x() + detailSource.x() * perPixelX, fitted.y() + detailSource.y() * perPixelY,
               detailSource.width() * perPixelX, detailSource.height() * perPixelY),
        detail, QRectF(detail.rect()));
}
