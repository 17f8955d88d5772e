/*
 * Checks how PlotCanvas maps between data coordinates and image pixels, mostly on the profile
 * fixture: a 600 x 400 image with margins 60, 15, 15 and 30, Y upwards, and views of -8..8 by
 * -6.6..6.6. The tests cover the defaults, the plot rectangle left inside the margins, the
 * truncating forward and inverse maps, and distance maps that ignore offsets. They also cover
 * clamping to int range, the collapse on a degenerate view, and how reset, setData, limits, zoom,
 * pan and fitting move the views and limits. Setting a limit after a view pulls that view inside
 * it, and zoom consults only the X limit.
 */
#include "views/profile/plot_canvas.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "profile_plot_canvas.h"
#include "support/qt_print.h"

namespace {

// Each test gets a fresh canvas already set up as the profile plot.
class PlotCanvasTest : public ::testing::Test {
  protected:
    ProfilePlotCanvas canvas;
};

// Whole pixel numbers that convert to int without overflow.
void expectWholeIntPixels(QVector2D pixel) {
    // An ASSERT here leaves only this helper, and the calling test goes on. The upper bound is
    // 2^31, which a float holds exactly; the largest float below it, 2147483520, still fits in an
    // int.
    for (const float v : {pixel.x(), pixel.y()}) {
        ASSERT_TRUE(std::isfinite(v));
        EXPECT_EQ(v, std::trunc(v));
        EXPECT_GE(v, static_cast<float>(INT_MIN));
        EXPECT_LT(v, 2147483648.0f);
    }
}

// A bare canvas has no margins, so the plot rectangle is the whole image. Its limits start
// inverted (FLT_MAX, -FLT_MAX), an empty range, and the literal on the X line is the same value as
// FLT_MAX. The line colour stays invalid until setData.
TEST(PlotCanvasConstructionTest, StartsBlackWithoutMarginsOrRanges) {
    const PlotCanvas canvas(QSize(600, 400));
    EXPECT_EQ(canvas.image().size(), QSize(600, 400));
    EXPECT_EQ(canvas.image().format(), QImage::Format_ARGB32);
    EXPECT_FALSE(canvas.yUp());
    EXPECT_EQ(canvas.backgroundColour(), QColor(0, 0, 0));
    EXPECT_FALSE(canvas.lineColour().isValid());
    EXPECT_EQ(canvas.plotLeft(), 0);
    EXPECT_EQ(canvas.plotRight(), 600);
    EXPECT_EQ(canvas.plotBottom(), 400);
    EXPECT_EQ(canvas.viewX(), QVector2D(0, 1));
    EXPECT_EQ(canvas.viewY(), QVector2D(0, 1));
    EXPECT_EQ(canvas.limitX(), QVector2D(3.4028235e38f, -3.4028235e38f));
    EXPECT_EQ(canvas.limitY(), QVector2D(FLT_MAX, -FLT_MAX));
    EXPECT_EQ(canvas.selectedShape(), nullptr);
}

// The plot runs from 60 to 600 - 15 = 585 and from 15 to 400 - 30 = 370, so it is 525 x 355. A
// resize keeps the margins and moves only the right and bottom edges.
TEST_F(PlotCanvasTest, ThePlotRectangleLiesInsideTheMargins) {
    EXPECT_EQ(canvas.plotLeft(), 60);
    EXPECT_EQ(canvas.plotRight(), 585);
    EXPECT_EQ(canvas.plotTop(), 15);
    EXPECT_EQ(canvas.plotBottom(), 370);
    EXPECT_EQ(canvas.plotWidth(), 525);
    EXPECT_EQ(canvas.plotHeight(), 355);

    canvas.resizeImage(QSize(800, 500));
    EXPECT_EQ(canvas.image().size(), QSize(800, 500));
    EXPECT_EQ(canvas.plotRight(), 785);
    EXPECT_EQ(canvas.plotBottom(), 470);
    EXPECT_EQ(canvas.plotWidth(), 725);
    EXPECT_EQ(canvas.plotHeight(), 455);
}

// The traced X is 60 + (x + 8) / 16 * 525 and the traced Y is 370 - (y + 6.6) / 13.2 * 355. For x
// = -12 that gives 60 - 131.25 = -71.25, which truncates toward zero to -71, not -72.
TEST_F(PlotCanvasTest, MapsDataToWholePixelsWithYUpwards) {
    const struct {
        float x, y;
        QVector2D pixel;
    } cases[] = {
        {0, 0, {322, 192}},  // 322.5 and 192.5, truncated
        {-8, -6.6f, {60, 370}}, {8, 6.6f, {585, 15}},
        {-8, 6.6f, {60, 15}},   {-12, 0, {-71, 192}},  // -71.25, truncated toward zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(canvas.dataToPixel(c.x, c.y), c.pixel);
    }
}

// The lower-left pixel gives the view's minimum corner exactly, while the opposite corner is only
// float-equal.
TEST_F(PlotCanvasTest, PixelsMapBackToTheirData) {
    EXPECT_EQ(canvas.pixelToData(60, 370), QVector2D(-8, -6.6f));
    const QVector2D corner = canvas.pixelToData(585, 15);
    EXPECT_FLOAT_EQ(corner.x(), 8);
    EXPECT_FLOAT_EQ(corner.y(), 6.6f);

    // One pixel is 16 / 525 mm wide and 13.2 / 355 mm high.
    for (const QPoint pixel : {QPoint(60, 370), QPoint(200, 100), QPoint(584, 16), QPoint(0, 0)}) {
        // Truncation can lose up to one pixel on the way back. Pixel (0, 0) lies in the margin,
        // outside the plot, and still maps.
        SCOPED_TRACE(::testing::Message() << pixel.x() << ", " << pixel.y());
        const QVector2D data = canvas.pixelToData(pixel.x(), pixel.y());
        const QVector2D back = canvas.dataToPixel(data.x(), data.y());
        EXPECT_NEAR(back.x(), pixel.x(), 1);
        EXPECT_NEAR(back.y(), pixel.y(), 1);
    }
    for (const QVector2D data : {QVector2D(0.5f, 1.25f), QVector2D(-7.9f, 6.5f)}) {
        // Coming back from a truncated pixel lands within one pixel's data size of the start.
        const QVector2D pixel = canvas.dataToPixel(data.x(), data.y());
        const QVector2D back =
            canvas.pixelToData(static_cast<int>(pixel.x()), static_cast<int>(pixel.y()));
        EXPECT_NEAR(back.x(), data.x(), 16.0 / 525);
        EXPECT_NEAR(back.y(), data.y(), 13.2 / 355);
    }
}

TEST_F(PlotCanvasTest, WithYDownwardsTheMapsAreMirrored) {
    // The fixture already toggled once to put Y upwards, so this toggle turns Y downwards: row 15
    // becomes the minimum Y. The centre (0, 0) still lands at 192.
    canvas.toggleYAxis();
    ASSERT_FALSE(canvas.yUp());
    EXPECT_EQ(canvas.pixelToData(60, 15), QVector2D(-8, -6.6f));
    EXPECT_EQ(canvas.dataToPixel(-8, -6.6f), QVector2D(60, 15));
    EXPECT_EQ(canvas.dataToPixel(8, 6.6f), QVector2D(585, 370));
    EXPECT_EQ(canvas.dataToPixel(0, 0), QVector2D(322, 192));
}

TEST_F(PlotCanvasTest, MapsDistancesWithoutOffsets) {
    // Only the scale applies here. Per millimetre, 525 / 16 = 32.81 and 355 / 13.2 = 26.89 pixels,
    // which truncate to 32 and 26. Negative distances truncate toward zero, to -32 rather than
    // -33.
    EXPECT_EQ(canvas.pixelDeltaToData(525, 355), QVector2D(16, 13.2f));
    EXPECT_EQ(canvas.dataDeltaToPixel(16, 13.2f), QVector2D(525, 355));
    EXPECT_EQ(canvas.dataDeltaToPixel(1, 1), QVector2D(32, 26));  // 32.8 and 26.9
    EXPECT_EQ(canvas.dataDeltaToPixel(-1, -1), QVector2D(-32, -26));
    const QVector2D three = canvas.pixelDeltaToData(3, 3);
    EXPECT_FLOAT_EQ(three.x(), 3 * 16.0f / 525);
    EXPECT_FLOAT_EQ(three.y(), 3 * 13.2f / 355);
}

TEST_F(PlotCanvasTest, FarAwayPointsStayWithinIntsRange) {
    // Huge data times about 33 pixels per unit would overflow a float and leave int range. Every
    // result must still be a whole, finite pixel that fits an int.
    for (const QVector2D data : {QVector2D(FLT_MAX, -FLT_MAX), QVector2D(-FLT_MAX, FLT_MAX),
                                 QVector2D(1e30f, 1e30f), QVector2D(INFINITY, -INFINITY)}) {
        SCOPED_TRACE(::testing::Message() << data.x() << ", " << data.y());
        expectWholeIntPixels(canvas.dataToPixel(data.x(), data.y()));
        expectWholeIntPixels(canvas.dataDeltaToPixel(data.x(), data.y()));
    }
    // Clamped on the side where the point lies (right of and below the plot here).
    EXPECT_GT(canvas.dataToPixel(FLT_MAX, -FLT_MAX).x(), 2e9f);
    EXPECT_GT(canvas.dataToPixel(FLT_MAX, -FLT_MAX).y(), 2e9f);
    // This point lies left of and above the plot with Y up, so both coordinates clamp to INT_MIN.
    EXPECT_EQ(canvas.dataToPixel(-FLT_MAX, FLT_MAX), QVector2D(INT_MIN, INT_MIN));
    EXPECT_EQ(canvas.dataToPixel(NAN, 0).x(), 0);  // no number, no pixel
}

// A view of zero or negative width, or a plot squeezed below its margins, collapses all four maps.
// Pixels map to the views' minimum corner, data maps to the plot's lower-left pixel, distances
// become zero, and pan leaves the view unchanged.
TEST_F(PlotCanvasTest, ADegenerateViewOrPlotMapsToTheViewsOrigin) {
    const auto expectOrigin = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(canvas.pixelToData(300, 200), QVector2D(canvas.viewX().x(), canvas.viewY().x()));
        EXPECT_EQ(canvas.dataToPixel(1, 1), QVector2D(canvas.plotLeft(), canvas.plotBottom()));
        EXPECT_EQ(canvas.pixelDeltaToData(10, 10), QVector2D(0, 0));
        EXPECT_EQ(canvas.dataDeltaToPixel(1, 1), QVector2D(0, 0));
        const QVector2D viewX = canvas.viewX();
        canvas.pan(10, 10);
        EXPECT_EQ(canvas.viewX(), viewX);
    };
    // Only X becomes degenerate here, yet both coordinates of every map collapse.
    canvas.setViewX({2, 2});
    expectOrigin("a view of zero width");
    canvas.setViewX({3, -3});
    expectOrigin("an inverted view");
    canvas.setViewX({-8, 8});
    // At 50 x 40 the right edge 35 lies left of the left edge 60, so the plot width is negative.
    canvas.resizeImage(QSize(50, 40));
    expectOrigin("a canvas smaller than its margins");
}

