/*
 * Holds the state of the profile plot and converts between canvas pixels and data units. Setters
 * fill the points, limits and views, and zoom and pan then move the views. Every pixel and data
 * map reads the current view widths and the plot rectangle that updatePlotRect derives from the
 * image size and margins. The size and margins must therefore be set before the maps give usable
 * numbers. Shapes live in deques. pickTool clears every selection flag, converts the pixel to data
 * and stores a pointer to the hit shape and the name of its handle. dragSelected then moves that
 * shape, and each clear function drops the pointer before it empties a list.
 */
#include "views/profile/plot_canvas.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <tuple>
#include <utility>

#include "app/named_colors.h"
#include "views/profile/saturating_pixel.h"

namespace {

// The minimum is FLT_MAX and the maximum is -FLT_MAX, so the first widened value replaces both
// ends: widened(emptyRange, 3) gives (3, 3). Its width overflows to minus infinity, so an empty
// range never counts as a view of positive width.
const QVector2D emptyRange(FLT_MAX, -FLT_MAX);

QVector2D widened(QVector2D range, float value) {
    return QVector2D(std::min(range.x(), value), std::max(range.y(), value));
}

// The X and Y extent of the points; empty ranges without points.
std::pair<QVector2D, QVector2D> extentOf(const QVector<QVector2D>& points) {
    QVector2D x = emptyRange;
    QVector2D y = emptyRange;
    for (const QVector2D& point : points) {
        x = widened(x, point.x());
        y = widened(y, point.y());
    }
    return {x, y};
}

// The index and X of the point nearest to x in X; a point must be strictly nearer to win, so
// ties keep the earlier point. Index 0 and x itself when no point is nearer than FLT_MAX.
std::pair<int, float> nearestPoint(const QVector<QVector2D>& points, float x) {
    std::pair<int, float> nearest{0, x};
    float best = FLT_MAX;
    for (int i = 0; i < points.size(); ++i) {
        const float distance = std::fabs(points[i].x() - x);
        if (distance < best) {
            best = distance;
            nearest = {i, points[i].x()};
        }
    }
    return nearest;
}

float width(QVector2D range) { return range.y() - range.x(); }

}  // namespace

PlotCanvas::PlotCanvas(QSize size)
    : image_(size, QImage::Format_ARGB32), backgroundColour_(namedColors.value("black")) {
    // With the default zero margins, the plot rectangle starts as the whole image.
    updatePlotRect();
    reset();
}

void PlotCanvas::resizeImage(QSize size) {
    // The plot rectangle has to follow the new size, because every map reads it.
    image_ = QImage(size, QImage::Format_ARGB32);
    updatePlotRect();
}

void PlotCanvas::setMargins(float left, float top, float right, float bottom) {
    marginLeft_ = left;
    marginTop_ = top;
    marginRight_ = right;
    marginBottom_ = bottom;
    updatePlotRect();
}

// Right and bottom are measured in from the image edges. For example, an 800 x 600 image with
// margins 60, 20, 20, 40 gives a plot from 60 to 780 and from 20 to 560, which is 720 x 540.
// Margins larger than the image give a size that is not positive, and mapsAreDefined rejects it.
void PlotCanvas::updatePlotRect() {
    plotLeft_ = marginLeft_;
    plotTop_ = marginTop_;
    plotRight_ = static_cast<float>(image_.width()) - marginRight_;
    plotBottom_ = static_cast<float>(image_.height()) - marginBottom_;
    plotWidth_ = plotRight_ - plotLeft_;
    plotHeight_ = plotBottom_ - plotTop_;
}

void PlotCanvas::toggleYAxis() { yUp_ = !yUp_; }

void PlotCanvas::setData(const QVector<float>& xs, const QVector<float>& ys,
                         const QString& lineColourName, const QString& pointColourName) {
    // Extra values in the longer vector are ignored.
    const int count = std::min(xs.size(), ys.size());
    points_.clear();
    points_.reserve(count);
    for (int i = 0; i < count; ++i) points_.append(QVector2D(xs[i], ys[i]));
    lineColour_ = namedColors.value(lineColourName);
    pointColour_ = namedColors.value(pointColourName);
}

void PlotCanvas::reset() {
    points_.clear();
    backgroundImage_ = QImage();
    // The empty limits widen cleanly on the next extent, and the unit views give both axes a
    // positive width, so the maps work before any fitting.
    limitX_ = emptyRange;
    limitY_ = emptyRange;
    viewX_ = QVector2D(0, 1);
    viewY_ = QVector2D(0, 1);
}

