/*
 * A zoomable, draggable graphics view with pixel rulers on its top and left edges and optional
 * per-pixel value labels. scaleFactor tracks the zoom product alongside the view's transform and
 * drives the grid's visibility. updateRulers runs after every zoom, scroll and resize: it works
 * out the visible scene range, gives it to both rulers and, while the grid is visible, places
 * value labels on the visible pixels. Mouse moves pan while a button is held, move the ruler
 * markers and emit the scene position under the pointer.
 */
#include "views/height/draw_view.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

DrawView::DrawView(QGraphicsScene* scene, bool pixelValues, QWidget* parent)
    : QGraphicsView(scene, parent),
      hRuler(new QtRuleBar(QtRuleBar::horizontal, this, this)),
      vRuler(new QtRuleBar(QtRuleBar::vertical, this, this)),
      cornerBox(new QtCornerBox(this)),
      pixelValues(pixelValues) {
    setViewport(new QWidget);
    setMouseTracking(true);
    // Closing the view deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    createValueLabels();
}

void DrawView::enablePixelValues() {
    pixelValues = true;
    createValueLabels();
}

void DrawView::createValueLabels() {
    // Labels are made only once and only with pixelValues set, so a second call does nothing.
    if (!pixelValues || !labels.empty()) return;
    labels.reserve(valueLabelCount);
    for (int i = 0; i < valueLabelCount; ++i) labels.emplace_back(this);
}

void DrawView::zoomIn() {
    const double next = scaleFactor * zoomStep;
    // Starting from 1, the 21st step gives about 46.005, just above gridScale. The 23rd step
    // (about 66.2) is refused, so about 55.2 is the deepest scale. zoomOut has no lower limit.
    if (next > maxScale) return;
    if (next > gridScale && pixelValues && gridTool) gridTool->setVisible(true);
    scaleFactor = next;
    scale(zoomStep, zoomStep);
    updateRulers();
}

void DrawView::zoomOut() {
    const double next = scaleFactor / zoomStep;
    if (next < gridScale && pixelValues && gridTool) gridTool->setVisible(false);
    scaleFactor = next;
    scale(1 / zoomStep, 1 / zoomStep);
    updateRulers();
}

void DrawView::fitImage(QSize picture) {
    // Steps back one zoom at a time until the product is within 1e-5 of 1; the assignment after
    // the loop then drops the leftover rounding.
    while (std::abs(scaleFactor - 1) >= 1e-5) {
        if (scaleFactor > 1) {
            zoomOut();
        } else {
            zoomIn();
        }
    }
    scaleFactor = 1;
    // A view of no height has nothing to fit into.
    if (height() <= 0) return;
    // n ends as the smallest count above 1 with 1.2^n > r, and the picture is zoomed out n+1
    // times. For example, picture 1000 and view 400 give r = 1.5 and n = 3, so four steps reach
    // about 0.48. Since n starts at 1, even a short picture gets two steps out.
    const double r = static_cast<double>(picture.height()) / height() - 1;
    int n = 1;
    while (std::pow(zoomStep, n) <= r) ++n;
    for (int i = 0; i < n + 1; ++i) zoomOut();
}

void DrawView::scrollByX(int dx) {
    QScrollBar* bar = horizontalScrollBar();
    // The delta is subtracted so the content follows the pointer; a move that would leave the
    // range is dropped whole rather than clamped.
    const int value = bar->value() - dx;
    if (value >= 0 && value <= bar->maximum()) bar->setValue(value);
}

void DrawView::scrollByY(int dy) {
    QScrollBar* bar = verticalScrollBar();
    const int value = bar->value() - dy;
    if (value >= 0 && value <= bar->maximum()) bar->setValue(value);
}

void DrawView::scrollLeft() {
    QScrollBar* bar = horizontalScrollBar();
    // Moves left 10 at a time and stops at 0.
    if (bar->value() > 0) bar->setValue(std::max(bar->value() - 10, 0));
}

QPoint DrawView::currentPixel() const { return {hRuler->pixelIndex(), vRuler->pixelIndex()}; }