TEST_F(PlotCanvasTest, ResetEmptiesTheDataAndTheRanges) {
    // Reset clears the points and the background image, returns both views to (0, 1) and empties
    // both limits again.
    canvas.setData({1, 2}, {3, 4}, "yellow", "red");
    canvas.setLimitX({-8, 8});
    canvas.setBackgroundImage(QImage(10, 10, QImage::Format_ARGB32));
    canvas.reset();
    EXPECT_TRUE(canvas.points().isEmpty());
    EXPECT_TRUE(canvas.backgroundImage().isNull());
    EXPECT_EQ(canvas.viewX(), QVector2D(0, 1));
    EXPECT_EQ(canvas.viewY(), QVector2D(0, 1));
    EXPECT_EQ(canvas.limitX(), QVector2D(FLT_MAX, -FLT_MAX));
    EXPECT_EQ(canvas.limitY(), QVector2D(FLT_MAX, -FLT_MAX));
}

TEST_F(PlotCanvasTest, SetDataKeepsThePointsInOrderAndLeavesTheRanges) {
    // The two lists pair up index by index into points. The colour names are parsed, so "yellow"
    // gives (255, 255, 0). The views and limits keep their values.
    canvas.setData({3, -1, 2}, {0.5f, 1, -2}, "yellow", "red");
    const QVector<QVector2D> expected{{3, 0.5f}, {-1, 1}, {2, -2}};
    EXPECT_EQ(canvas.points(), expected);
    EXPECT_EQ(canvas.lineColour(), QColor(255, 255, 0));
    EXPECT_EQ(canvas.pointColour(), QColor(255, 0, 0));
    EXPECT_EQ(canvas.viewX(), QVector2D(-8, 8));
    EXPECT_EQ(canvas.limitX(), QVector2D(FLT_MAX, -FLT_MAX));
}