void PlotCanvas::setBackgroundColor(const QString& name) {
    backgroundColour_ = namedColors.value(name);
}

void PlotCanvas::setBackgroundImage(const QImage& image) {
    backgroundImage_ = image;
    limitX_ = QVector2D(0, static_cast<float>(image.width()));
    limitY_ = QVector2D(0, static_cast<float>(image.height()));
}

void PlotCanvas::fitToData() {
    // A background image takes precedence over the points: its pixel extent becomes both the limit
    // and the view, whatever the points span.
    if (!backgroundImage_.isNull()) {
        limitX_ = QVector2D(0, static_cast<float>(backgroundImage_.width()));
        limitY_ = QVector2D(0, static_cast<float>(backgroundImage_.height()));
    } else {
        // Without points the limits stay empty ranges, and the views copied from them have no
        // positive width, so the maps fall back until points arrive.
        std::tie(limitX_, limitY_) = extentOf(points_);
    }
    viewX_ = limitX_;
    viewY_ = limitY_;
}

void PlotCanvas::setLimitX(QVector2D limit) {
    limitX_ = limit;
    // This only narrows the view: its minimum is raised to the limit's minimum and its maximum
    // lowered to the limit's maximum. For example, view (-2, 12) with limit (0, 10) becomes (0,
    // 10), while view (2, 8) is left alone.
    if (limit.x() > viewX_.x()) viewX_.setX(limit.x());
    if (viewX_.y() > limit.y()) viewX_.setY(limit.y());
}

void PlotCanvas::setLimitY(QVector2D limit) {
    limitY_ = limit;
    if (limit.x() > viewY_.x()) viewY_.setX(limit.x());
    if (viewY_.y() > limit.y()) viewY_.setY(limit.y());
}

void PlotCanvas::zoom(float factor) {
    const auto scaled = [factor](QVector2D range) {
        const float centre = (range.x() + range.y()) / 2;
        // Each end moves towards or away from the centre by the factor: view (0, 10) with factor
        // 0.5 becomes (2.5, 7.5), and with factor 2 becomes (-5, 15).
        return QVector2D(centre + (range.x() - centre) * factor,
                         centre + (range.y() - centre) * factor);
    };
    const QVector2D x = scaled(viewX_);
    const QVector2D y = scaled(viewY_);
    // Zooming in without end would leave nothing to divide by in the maps.
    const auto fallsBelowFloor = [](QVector2D before, QVector2D after) {
        // A step is refused only when it both lands below the floor and narrows the view, so
        // zooming out of a view that is already too narrow still works.
        return width(after) < minimumViewWidth && width(after) < width(before);
    };
    if (fallsBelowFloor(viewX_, x) || fallsBelowFloor(viewY_, y)) return;

    // Only the X width is compared, and when it is exceeded both axes snap back. For example, X
    // limit (0, 10) and a new X range of (-5, 15) reset both views to their limits.
    if (width(limitX_) < width(x)) {
        viewX_ = limitX_;
        viewY_ = limitY_;
    } else {
        viewX_ = x;
        viewY_ = y;
    }
}

void PlotCanvas::pan(int dx, int dy) {
    // The shift divides by the plot size, which must be positive.
    if (!mapsAreDefined()) return;
    // One pixel moves the view by the view width over the plot width, negated so the content
    // follows the pointer. For example, dx 10 on a 500-pixel plot showing 50 mm shifts the view by
    // -1 mm.
    const float shiftX = -static_cast<float>(dx) * width(viewX_) / plotWidth_;
    const float shiftY = -static_cast<float>(dy) * width(viewY_) / plotHeight_;
    viewX_ += QVector2D(shiftX, shiftX);
    viewY_ += QVector2D(shiftY, shiftY);
}

bool PlotCanvas::mapsAreDefined() const {
    // Each map divides by one of these four widths, so all of them must be positive.
    return width(viewX_) > 0 && width(viewY_) > 0 && plotWidth_ > 0 && plotHeight_ > 0;
}

QVector2D PlotCanvas::pixelToData(int px, int py) const {
    if (!mapsAreDefined()) return QVector2D(viewX_.x(), viewY_.x());
    // Example: with plotLeft 50, plotWidth 500 and view X (0, 100), pixel 300 gives (250 / 500) *
    // 100 + 0 = 50.
    const float x = (static_cast<float>(px) - plotLeft_) / plotWidth_ * width(viewX_) + viewX_.x();
    const float fromBottom =
        yUp_ ? plotBottom_ - static_cast<float>(py) : static_cast<float>(py) - plotTop_;
    const float y = fromBottom / plotHeight_ * width(viewY_) + viewY_.x();
    return QVector2D(x, y);
}

