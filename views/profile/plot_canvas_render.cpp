// The drawing of the profile plot into the canvas's image.
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>
#include <cfloat>
#include <cmath>

#include "views/profile/linear_ticks.h"
#include "views/profile/plot_canvas.h"

namespace {

// Passed to linearTicks for each axis.
constexpr int tickCount = 8;
// Tick marks stick out this many pixels from the frame, to the left for Y and below for X.
constexpr int tickLength = 5;
// Alpha, out of 255, of the translucent fill of rectangles and bands.
constexpr int fillAlpha = 50;
// Minimum screen distance, in pixels, between the points drawPoints keeps.
constexpr int thinningPixels = 3;

QPen solidPen(const QColor& colour, qreal width) {
    return QPen(QBrush(colour), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QFont labelFont() { return QFont(QStringLiteral("Microsoft YaHei"), 8, QFont::Normal, true); }
QFont captionFont() { return QFont(QStringLiteral("Microsoft YaHei"), 16, QFont::Light, true); }

// Tick labels and captions show two decimals, so 1.234 becomes 1.23.
QString twoDecimals(float value) { return QString::number(value, 'f', 2); }

// A shape's translucent inside, then its outline.
void fillAndOutline(QPainter& painter, const QRectF& rect, QColor colour) {
    QColor fill = colour;
    fill.setAlpha(fillAlpha);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRect(rect);
    // The solid pen stays set afterwards, and drawHandle uses it to edge the handles in the
    // shape's colour.
    painter.setPen(solidPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
}

// A 5 x 5 square around a pixel, filled with the colour and edged with the current pen.
void drawHandle(QPainter& painter, QPointF at, const QColor& colour) {
    painter.setBrush(colour);
    // The square starts 2 pixels before the point and is 5 wide, so it covers two pixels on each
    // side of the centre pixel.
    painter.drawRect(QRectF(at.x() - 2, at.y() - 2, 5, 5));
}

// Cuts toward zero, so 40.7 becomes 40 and -0.7 becomes 0.
int truncated(float value) { return static_cast<int>(value); }

}  // namespace

QRectF PlotCanvas::plotRectInPixels() const {
    // The frame and the clips use whole pixels: a plot starting at 60.5 with width 720.4 gives a
    // rect at 60 with width 720.
    return QRectF(truncated(plotLeft_), truncated(plotTop_), truncated(plotWidth_),
                  truncated(plotHeight_));
}

void PlotCanvas::renderCanvas() {
    // The painter draws on image_ and finishes when it goes out of scope at the end of this
    // method.
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // With margins summing to 1 or less, the grid and captions are skipped.
    const bool withAxes = marginLeft_ + marginTop_ + marginRight_ + marginBottom_ > 1;
    // The background goes first because it paints over the whole previous frame.
    drawBackground(painter);
    if (withAxes) drawGrid(painter);
    drawPoints(painter);
    drawTools(painter);
    if (withAxes) drawCaptions(painter);
}

void PlotCanvas::drawBackground(QPainter& painter) const {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(backgroundColour_, Qt::SolidPattern));
    painter.drawRect(0, 0, image_.width(), image_.height());
    if (backgroundImage_.isNull()) return;

    // The piece of the image under the view, in whole image pixels, scaled to the plot.
    const int x0 = static_cast<int>(std::floor(viewX_.x()));
    const int y0 = static_cast<int>(std::floor(viewY_.x()));
    const int x1 = static_cast<int>(std::ceil(viewX_.y()));
    const int y1 = static_cast<int>(std::ceil(viewY_.y()));
    const QVector2D size =
        dataDeltaToPixel(static_cast<float>(x1 - x0), static_cast<float>(y1 - y0));
    const QVector2D offset = dataDeltaToPixel(viewX_.x() - static_cast<float>(x0) + 0.5f,
                                              viewY_.x() - static_cast<float>(y0) + 0.5f);
    const QImage piece = backgroundImage_.copy(x0, y0, x1 - x0, y1 - y0)
                             .scaled(truncated(size.x()), truncated(size.y()),
                                     Qt::IgnoreAspectRatio, Qt::FastTransformation);
    painter.drawImage(QPointF(truncated(plotLeft_ - offset.x()), truncated(plotTop_ - offset.y())),
                      piece);
}

void PlotCanvas::drawGrid(QPainter& painter) const {
    // The state is saved so that the pen and font changes do not carry into later passes.
    painter.save();
    const QPen gridPen(QBrush(QColor(50, 50, 50, 200)), 1, Qt::DashLine, Qt::SquareCap,
                       Qt::BevelJoin);
    const QPen tickPen = solidPen(Qt::white, 1);
    // The frame is 1.5 pixels wide and drawn on the truncated plot rectangle.
    painter.setPen(solidPen(Qt::white, 1.5));
    painter.drawRect(plotRectInPixels());

    painter.setFont(labelFont());
    const QFontMetrics metrics = painter.fontMetrics();
    const int left = truncated(plotLeft_);
    const int right = truncated(plotRight_);
    const int top = truncated(plotTop_);
    const int bottom = truncated(plotBottom_);

    const QVector<float> yTicks = linearTicks(viewY_.x(), viewY_.y(), tickCount);
    for (int i = 0; i < yTicks.size(); ++i) {
        const float v = yTicks[i];
        // Ticks are placed upward from plotBottom_ whatever yUp_ is, so the view's minimum sits on
        // the bottom edge.
        const int py =
            truncated(plotBottom_ - plotHeight_ * (v - viewY_.x()) / (viewY_.y() - viewY_.x()));
        // Only the inner ticks get a dashed grid line; the first and last get just their tick and
        // label.
        if (i > 0 && i < yTicks.size() - 1) {
            painter.setPen(gridPen);
            painter.drawLine(left, py, right, py);
        }
        painter.setPen(tickPen);
        painter.drawLine(left - tickLength, py, left, py);
        const QString label = twoDecimals(v);
        // Labels end 8 pixels left of the tick, and the quarter-height drop lowers the baseline
        // toward the tick's row.
        const int w = metrics.horizontalAdvance(label) + 8;
        painter.drawText(left - tickLength - w, py + metrics.height() / 4, label);
    }

    const QVector<float> xTicks = linearTicks(viewX_.x(), viewX_.y(), tickCount);
    for (int i = 0; i < xTicks.size(); ++i) {
        const float v = xTicks[i];
        const int px =
            truncated(plotLeft_ + plotWidth_ * (v - viewX_.x()) / (viewX_.y() - viewX_.x()));
        if (i > 0 && i < xTicks.size() - 1) {
            painter.setPen(gridPen);
            painter.drawLine(px, top, px, bottom);
        }
        painter.setPen(tickPen);
        painter.drawLine(px, bottom, px, bottom + tickLength);
        const QString label = twoDecimals(v);
        // Each X label is centred on its tick, one text line below the end of the tick.
        painter.drawText(px - metrics.horizontalAdvance(label) / 2,
                         bottom + tickLength + metrics.height(), label);
    }
    painter.restore();
}

void PlotCanvas::drawPoints(QPainter& painter) const {
    painter.save();
    // The clip hides the parts of markers and line that cross the frame; points outside the Y view
    // are still mapped and then clipped here.
    painter.setClipRect(plotRectInPixels(), Qt::ReplaceClip);
    // The thinning thresholds are in data units: 3 pixels on a 700-pixel plot showing 70 mm is 0.3
    // mm.
    const float dxMin = thinningPixels / plotWidth_ * (viewX_.y() - viewX_.x());
    const float dyMin = thinningPixels / plotHeight_ * (viewY_.y() - viewY_.x());

    // Starts far from ordinary data, so the first point in the X view is kept.
    QVector2D last(FLT_MAX, FLT_MAX);
    QPolygonF polyline;
    painter.setPen(solidPen(pointColour_, 2));
    for (const QVector2D& point : points_) {
        if (point.x() < viewX_.x() || point.x() > viewX_.y()) continue;
        // A point is dropped only when it is within the threshold of the last kept point on both
        // axes; a steep step in Y is kept even if X barely moves.
        if (std::fabs(point.x() - last.x()) < dxMin && std::fabs(point.y() - last.y()) < dyMin)
            continue;
        last = point;
        const QPointF pixel = dataToPixel(point.x(), point.y()).toPointF();
        polyline.append(pixel);
        painter.drawPoint(pixel);
    }
    // The polyline is drawn after all the markers, so it lies on top of them and joins only the
    // kept points.
    painter.setPen(solidPen(lineColour_, 1));
    painter.drawPolyline(polyline);
    painter.restore();
}

void PlotCanvas::drawTools(QPainter& painter) const {
    painter.save();
    painter.setClipRect(plotRectInPixels(), Qt::ReplaceClip);

    for (const kvco::Rectangle& shape : freeRectangles_) {
        const QVector4D r = shape.rect();
        const QPointF leftTop = dataToPixel(r.x(), r.y()).toPointF();
        const QPointF rightBottom = dataToPixel(r.z(), r.w()).toPointF();
        // normalized() keeps the rectangle valid when the map flips it, as with yUp_, where a
        // larger Y gets a smaller pixel Y.
        fillAndOutline(painter, QRectF(leftTop, rightBottom).normalized(), shape.colour());
        if (!shape.selected) continue;
        for (const QPointF corner : {leftTop, QPointF(rightBottom.x(), leftTop.y()), rightBottom,
                                     QPointF(leftTop.x(), rightBottom.y())})
            drawHandle(painter, corner, shape.colour());
    }

    // Bands span the whole plot height, whatever their own top and bottom.
    for (const auto* bands : {&correctionBands_, &singleBand_}) {
        for (const kvco::Rectangle& band : *bands) {
            const QVector4D r = band.rect();
            const qreal left = dataToPixel(r.x(), r.y()).x();
            const qreal right = dataToPixel(r.z(), r.w()).x();
            fillAndOutline(painter, QRectF(left, plotTop_, right - left, plotHeight_),
                           band.colour());
            if (!band.selected) continue;
            // A selected band shows four handles at the plot's top and bottom edges, on its left
            // and right sides.
            for (const QPointF corner : {QPointF(left, plotTop_), QPointF(right, plotTop_),
                                         QPointF(right, plotBottom_), QPointF(left, plotBottom_)})
                drawHandle(painter, corner, band.colour());
        }
    }

    // Lines always cross the whole plot; a selected one has a handle at each end of the plot.
    const auto drawLine = [&painter](const kvco::Line& line, QLineF across, QPointF otherEnd) {
        painter.setPen(solidPen(line.colour(), 1));
        painter.drawLine(across);
        if (!line.selected) return;
        drawHandle(painter, across.p1(), line.colour());
        drawHandle(painter, otherEnd, line.colour());
    };
    for (const kvco::Line& line : verticalLines_) {
        const qreal begin = dataToPixel(line.begin().x(), line.begin().y()).x();
        const qreal end = dataToPixel(line.end().x(), line.end().y()).x();
        // The line slants if its begin and end X differ; its second handle sits at the begin X on
        // the plot bottom.
        drawLine(line, QLineF(begin, plotTop_, end, plotBottom_), QPointF(begin, plotBottom_));
    }
    for (const kvco::Line& line : horizontalLines_) {
        const qreal begin = dataToPixel(line.begin().x(), line.begin().y()).y();
        const qreal end = dataToPixel(line.end().x(), line.end().y()).y();
        // The second handle of a horizontal line sits at the begin Y on the right edge of the
        // plot.
        drawLine(line, QLineF(plotLeft_, begin, plotRight_, end), QPointF(plotRight_, begin));
    }
    painter.restore();
}

void PlotCanvas::drawCaptions(QPainter& painter) const {
    painter.save();
    painter.setPen(solidPen(Qt::white, 1));
    painter.setFont(captionFont());
    const QFontMetrics metrics = painter.fontMetrics();
    const QString xCaption =
        QStringLiteral("X:%1 mm/div").arg(twoDecimals(std::fabs(viewX_.x() - viewX_.y()) / 7));
    const QString yCaption =
        QStringLiteral("Y:%1 mm/div").arg(twoDecimals(std::fabs(viewY_.x() - viewY_.y()) / 7));
    // Both captions start at the same x, right-aligned by the X caption's width plus 20 pixels, so
    // a longer Y caption may run past plotRight_.
    const int w = metrics.horizontalAdvance(xCaption) + 20;
    const int h = metrics.height();
    const int x = truncated(plotRight_ - static_cast<float>(w));
    // The baselines sit one and two text lines below the plot top, inside the plot.
    painter.drawText(x, truncated(plotTop_ + static_cast<float>(h)), xCaption);
    painter.drawText(x, truncated(plotTop_ + static_cast<float>(2 * h)), yCaption);
    painter.restore();
}
