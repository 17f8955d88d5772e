// The off-screen plot behind the live profile display: the image, its margins and plot
// rectangle, the visible (view) and outer (limit) ranges of both axes, the profile points and
// the measuring shapes with the one picked last. It maps between canvas pixels and data
// (millimetres), zooms, pans, picks and drags shapes. All arithmetic is in single precision.
//
// A view of no positive width or a plot rectangle of no positive size (a canvas smaller than
// its margins) maps every pixel and point to the view's origin and every distance to zero.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector2D>
#include <QVector>
#include <deque>

class QPainter;

#include "views/profile/kvco_line.h"
#include "views/profile/kvco_rectangle.h"

class PlotCanvas {
  public:
    explicit PlotCanvas(QSize size);
    // The selection points into the canvas's own shape lists.
    PlotCanvas(const PlotCanvas&) = delete;
    PlotCanvas& operator=(const PlotCanvas&) = delete;

    // A new, uninitialised image of that size.
    void resizeImage(QSize size);
    void setMargins(float left, float top, float right, float bottom);
    // Y grows upwards once toggled; with it cleared the maps count Y downwards, mirrored.
    void toggleYAxis();

    // Points (xs[i], ys[i]); the ranges are not touched.
    void setData(const QVector<float>& xs, const QVector<float>& ys, const QString& lineColourName,
                 const QString& pointColourName);
    // No points, no background image, empty limits, views (0, 1).
    void reset();
    void setBackgroundColor(const QString& name);
    // The limits become the image's extent; the views stay.
    void setBackgroundImage(const QImage& image);
    // View and limit of each axis become the points' extent, or the background image's.
    void fitToData();

    // Ranges are (min, max).
    void setViewX(QVector2D view) { viewX_ = view; }
    void setViewY(QVector2D view) { viewY_ = view; }
    QVector2D viewX() const { return viewX_; }
    QVector2D viewY() const { return viewY_; }
    // Stores the limit and pulls the view inside it.
    void setLimitX(QVector2D limit);
    void setLimitY(QVector2D limit);
    QVector2D limitX() const { return limitX_; }
    QVector2D limitY() const { return limitY_; }

    // Scales both views about their centres (factor < 1 zooms in). When the X limit is
    // narrower than the new X range, both views become their limits. A step that would make
    // a view narrower than minimumViewWidth is refused.
    void zoom(float factor);
    // Shifts the views so the plot follows the pointer; dy counts upwards. Ignores the limits.
    void pan(int dx, int dy);

    QVector2D pixelToData(int px, int py) const;
    // Whole pixel numbers, clamped so that far-away points stay within int's range.
    QVector2D dataToPixel(float x, float y) const;
    QVector2D pixelDeltaToData(int dx, int dy) const;
    QVector2D dataDeltaToPixel(float dx, float dy) const;

    // The correction band pair: band 1 from a to b ("red"), band 2 from c to d ("purple"),
    // spanning the Y limit, movable sideways and resizable at either side.
    void addCorrectionBands(float a, float b, float c, float d);
    void clearCorrectionBands();
    // Appends the four band edges and, per edge, the nearest point's X and index (ties keep
    // the earlier point; without points the edges with index 0). False without bands.
    bool correctionBandPoints(QVector<int>& indices, QVector<float>& xs) const;

    // Appends a "red" line at x = a and a "purple" one at x = b, kept within the points' extent.
    void addVerticalLines(float a, float b);
    void clearVerticalLines();
    // Appends, for the first line's begin and the second line's end, the nearest point's index
    // and the line's X. False without lines.
    bool verticalLinePoints(QVector<int>& indices, QVector<float>& xs) const;

    // Appends a "red" line at y = a and a "purple" one at y = b across the X view.
    void addHorizontalLines(float a, float b);
    void clearHorizontalLines();
    // Appends the first line's begin Y and the second line's end Y. False without lines.
    bool horizontalLineValues(QVector<float>& ys) const;