QVector2D PlotCanvas::dataToPixel(float x, float y) const {
    // Starts at the plot corner where the view's minimum lands; when the maps are undefined, every
    // point stays there.
    float px = plotLeft_;
    float py = yUp_ ? plotBottom_ : plotTop_;
    if (mapsAreDefined()) {
        // This is the inverse of pixelToData: x = 50 in view (0, 100) on a 500-pixel plot starting
        // at 50 gives 50 + 250 = 300.
        px += plotWidth_ * (x - viewX_.x()) / width(viewX_);
        const float up = plotHeight_ * (y - viewY_.x()) / width(viewY_);
        py = yUp_ ? py - up : py + up;
    }
    return QVector2D(static_cast<float>(saturatingPixel(px)),
                     static_cast<float>(saturatingPixel(py)));
}

QVector2D PlotCanvas::pixelDeltaToData(int dx, int dy) const {
    // Both signs pass through unchanged; unlike in dragSelected, Y is not negated.
    if (!mapsAreDefined()) return QVector2D(0, 0);
    return QVector2D(static_cast<float>(dx) / plotWidth_ * width(viewX_),
                     static_cast<float>(dy) / plotHeight_ * width(viewY_));
}

QVector2D PlotCanvas::dataDeltaToPixel(float dx, float dy) const {
    if (!mapsAreDefined()) return QVector2D(0, 0);
    // This applies the scale only, with no view offset; drawBackground uses it for the size and
    // the shift of the image piece.
    return QVector2D(static_cast<float>(saturatingPixel(plotWidth_ * dx / width(viewX_))),
                     static_cast<float>(saturatingPixel(plotHeight_ * dy / width(viewY_))));
}

void PlotCanvas::appendBand(std::deque<kvco::Rectangle>& list, float left, float right,
                            const QString& colourName) const {
    // The band's two corners take the left and right X with the Y limit's minimum and maximum. The
    // limits, the colour and the handle names are passed along with them.
    list.emplace_back(limitX_, limitY_, left, limitY_.x(), right, limitY_.y(), colourName,
                      QStringList{"center", "left", "right"});
}

template <typename Shape>
void PlotCanvas::clearShapes(std::deque<Shape>& list) {
    // The selection is a raw pointer into this list, so it must be dropped before clear() destroys
    // the shape it points to.
    for (const Shape& shape : list) {
        if (selectedShape_ == &shape) {
            selectedShape_ = nullptr;
            selectedHandle_.clear();
        }
    }
    list.clear();
}

void PlotCanvas::addCorrectionBands(float a, float b, float c, float d) {
    // Clearing first keeps exactly two bands, which is the pair correctionBandPoints reads at
    // indices 0 and 1.
    clearShapes(correctionBands_);
    appendBand(correctionBands_, a, b, "red");
    appendBand(correctionBands_, c, d, "purple");
}

void PlotCanvas::clearCorrectionBands() { clearShapes(correctionBands_); }

bool PlotCanvas::correctionBandPoints(QVector<int>& indices, QVector<float>& xs) const {
    if (correctionBands_.size() < 2) return false;
    const QVector4D band1 = correctionBands_[0].rect();
    const QVector4D band2 = correctionBands_[1].rect();
    // The edges go in this order: band 1 left, band 1 right, band 2 left, band 2 right. The x and
    // z of each rect are taken as left and right, as bandEdges also does.
    for (const float edge : {band1.x(), band1.z(), band2.x(), band2.z()}) {
        const auto [index, x] = nearestPoint(points_, edge);
        indices.append(index);
        xs.append(x);
    }
    return true;
}

void PlotCanvas::addVerticalLines(float a, float b) {
    // The lines run from the lowest to the highest Y of the points at the moment of the call; with
    // no points the extent is empty.
    const auto [extentX, extentY] = extentOf(points_);
    // Lines are appended without clearing, so after repeated calls verticalLinePoints still reads
    // the first pair.
    verticalLines_.emplace_back(extentX, extentY, QVector2D(a, extentY.x()),
                                QVector2D(a, extentY.y()), "red", "vertical");
    verticalLines_.emplace_back(extentX, extentY, QVector2D(b, extentY.x()),
                                QVector2D(b, extentY.y()), "purple", "vertical");
}