// Each end of the view is clamped into the limit on its own: (-10, 5) becomes (-8, 5) and (-2, 12)
// becomes (-2, 8). The limit is stored as given.
TEST_F(PlotCanvasTest, LimitsPullTheViewInside) {
    const struct {
        QVector2D view, limit, pulled;
    } cases[] = {
        {{-10, 5}, {-8, 8}, {-8, 5}},
        {{-2, 2}, {-8, 8}, {-2, 2}},
        {{-10, 10}, {-8, 8}, {-8, 8}},
        {{-2, 12}, {-8, 8}, {-2, 8}},
    };
    for (const auto& c : cases) {
        canvas.setViewX(c.view);
        canvas.setLimitX(c.limit);
        EXPECT_EQ(canvas.viewX(), c.pulled);
        EXPECT_EQ(canvas.limitX(), c.limit);
        canvas.setViewY(c.view);
        canvas.setLimitY(c.limit);
        EXPECT_EQ(canvas.viewY(), c.pulled);
        EXPECT_EQ(canvas.limitY(), c.limit);
    }
}

// Zoom scales each half width about its view's centre. X goes from 0 +- 4 to 0 +- 6. Y goes from 2
// +- 1 to 2 +- 1.5, which is (0.5, 3.5), and then halves to 2 +- 0.75.
TEST_F(PlotCanvasTest, ZoomScalesBothViewsAboutTheirCentresWithinTheXLimit) {
    canvas.setLimitX({-20, 20});
    canvas.setLimitY({-1, 1});  // only the X limit is consulted
    canvas.setViewX({-4, 4});
    canvas.setViewY({1, 3});
    canvas.zoom(1.5f);
    EXPECT_EQ(canvas.viewX(), QVector2D(-6, 6));
    EXPECT_EQ(canvas.viewY(), QVector2D(0.5f, 3.5f));
    canvas.zoom(0.5f);
    EXPECT_EQ(canvas.viewX(), QVector2D(-3, 3));
    EXPECT_EQ(canvas.viewY(), QVector2D(1.25f, 2.75f));

    canvas.setLimitX({-5, 5});
    canvas.setLimitY({-7, 7});
    canvas.setViewX({-4, 4});
    // When the zoomed X view would leave the X limit, both views are set to their full limits, so
    // Y also becomes (-7, 7).
    canvas.zoom(1.5f);  // (-6, 6) is wider than the limit
    EXPECT_EQ(canvas.viewX(), QVector2D(-5, 5));
    EXPECT_EQ(canvas.viewY(), QVector2D(-7, 7));
}

