/*
 * Draws a camera image magnified in a graphics scene, with its peak line and a user rectangle on
 * top. setImage stores the image and one peak row per column, guarding the rows with a mutex that
 * peakRows also takes. redraw creates the pixmap item once and fits it, then maps each peak to a
 * scene point and hands the points to placeSegments, placeDots and placeRectangle. Each of these
 * reuses its items when their count is unchanged. Zooming only sets pen target widths; the next
 * redraw applies them through ZoomPen::applyWidth.
 */
#include "views/camera/showfullimg.h"

#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollBar>
#include <QTimer>
#include <cstdlib>

namespace {

constexpr int secondFitDelayMs = 50;
// Side of each peak dot in scene units, which is a tenth of one image pixel.
constexpr double dotSize = 5.0;
// Dots and segments sit at the centre of their pixel, less half a dot.
constexpr double pixelCentre = 25.0;
const QColor dotFill(255, 0, 255, 255);

}  // namespace

// The base pen widths 200, 50 and 100 are in scene units and are what the zoom levels divide. The
// scene is a child of the view, which deletes it.
showfullimg::showfullimg(QGraphicsView* view)
    : QObject(nullptr),
      view_(view),
      scene_(new QGraphicsScene(view)),
      dotPen_(200, QColor(255, 0, 0)),
      segmentPen_(50, QColor(0, 255, 0)),
      rectPen_(100, QColor(255, 165, 0)) {
    scene_->setBackgroundBrush(QBrush(Qt::gray));
    view_->setScene(scene_);
}

showfullimg::~showfullimg() = default;

void showfullimg::setImage(const QPixmap& image, std::vector<float> peaks) {
    if (image.width() != static_cast<int>(peaks.size())) return;
    image_ = image;
    {
        std::lock_guard<std::mutex> lock(peakMutex_);
        peaks_ = std::move(peaks);
    }
    redraw();
}

std::vector<float> showfullimg::peakRows() const {
    std::lock_guard<std::mutex> lock(peakMutex_);
    return peaks_;
}

void showfullimg::redraw() {
    // Only the first redraw fits the view; later ones swap the pixmap and keep the user's zoom and
    // scroll.
    if (imageItem_) {
        imageItem_->setPixmap(image_);
    } else {
        imageItem_ = new QGraphicsPixmapItem(image_);
        imageItem_->setPos(0, 0);
        imageItem_->setScale(sceneUnitsPerPixel);
        scene_->addItem(imageItem_);
        fitToScene();
    }

    std::vector<QPointF> points;
    {
        std::lock_guard<std::mutex> lock(peakMutex_);
        const auto lastRow = static_cast<float>(image_.height() - 1);
        points.reserve(peaks_.size());
        for (std::size_t i = 0; i < peaks_.size(); ++i) {
            // The clamp writes back into peaks_, so peakRows afterwards returns the clamped rows.
            float& row = peaks_[i];
            // -9999.0 (no peak) and anything outside the image go to the last row.
            if (row > lastRow || row < 0) row = lastRow;
            // Column 3 at row 10 maps to (50*3+25, 50*10+25) = (175, 525), the dot's top-left
            // corner.
            points.emplace_back(sceneUnitsPerPixel * static_cast<double>(i) + pixelCentre,
                                sceneUnitsPerPixel * static_cast<double>(row) + pixelCentre);
        }
    }
    // When items are created, those added later draw above earlier ones at equal Z. Adding
    // segments before dots therefore puts the dots over the line.
    placeSegments(points);
    placeDots(points);
    placeRectangle();
    view_->show();
}

void showfullimg::placeSegments(const std::vector<QPointF>& points) {
    // n points give n-1 segments; an empty list gives 0 instead of -1.
    const int count = points.empty() ? 0 : static_cast<int>(points.size()) - 1;
    // Points are dot top-left corners; half a dot moves each segment end to the dot's centre.
    const QPointF toCentre(dotSize / 2, dotSize / 2);
    auto lineOf = [&](int k) { return QLineF(points[k] + toCentre, points[k + 1] + toCentre); };
    // With the same count, the items are moved rather than rebuilt, and the pen is re-set only
    // when applyWidth reports a new width.
    if (segments_.size() == count) {
        const bool newPen = segmentPen_.applyWidth();
        for (int k = 0; k < count; ++k) {
            if (newPen) segments_[k]->setPen(segmentPen_.pen);
            segments_[k]->setLine(lineOf(k));
        }
        return;
    }
    for (QGraphicsLineItem* segment : segments_) {
        scene_->removeItem(segment);
        delete segment;
    }
    segments_.resize(count);
    for (int k = 0; k < count; ++k) {
        segments_[k] = new QGraphicsLineItem(lineOf(k));
        segments_[k]->setPen(segmentPen_.pen);
        scene_->addItem(segments_[k]);
    }
}