void PlotCanvas::clearVerticalLines() { clearShapes(verticalLines_); }

bool PlotCanvas::verticalLinePoints(QVector<int>& indices, QVector<float>& xs) const {
    if (verticalLines_.size() < 2) return false;
    // Unlike correctionBandPoints, this appends the line's own X, not the nearest point's X.
    for (const float x : {verticalLines_[0].begin().x(), verticalLines_[1].end().x()}) {
        indices.append(nearestPoint(points_, x).first);
        xs.append(x);
    }
    return true;
}

void PlotCanvas::addHorizontalLines(float a, float b) {
    // The lines span the X view as it is at this call, so later pans and zooms do not stretch
    // them.
    horizontalLines_.emplace_back(limitX_, limitY_, QVector2D(viewX_.x(), a),
                                  QVector2D(viewX_.y(), a), "red", "horizontal");
    horizontalLines_.emplace_back(limitX_, limitY_, QVector2D(viewX_.x(), b),
                                  QVector2D(viewX_.y(), b), "purple", "horizontal");
}

void PlotCanvas::clearHorizontalLines() { clearShapes(horizontalLines_); }

bool PlotCanvas::horizontalLineValues(QVector<float>& ys) const {
    if (horizontalLines_.size() < 2) return false;
    ys.append(horizontalLines_[0].begin().y());
    ys.append(horizontalLines_[1].end().y());
    return true;
}

void PlotCanvas::setBand(float a, float b) {
    // Clearing first keeps a single band, which bandEdges reads from the front.
    clearShapes(singleBand_);
    appendBand(singleBand_, a, b, "red");
}

void PlotCanvas::clearBand() { clearShapes(singleBand_); }

bool PlotCanvas::bandEdges(float& left, float& right) const {
    if (singleBand_.empty()) return false;
    const QVector4D band = singleBand_.front().rect();
    left = band.x();
    right = band.z();
    return true;
}

template <typename Shape>
Shape* PlotCanvas::pickFrom(std::deque<Shape>& list, QVector2D point, QVector2D tolerance) {
    for (Shape& shape : list) {
        // The first shape whose hitTest names a handle wins; its flag, the selection pointer and
        // the handle are set together.
        const QString handle = shape.hitTest(point.x(), point.y(), tolerance, tolerance);
        if (!handle.isEmpty()) {
            shape.selected = true;
            selectedShape_ = &shape;
            selectedHandle_ = handle;
            return &shape;
        }
    }
    return nullptr;
}

QString PlotCanvas::pickTool(int px, int py) {
    // Every selection flag in all five lists is cleared first, so at most one shape ends up
    // selected.
    selectedShape_ = nullptr;
    selectedHandle_.clear();
    for (auto* list : {&freeRectangles_, &correctionBands_, &singleBand_}) {
        for (kvco::Rectangle& shape : *list) shape.selected = false;
    }
    for (auto* list : {&verticalLines_, &horizontalLines_}) {
        for (kvco::Line& shape : *list) shape.selected = false;
    }

    // The tolerance, three pixels in data units, serves for corners and edges alike.
    const QVector2D point = pixelToData(px, py);
    // When the maps are undefined, the tolerance is zero on both axes.
    const QVector2D tolerance = pixelDeltaToData(3, 3);
    for (auto* list : {&verticalLines_, &horizontalLines_}) {
        if (const kvco::Line* line = pickFrom(*list, point, tolerance)) {
            return QStringLiteral("Line.%1").arg(line->orientation());
        }
    }
    for (auto* list : {&correctionBands_, &freeRectangles_, &singleBand_}) {
        // The rectangle's handle name comes from selectedHandle_, which pickFrom has just set.
        if (pickFrom(*list, point, tolerance))
            return QStringLiteral("Rect.%1").arg(selectedHandle_);
    }
    return QString();
}

void PlotCanvas::dragSelected(int dx, int dy) {
    if (!selectedShape_ || !mapsAreDefined()) return;
    // Pixels become data at the view width per plot pixel: 10 pixels on a 500-pixel plot showing
    // 50 mm move the handle 1 mm. Y is negated, so a positive dy gives a negative data step.
    selectedShape_->moveHandle(static_cast<float>(dx) * width(viewX_) / plotWidth_,
                               -static_cast<float>(dy) * width(viewY_) / plotHeight_,
                               selectedHandle_);
}