// If either axis would drop below minimumViewWidth, the whole zoom is refused and neither view
// moves. Zooming out is allowed from below the floor.
TEST_F(PlotCanvasTest, ZoomStopsAtTheMinimumViewWidth) {
    canvas.setLimitX({-8, 8});
    canvas.setViewX({1, 1.0016f});
    canvas.zoom(0.5f);  // X would be 0.8 um wide
    EXPECT_EQ(canvas.viewX(), QVector2D(1, 1.0016f));
    EXPECT_EQ(canvas.viewY(), QVector2D(-6.6f, 6.6f));

    canvas.setViewX({-4, 4});
    canvas.setViewY({0, 0.0015f});
    canvas.zoom(0.5f);  // Y would be too narrow
    EXPECT_EQ(canvas.viewX(), QVector2D(-4, 4));

    // A view already below the floor may still zoom out.
    canvas.setViewY({0, 0.0001f});
    canvas.zoom(2);
    EXPECT_EQ(canvas.viewX(), QVector2D(-8, 8));
}

TEST_F(PlotCanvasTest, WheelZoomingFarInAroundAPannedCentreKeepsTheMapsFinite) {
    canvas.setLimitX({-8, 8});
    canvas.setLimitY({-6.6f, 6.6f});
    // The pan first moves the zoom centre away from zero.
    canvas.pan(137, -59);
    // One wheel notch of -120 gives a factor of 1 / 1.5, about 0.667. Sixty notches would shrink
    // 16 to roughly 4e-10 without the floor.
    const float notch = static_cast<float>(std::pow(1.5, 120.0 / -120));
    for (int i = 0; i < 60; ++i) {
        canvas.zoom(notch);
        const float widthX = canvas.viewX().y() - canvas.viewX().x();
        const float widthY = canvas.viewY().y() - canvas.viewY().x();
        ASSERT_TRUE(std::isfinite(widthX) && std::isfinite(widthY)) << "notch " << i;
        ASSERT_GE(widthX, PlotCanvas::minimumViewWidth) << "notch " << i;
        ASSERT_GE(widthY, PlotCanvas::minimumViewWidth) << "notch " << i;
    }
    for (const QVector2D data : {QVector2D(-8, -6.6f), QVector2D(8, 6.6f), QVector2D(0, 0),
                                 QVector2D(FLT_MAX, FLT_MAX), QVector2D(-FLT_MAX, -FLT_MAX)}) {
        expectWholeIntPixels(canvas.dataToPixel(data.x(), data.y()));
        expectWholeIntPixels(canvas.dataDeltaToPixel(data.x(), data.y()));
    }
    // Points off the plot still map beyond it, on their own side.
    const QVector2D topRight = canvas.dataToPixel(8, 6.6f);
    // With Y upwards, a point beyond the top right keeps a pixel X at least as large and a pixel Y
    // at most as large as the corner's.
    EXPECT_GE(canvas.dataToPixel(FLT_MAX, FLT_MAX).x(), topRight.x());
    EXPECT_LE(canvas.dataToPixel(FLT_MAX, FLT_MAX).y(), topRight.y());
    for (const QPoint pixel : {QPoint(0, 0), QPoint(599, 399)}) {
        const QVector2D data = canvas.pixelToData(pixel.x(), pixel.y());
        EXPECT_TRUE(std::isfinite(data.x()) && std::isfinite(data.y()));
    }
}