void showfullimg::placeDots(const std::vector<QPointF>& points) {
    const int count = static_cast<int>(points.size());
    auto rectOf = [&](int i) { return QRectF(points[i], QSizeF(dotSize, dotSize)); };
    // The brush is set only when the dots are created; the reuse path changes only the pen and the
    // rectangle.
    if (dots_.size() == count) {
        const bool newPen = dotPen_.applyWidth();
        for (int i = 0; i < count; ++i) {
            if (newPen) dots_[i]->setPen(dotPen_.pen);
            dots_[i]->setRect(rectOf(i));
        }
        return;
    }
    for (QGraphicsRectItem* dot : dots_) {
        scene_->removeItem(dot);
        delete dot;
    }
    dots_.resize(count);
    for (int i = 0; i < count; ++i) {
        dots_[i] = new QGraphicsRectItem(rectOf(i));
        dots_[i]->setPen(dotPen_.pen);
        dots_[i]->setBrush(QBrush(dotFill));
        scene_->addItem(dots_[i]);
    }
}

void showfullimg::placeRectangle() {
    // The corners are image pixels and are scaled to scene units, then ordered so either drag
    // direction works. For example, start (4,2) and end (1,5) give a=(200,100), b=(50,250) and the
    // rect (50,100,150,150).
    const QPoint a = rectStart_ * sceneUnitsPerPixel;
    const QPoint b = rectEnd_ * sceneUnitsPerPixel;
    const QRect spanned(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()),
                        std::abs(a.y() - b.y()));
    if (rectItem_) {
        if (rectPen_.applyWidth()) rectItem_->setPen(rectPen_.pen);
        rectItem_->setRect(spanned);
        return;
    }
    rectItem_ = new QGraphicsRectItem(spanned);
    rectItem_->setPen(rectPen_.pen);
    scene_->addItem(rectItem_);
}

void showfullimg::setPenTargets(int level, int dotDivisor) {
    // Integer division of the base widths: at level 2 the divisor is 5, so segments get 50/5 = 10
    // and the rectangle 100/5 = 20.
    const int divisor = 2 * level + 1;
    dotPen_.targetWidth = dotPen_.baseWidth / dotDivisor;
    segmentPen_.targetWidth = segmentPen_.baseWidth / divisor;
    rectPen_.targetWidth = rectPen_.baseWidth / divisor;
}

void showfullimg::zoomIn() {
    if (zoomLevel_ >= maxZoomLevel) {
        zoomLevel_ = maxZoomLevel;
        return;
    }
    ++zoomLevel_;
    // At the deepest level the dots shrink faster, so the line stays visible between them.
    const int dotDivisor = zoomLevel_ == maxZoomLevel ? 6 * zoomLevel_ + 1 : 2 * zoomLevel_ + 1;
    setPenTargets(zoomLevel_, dotDivisor);
    // zoomFactor_ holds only the last step; the view's transform carries the product.
    zoomFactor_ = 2.0;
    view_->scale(zoomFactor_, zoomFactor_);
}

void showfullimg::zoomOut() {
    if (zoomLevel_ <= 0) {
        zoomLevel_ = 0;
        return;
    }
    --zoomLevel_;
    setPenTargets(zoomLevel_, 2 * zoomLevel_ + 1);
    zoomFactor_ = 0.5;
    view_->scale(zoomFactor_, zoomFactor_);
}

void showfullimg::fitView() {
    // Without an image item there is nothing to fit and the zoom level is left as it is.
    if (!imageItem_) return;
    zoomLevel_ = 0;
    fitToScene();
    // The first fit may come before the view has its final size.
    QTimer::singleShot(secondFitDelayMs, this, [this] { fitToScene(); });
    // Divisor 1 restores the base widths, and the redraw applies them at once.
    setPenTargets(0, 1);
    redraw();
}

// Unless set, the scene rect grows to cover all items, so the fit takes in the image and anything
// drawn beyond it.
void showfullimg::fitToScene() { view_->fitInView(scene_->sceneRect(), Qt::KeepAspectRatio); }

void showfullimg::scrollVertical(int d) {
    // The scroll bar clamps the value to its range, so a large d stops at the edge.
    view_->verticalScrollBar()->setValue(view_->verticalScrollBar()->value() + d);
}

void showfullimg::scrollHorizontal(int d) {
    view_->horizontalScrollBar()->setValue(view_->horizontalScrollBar()->value() + d);
}

// The corners take effect only at the next redraw.
void showfullimg::setRectStart(QPoint corner) { rectStart_ = corner; }
void showfullimg::setRectEnd(QPoint corner) { rectEnd_ = corner; }

int showfullimg::pixmapWidth() const { return image_.width(); }
int showfullimg::pixmapHeight() const { return image_.height(); }