void DrawView::updateRulers() {
    if (!scene()) return;
    // m11 is the horizontal scale; both axes use it because every zoom scales them equally.
    const double s = transform().m11();
    const QRect view = rect();
    const QPoint origin = mapFromScene(scene()->sceneRect().topLeft());
    // origin is where the scene's top-left lands in view pixels. With s = 2 and origin.x = -100,
    // the left edge shows scene x (0+100)/2 = 50. The right edge leaves out the ruler's width.
    const double left = (view.left() - origin.x()) / s;
    const double right = (view.right() - rulerThickness - origin.x()) / s;
    hRuler->setRange(left, right, right - left);
    hRuler->update();
    // The vertical ruler counts rows negated.
    const double top = -(view.top() - origin.y()) / s;
    const double bottom = -(view.bottom() - rulerThickness - origin.y()) / s;
    vRuler->setRange(top, bottom, bottom - top);
    vRuler->update();

    if (!gridTool || !gridTool->isVisible()) {
        hideValueLabels();
        return;
    }
    placeValueLabels();
}

void DrawView::hideValueLabels() {
    for (PixelValueLabel& value : labels) {
        value.hidden = true;
        value.label->hide();
    }
}

void DrawView::placeValueLabels() {
    const double columnsSeen = hRuler->upper() - hRuler->lower();
    const double rowsSeen = std::abs(vRuler->upper() - vRuler->lower());
    // Partly visible cells count whole: 12.3 columns seen give 13.
    const int columns = static_cast<int>(columnsSeen + 0.99999);
    const int rows = static_cast<int>(rowsSeen + 0.99999);
    // Too many cells to label: the labels stay as they are.
    if (static_cast<long long>(columns) * rows >= static_cast<long long>(labels.size())) return;
    hideValueLabels();
    const int firstColumn = static_cast<int>(hRuler->lower());
    const int firstRow = static_cast<int>(std::abs(vRuler->lower()));
    std::size_t next = 0;
    for (int j = 0; j < columns; ++j) {
        for (int k = 0; k < rows; ++k) {
            const int x = j + firstColumn;
            const int y = k + firstRow;
            const QPoint centre = mapFromScene(QPointF(x + 0.5, y + 0.5));
            // Cells whose centre lies under the left ruler or in the top 10 pixels get no label;
            // labels not used in this pass stay hidden.
            if (centre.x() < rulerThickness || centre.y() < 10) continue;
            PixelValueLabel& value = labels[next++];
            value.x = x;
            value.y = y;
            value.hidden = false;
            // Each label is a 30x30 box, 15 pixels right of and 5 below the pixel centre.
            value.label->setGeometry(centre.x() + 15, centre.y() + 5, 30, 30);
            value.label->show();
        }
    }
}

// Press and release only switch dragging; the base handlers are not called here.
void DrawView::mousePressEvent(QMouseEvent*) { mousePressed = true; }

void DrawView::mouseReleaseEvent(QMouseEvent*) { mousePressed = false; }

void DrawView::wheelEvent(QWheelEvent* event) {
    // A delta of zero or less zooms out, so a purely horizontal wheel turn (y = 0) zooms out.
    if (event->angleDelta().y() < 1) {
        zoomOut();
    } else {
        zoomIn();
    }
    viewport()->update();
}

void DrawView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint position = event->pos();
    if (mousePressed) {
        // Dragging pans the picture with the pointer.
        scrollByX(position.x() - lastMousePosition.x());
        scrollByY(position.y() - lastMousePosition.y());
    }
    lastMousePosition = position;
    hRuler->updatePosition(position);
    vRuler->updatePosition(position);
    const QPointF scenePosition = mapToScene(position);
    // The scene position is truncated toward zero, so -0.5 reports as 0.
    emit positionChanged(static_cast<int>(scenePosition.x()), static_cast<int>(scenePosition.y()));
    QGraphicsView::mouseMoveEvent(event);
}

void DrawView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    // The margins leave the top and left strips for the rulers and the corner box.
    setViewportMargins(rulerThickness - 1, rulerThickness - 1, 0, 0);
    hRuler->setGeometry(rulerThickness, 0, width() - rulerThickness - 1, rulerThickness);
    vRuler->setGeometry(0, rulerThickness, rulerThickness, height() - rulerThickness - 1);
    cornerBox->setGeometry(0, 0, rulerThickness, rulerThickness);
    updateRulers();
}

void DrawView::scrollContentsBy(int dx, int dy) {
    // Scrolling from the bars or from dragging refreshes the rulers and the labels.
    QGraphicsView::scrollContentsBy(dx, dy);
    updateRulers();
}