// The pan shifts each view by the pixel step, converted and negated. +10 px in X lowers X by 10 *
// 16 / 525, about 0.305. -20 px in Y raises Y by 20 * 13.2 / 355, about 0.744. The X limit does
// not stop the view from passing -8.
TEST_F(PlotCanvasTest, PanningMovesTheViewsAgainstThePointer) {
    canvas.setLimitX({-8, 8});  // not consulted
    canvas.pan(10, 0);
    EXPECT_FLOAT_EQ(canvas.viewX().x(), -8 - 10 * 16.0f / 525);
    EXPECT_FLOAT_EQ(canvas.viewX().y(), 8 - 10 * 16.0f / 525);
    EXPECT_EQ(canvas.viewY(), QVector2D(-6.6f, 6.6f));
    canvas.pan(0, -20);
    EXPECT_FLOAT_EQ(canvas.viewY().x(), -6.6f + 20 * 13.2f / 355);
    EXPECT_FLOAT_EQ(canvas.viewY().y(), 6.6f + 20 * 13.2f / 355);
}

TEST_F(PlotCanvasTest, BackgroundImageAndFittingSetTheRanges) {
    canvas.setBackgroundColor("yellow");
    EXPECT_EQ(canvas.backgroundColour(), QColor(255, 255, 0));

    canvas.setData({-3, 5, 1}, {2, -1, 4}, "yellow", "red");
    // Fitting sets both the view and the limit of each axis to the points' bounding box: x from -3
    // to 5, z from -1 to 4.
    canvas.fitToData();
    EXPECT_EQ(canvas.viewX(), QVector2D(-3, 5));
    EXPECT_EQ(canvas.limitX(), QVector2D(-3, 5));
    EXPECT_EQ(canvas.viewY(), QVector2D(-1, 4));
    EXPECT_EQ(canvas.limitY(), QVector2D(-1, 4));

    // A background image sets the limits to its pixel size but leaves the views. A later fit then
    // follows the image instead of the points.
    canvas.setBackgroundImage(QImage(320, 240, QImage::Format_ARGB32));
    EXPECT_EQ(canvas.limitX(), QVector2D(0, 320));
    EXPECT_EQ(canvas.limitY(), QVector2D(0, 240));
    EXPECT_EQ(canvas.viewX(), QVector2D(-3, 5));
    canvas.fitToData();
    EXPECT_EQ(canvas.viewX(), QVector2D(0, 320));
    EXPECT_EQ(canvas.viewY(), QVector2D(0, 240));
}

}  // namespace
