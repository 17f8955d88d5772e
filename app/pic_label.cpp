#include "app/pic_label.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

PicLabel::PicLabel(QWidget* parent) : QLabel(parent) { setMouseTracking(true); }

void PicLabel::setImage(QPixmap pixmap) {
    if (pixmap.isNull() || pixmap.width() <= 9) return;
    {
        std::lock_guard<std::mutex> lock(imageMutex);
        image = std::move(pixmap);
    }
    update();
}

void PicLabel::resetView() {
    OnPresetImage();
    update();
}

void PicLabel::clearImage() {
    {
        std::lock_guard<std::mutex> lock(imageMutex);
        image = QPixmap();
    }
    update();
}

void PicLabel::OnZoomInImage() {
    scale *= 1.1;
    offsetX = static_cast<int>(offsetX * 1.1);
    offsetY = static_cast<int>(offsetY * 1.1);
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
    update();
}

void PicLabel::OnPresetImage() {
    scale = 1.0;
    offsetX = 0;
    offsetY = 0;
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
    mousePos = event->pos();
    if (!dragging) {
        QLabel::mouseMoveEvent(event);
        return;
    }
    setCursor(Qt::SizeAllCursor);
    offsetX += event->pos().x() - pressPos.x();
    offsetY += event->pos().y() - pressPos.y();
    pressPos = event->pos();
    update();
}

void PicLabel::wheelEvent(QWheelEvent* event) {
    if (!wheelZoomEnabled) return;
    // The delta of the wheel's main direction, as a tilted wheel may report both.
    const QPoint angle = event->angleDelta();
    const int delta = qAbs(angle.x()) > qAbs(angle.y()) ? angle.x() : angle.y();
    if (delta > 0) {
        OnZoomInImage();
    } else {
        OnZoomOutImage();
    }
    update();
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
    std::lock_guard<std::mutex> lock(imageMutex);
    if (image.isNull()) return;
    // Fit the image keeping its aspect ratio, never larger than its own size at scale 1.
    const double aspect = static_cast<double>(image.width()) / image.height();
    int w = qMin(image.width(), width());
    const int h = qMin(static_cast<int>(w / aspect), height());
    w = static_cast<int>(h * aspect);

    QPainter painter(this);
    painter.translate(width() / 2 + offsetX, height() / 2 + offsetY);
    painter.scale(scale, scale);
    painter.drawPixmap(QRect(-w / 2, -h / 2, w, h), image);
}