    // The single band, made like a correction band.
    void setBand(float a, float b);
    void clearBand();
    bool bandEdges(float& left, float& right) const;

    // Selects the shape under the pixel: lines before rectangles, each list in order. Returns
    // "Line.<orientation>", "Rect.<handle>" or an empty string.
    QString pickTool(int px, int py);
    // Moves the selected shape's handle by a pixel distance (dy counts downwards).
    void dragSelected(int dx, int dy);

    // One complete drawing of the image: background, then (only with margins that sum to more
    // than 1) the frame, grid, ticks and labels, the thinned profile, the shapes and (again only
    // with margins) the scale captions.
    void renderCanvas();
    // The passes, each drawing on the painter active on the image. Each leaves the painter as
    // it found it, except that the background's brush stays set.
    void drawBackground(QPainter& painter) const;
    void drawGrid(QPainter& painter) const;
    // Markers and a polyline through the points that lie in the X view and are at least three
    // pixels from the last drawn one along either axis.
    void drawPoints(QPainter& painter) const;
    void drawTools(QPainter& painter) const;
    void drawCaptions(QPainter& painter) const;

    static constexpr float minimumViewWidth = 1e-3f;

    const QImage& image() const { return image_; }
    float plotLeft() const { return plotLeft_; }
    float plotTop() const { return plotTop_; }
    float plotRight() const { return plotRight_; }
    float plotBottom() const { return plotBottom_; }
    float plotWidth() const { return plotWidth_; }
    float plotHeight() const { return plotHeight_; }
    bool yUp() const { return yUp_; }
    QColor backgroundColour() const { return backgroundColour_; }
    const QImage& backgroundImage() const { return backgroundImage_; }
    const QVector<QVector2D>& points() const { return points_; }
    QColor lineColour() const { return lineColour_; }
    QColor pointColour() const { return pointColour_; }
    // Deques: appending never moves the shapes the selection may point to.
    const std::deque<kvco::Rectangle>& correctionBands() const { return correctionBands_; }
    const std::deque<kvco::Rectangle>& singleBand() const { return singleBand_; }
    const std::deque<kvco::Line>& verticalLines() const { return verticalLines_; }
    const std::deque<kvco::Line>& horizontalLines() const { return horizontalLines_; }
    const kvco::Geometry* selectedShape() const { return selectedShape_; }
    const QString& selectedHandle() const { return selectedHandle_; }

  private:
    void updatePlotRect();
    QRectF plotRectInPixels() const;
    bool mapsAreDefined() const;
    void appendBand(std::deque<kvco::Rectangle>& list, float left, float right,
                    const QString& colourName) const;
    // Empties the list, dropping the selection when it was one of its shapes.
    template <typename Shape>
    void clearShapes(std::deque<Shape>& list);
    // Selects the first shape of the list with a handle at the point.
    template <typename Shape>
    Shape* pickFrom(std::deque<Shape>& list, QVector2D point, QVector2D tolerance);

    QImage image_;
    float marginLeft_ = 0;
    float marginTop_ = 0;
    float marginRight_ = 0;
    float marginBottom_ = 0;
    float plotLeft_ = 0;
    float plotTop_ = 0;
    float plotRight_ = 0;
    float plotBottom_ = 0;
    float plotWidth_ = 0;
    float plotHeight_ = 0;
    bool yUp_ = false;
    QVector2D viewX_;
    QVector2D limitX_;
    QVector2D viewY_;
    QVector2D limitY_;
    QColor backgroundColour_;
    QImage backgroundImage_;
    std::deque<kvco::Rectangle> freeRectangles_;
    std::deque<kvco::Rectangle> correctionBands_;
    std::deque<kvco::Rectangle> singleBand_;
    std::deque<kvco::Line> verticalLines_;
    std::deque<kvco::Line> horizontalLines_;
    kvco::Geometry* selectedShape_ = nullptr;
    QString selectedHandle_;
    QVector<QVector2D> points_;
    QColor lineColour_;
    QColor pointColour_;
};
