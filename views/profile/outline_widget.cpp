/*
 * Shows the PlotCanvas image scaled to fit and centred. Mouse positions are mapped back to canvas
 * pixels with the scale and offsets that the last paint stored, so this mapping depends on a paint
 * having run. A left press picks at the canvas point. Moves while the button is held drag the
 * selected shape, or pan when none is selected, and after each such move the shape positions are
 * read from the canvas and emitted. Moves without the button pick again and set the cursor from
 * the picked name.
 */
#include "views/profile/outline_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// Each wheel notch scales the canvas zoom by this factor.
constexpr double zoomPerNotch = 1.5;

Qt::CursorShape cursorFor(const QString& picked) {
    if (picked == QLatin1String("Line.horizontal")) return Qt::SizeVerCursor;
    if (picked == QLatin1String("Line.vertical")) return Qt::SizeHorCursor;
    if (picked == QLatin1String("Rect.left") || picked == QLatin1String("Rect.right"))
        return Qt::SizeHorCursor;
    if (picked == QLatin1String("Rect.top") || picked == QLatin1String("Rect.bottom"))
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

}  // namespace

OutlineWidget::OutlineWidget(QWidget* parent) : QWidget(parent), canvas(QSize(600, 400)) {
    setMouseTracking(true);
}

QPoint OutlineWidget::toCanvas(QPoint widgetPosition) const {
    // Inverts the paint mapping widget = (canvas + offset) · scale, e.g. scale 2 and offset (10,
    // 10) map widget (100, 60) to canvas (40, 20).
    return QPoint(static_cast<int>(widgetPosition.x() / scale - offsetX),
                  static_cast<int>(widgetPosition.y() / scale - offsetY));
}

void OutlineWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed = true;
    lastPos = toCanvas(event->pos());
    canvas.pickTool(lastPos.x(), lastPos.y());
}

void OutlineWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed = false;
}

void OutlineWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint position = toCanvas(event->pos());
    if (!pressed) {
        // Hovering selects the shape under the pointer, so it shows its handles.
        setCursor(cursorFor(canvas.pickTool(position.x(), position.y())));
        return;
    }
    const QPoint delta = position - lastPos;
    if (canvas.selectedShape()) {
        canvas.dragSelected(delta.x(), delta.y());
    } else {
        // Y is passed negated because widget rows grow downward.
        canvas.pan(delta.x(), -delta.y());
    }
    lastPos = position;
    update();
    emitShapePositions();
}

void OutlineWidget::emitShapePositions() {
    QVector<int> indices;
    QVector<float> xs;
    if (canvas.correctionBandPoints(indices, xs)) {
        // Four band edges are read, and the signal is emitted only when the canvas returns true.
        emit slopeCorrectionLimitChanged(indices[0], xs[0], indices[1], xs[1], indices[2], xs[2],
                                         indices[3], xs[3]);
    }
    // The same vectors are reused for the next query, so they are emptied first.
    indices.clear();
    xs.clear();
    if (canvas.verticalLinePoints(indices, xs))
        emit lineXSlopeCorrectionLimitChanged(indices[0], xs[0], indices[1], xs[1]);
    QVector<float> ys;
    if (canvas.horizontalLineValues(ys)) emit lineYSlopeCorrectionLimitChanged(ys[0], ys[1]);
}

void OutlineWidget::wheelEvent(QWheelEvent* event) {
    // A notch away from the user zooms in, one towards the user zooms out.
    const double notches = event->angleDelta().y() / -120.0;
    canvas.zoom(static_cast<float>(std::pow(zoomPerNotch, notches)));
    update();
}

void OutlineWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), Qt::gray);
    canvas.renderCanvas();

    // The image normally has the widget's size; another size is scaled to fit and centred.
    const QImage& image = canvas.image();
    const double scaleX = static_cast<double>(width()) / image.width();
    const double scaleY = static_cast<double>(height()) / image.height();
    scale = std::min(scaleX, scaleY);
    // Example: widget 800×400 and image 600×400 give scales 1.333 and 1, so scale 1, offsetX (800
    // − 600) / 2 = 100 and offsetY 0.
    offsetX = static_cast<int>((width() / scale - image.width()) / 2);
    offsetY = static_cast<int>((height() / scale - image.height()) / 2);
    painter.scale(scale, scale);
    painter.drawImage(offsetX, offsetY, image);
}

void OutlineWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the canvas image at the widget's size, so that scale is normally 1 and the offsets 0.
    canvas.resizeImage(event->size());
}
