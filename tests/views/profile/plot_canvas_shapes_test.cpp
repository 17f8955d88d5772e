/*
 * Tests the canvas's shape tools (correction bands, vertical and horizontal lines, the single
 * band), how a pixel picks one of them and how a drag moves it. Each add call copies the canvas's
 * current limits or data extent into the new shapes, and values outside them are pulled back in.
 * The query methods append to the caller's vectors and return false while no shape exists. Picking
 * turns a pixel into a selected shape and handle. The selection lasts until its own list is
 * cleared or replaced, and dragging then moves that handle by pixel deltas scaled to data units.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "profile_plot_canvas.h"
#include "support/qt_print.h"

namespace {

// The profile plot's canvas with limits as wide as its views, showing seven points 2 mm apart.
class PlotCanvasShapesTest : public ::testing::Test {
  protected:
    PlotCanvasShapesTest() {
        canvas.setLimitX({-8, 8});
        canvas.setLimitY({-6.6f, 6.6f});
        // The Y values run from -1 to 2 and the X values from -6 to 6; vertical lines later take
        // exactly this extent.
        canvas.setData({-6, -4, -2, 0, 2, 4, 6}, {-1, 0, 1, 2, 1, 0, -1}, "yellow", "red");
    }

    // Picks at the pixel of a data point.
    QString pickAt(float x, float y) {
        // The float pixel is truncated, so the pick lands on the pixel containing the data point
        // rather than the nearest one.
        const QVector2D pixel = canvas.dataToPixel(x, y);
        return canvas.pickTool(static_cast<int>(pixel.x()), static_cast<int>(pixel.y()));
    }

    ProfilePlotCanvas canvas;
    // The plot area is 525 by 355 pixels. A drag of 21 pixels in X is therefore 21 * 16 / 525,
    // about 0.64 mm.
    static constexpr float pixelX = 16.0f / 525;  // mm per pixel
    static constexpr float pixelY = 13.2f / 355;
};

TEST_F(PlotCanvasShapesTest, CorrectionBandsSpanTheYLimitAndMoveOnlySideways) {
    canvas.addCorrectionBands(-5, -3, 3, 5);
    ASSERT_EQ(canvas.correctionBands().size(), 2u);
    const kvco::Rectangle& band1 = canvas.correctionBands()[0];
    const kvco::Rectangle& band2 = canvas.correctionBands()[1];
    // The QVector4D holds left, bottom, right and top. The band takes the full Y limit whatever
    // the values passed in.
    EXPECT_EQ(band1.rect(), QVector4D(-5, -6.6f, -3, 6.6f));
    EXPECT_EQ(band2.rect(), QVector4D(3, -6.6f, 5, 6.6f));
    EXPECT_EQ(band1.colour(), QColor(255, 0, 0));
    EXPECT_EQ(band2.colour(), QColor(128, 0, 128));
    // No top or bottom side is listed, so a drag changes only the X edges.
    EXPECT_EQ(band1.movableSides(), (QStringList{"center", "left", "right"}));
    EXPECT_EQ(band1.limitX(), QVector2D(-8, 8));
    EXPECT_EQ(band1.limitY(), QVector2D(-6.6f, 6.6f));

    // A new pair replaces the old one; later limits do not reach existing bands.
    canvas.addCorrectionBands(-7, -6, 6, 9);
    ASSERT_EQ(canvas.correctionBands().size(), 2u);
    // The right edge 9 is pulled back to the X limit 8.
    EXPECT_EQ(canvas.correctionBands()[1].rect(), QVector4D(6, -6.6f, 8, 6.6f));
    canvas.setLimitX({-20, 20});
    // The band kept the limit it was given when created.
    EXPECT_EQ(canvas.correctionBands()[0].limitX(), QVector2D(-8, 8));

    canvas.clearCorrectionBands();
    EXPECT_TRUE(canvas.correctionBands().empty());
}

TEST_F(PlotCanvasShapesTest, CorrectionBandPointsAreTheNearestPointPerEdge) {
    QVector<int> indices;
    QVector<float> xs;
    // With no bands the query fails and leaves both vectors untouched.
    EXPECT_FALSE(canvas.correctionBandPoints(indices, xs));
    EXPECT_TRUE(indices.isEmpty() && xs.isEmpty());

    const struct {
        float a, b, c, d;
        QVector<int> indices;
        QVector<float> xs;
    } cases[] = {
        {-4.5f, -2.2f, 0.4f, 5.9f, {1, 2, 3, 6}, {-4, -2, 0, 6}},
        // Every edge halfway between two points: the earlier one.
        {-5, -3, 3, 5, {0, 1, 4, 5}, {-6, -4, 2, 4}},
        // Beyond the points: the outermost.
        {-8, -7, 7, 8, {0, 0, 6, 6}, {-6, -6, 6, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " " << c.b << " " << c.c << " " << c.d);
        canvas.addCorrectionBands(c.a, c.b, c.c, c.d);
        // Prefilled with 99 to show that results are appended, not assigned.
        QVector<int> foundIndices{99};  // the query appends
        QVector<float> foundXs{99};
        EXPECT_TRUE(canvas.correctionBandPoints(foundIndices, foundXs));
        EXPECT_EQ(foundIndices, QVector<int>{99} + c.indices);
        EXPECT_EQ(foundXs, QVector<float>{99} + c.xs);
    }

    canvas.setData({}, {}, "yellow", "red");
    // Without points every edge maps to index 0, and the returned X is the edge itself: -8, -7, 7,
    // 8 from the last case.
    EXPECT_TRUE(canvas.correctionBandPoints(indices, xs));
    EXPECT_EQ(indices, (QVector<int>{0, 0, 0, 0}));
    EXPECT_EQ(xs, (QVector<float>{-8, -7, 7, 8}));
}

TEST_F(PlotCanvasShapesTest, VerticalLinesStayWithinTheShownProfile) {
    // A vertical line's limitX is the data's X extent. Its Y runs from the lowest value, -1, to
    // the highest, 2, so 10 becomes 6.
    canvas.addVerticalLines(-1, 10);
    ASSERT_EQ(canvas.verticalLines().size(), 2u);
    const kvco::Line& red = canvas.verticalLines()[0];
    const kvco::Line& purple = canvas.verticalLines()[1];
    EXPECT_EQ(red.orientation(), "vertical");
    EXPECT_EQ(red.colour(), QColor(255, 0, 0));
    EXPECT_EQ(purple.colour(), QColor(128, 0, 128));
    EXPECT_EQ(red.begin(), QVector2D(-1, -1));  // from the lowest to the highest point
    EXPECT_EQ(red.end(), QVector2D(-1, 2));
    EXPECT_EQ(red.limitX(), QVector2D(-6, 6));
    EXPECT_EQ(purple.begin(), QVector2D(6, -1));  // pulled back to the last point

    // Lines come in pairs; the queries use the first pair.
    canvas.addVerticalLines(3, 4);
    // Each call appends one red and purple pair rather than replacing the previous one.
    EXPECT_EQ(canvas.verticalLines().size(), 4u);
}

TEST_F(PlotCanvasShapesTest, VerticalLinePointsAreTheNearestPointsToTheFirstPair) {
    QVector<int> indices;
    QVector<float> xs;
    EXPECT_FALSE(canvas.verticalLinePoints(indices, xs));

    canvas.addVerticalLines(-1, 3.2f);  // -1 lies halfway between -2 and 0, 3.2 nearer to 4
    canvas.addVerticalLines(5, 5);
    EXPECT_TRUE(canvas.verticalLinePoints(indices, xs));
    // -1 is halfway, so it takes the earlier point, -2 at index 2; 3.2 takes 4 at index 5. The
    // returned xs are the lines' own positions, and the pair at 5 is ignored.
    EXPECT_EQ(indices, (QVector<int>{2, 5}));
    EXPECT_EQ(xs, (QVector<float>{-1, 3.2f}));

    // Without points the lines have no extent to stay in.
    canvas.clearVerticalLines();
    canvas.setData({}, {}, "yellow", "red");
    canvas.addVerticalLines(1, 2);
    // With no points the extent is empty, and begin is left at FLT_MAX in both coordinates.
    EXPECT_EQ(canvas.verticalLines()[0].begin(), QVector2D(FLT_MAX, FLT_MAX));
    indices.clear();
    xs.clear();
    EXPECT_TRUE(canvas.verticalLinePoints(indices, xs));
    EXPECT_EQ(indices, (QVector<int>{0, 0}));
    EXPECT_EQ(xs, (QVector<float>{FLT_MAX, FLT_MAX}));
}

TEST_F(PlotCanvasShapesTest, HorizontalLinesRunAcrossTheView) {
    QVector<float> ys;
    EXPECT_FALSE(canvas.horizontalLineValues(ys));

    canvas.setViewX({-4, 6});
    // The lines span the current X view, -4 to 6, and -9 is clamped to the Y limit -6.6.
    canvas.addHorizontalLines(1, -9);
    ASSERT_EQ(canvas.horizontalLines().size(), 2u);
    const kvco::Line& red = canvas.horizontalLines()[0];
    EXPECT_EQ(red.orientation(), "horizontal");
    EXPECT_EQ(red.begin(), QVector2D(-4, 1));
    EXPECT_EQ(red.end(), QVector2D(6, 1));
    EXPECT_EQ(canvas.horizontalLines()[1].begin(), QVector2D(-4, -6.6f));  // the Y limit

    ys = {42};
    EXPECT_TRUE(canvas.horizontalLineValues(ys));
    // The values are appended after the existing 42.
    EXPECT_EQ(ys, (QVector<float>{42, 1, -6.6f}));
    canvas.clearHorizontalLines();
    EXPECT_TRUE(canvas.horizontalLines().empty());
}

TEST_F(PlotCanvasShapesTest, TheSingleBandIsOneRedBand) {
    float left = 0;
    float right = 0;
    EXPECT_FALSE(canvas.bandEdges(left, right));
    // The right edge 9 is clamped to the X limit 8.
    canvas.setBand(-2, 9);
    ASSERT_EQ(canvas.singleBand().size(), 1u);
    EXPECT_EQ(canvas.singleBand()[0].colour(), QColor(255, 0, 0));
    EXPECT_TRUE(canvas.bandEdges(left, right));
    EXPECT_EQ(left, -2);
    EXPECT_EQ(right, 8);
    canvas.setBand(1, 2);
    // setBand replaces the band, so the list never grows past one.
    EXPECT_EQ(canvas.singleBand().size(), 1u);
    canvas.clearBand();
    EXPECT_FALSE(canvas.bandEdges(left, right));
}

// Cases cover lines winning over overlapping bands and the bottom end of a vertical line at Y -1
// giving "begin". They also cover band edges, a corner at Y -6.6 named with "_top", and a miss at
// X 7 beyond every shape.
TEST_F(PlotCanvasShapesTest, PickingSelectsLinesBeforeBands) {
    canvas.addCorrectionBands(-5, -3, 3, 5);
    canvas.addVerticalLines(-4, 1);
    canvas.addHorizontalLines(4, 5);
    const struct {
        float x, y;
        const char* tool;
        const kvco::Geometry* shape;
        const char* handle;
    } cases[] = {
        {-4, 0, "Line.vertical", &canvas.verticalLines()[0], "center"},  // inside band 1 too
        {1, -1, "Line.vertical", &canvas.verticalLines()[1], "begin"},
        {0, 4, "Line.horizontal", &canvas.horizontalLines()[0], "center"},
        {-5, 4, "Line.horizontal", &canvas.horizontalLines()[0], "center"},  // on band 1's side
        {-4.5f, 0, "Rect.center", &canvas.correctionBands()[0], "center"},
        {3, 0, "Rect.left", &canvas.correctionBands()[1], "left"},
        {5, -6.6f, "Rect.right_top", &canvas.correctionBands()[1], "right_top"},
        {-5, -6.6f, "Rect.left_top", &canvas.correctionBands()[0], "left_top"},
        {7, 0, "", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        const QString tool = pickAt(c.x, c.y);
        EXPECT_EQ(canvas.selectedShape(), c.shape);
        EXPECT_EQ(canvas.selectedHandle(), c.handle);
        EXPECT_EQ(tool, c.tool);
        // Exactly the picked shape is flagged.
        int flagged = 0;
        // The count is over every list, so a stale flag left on a previously picked shape would
        // fail the check.
        for (const auto& line : canvas.verticalLines()) flagged += line.selected ? 1 : 0;
        for (const auto& line : canvas.horizontalLines()) flagged += line.selected ? 1 : 0;
        for (const auto& band : canvas.correctionBands()) flagged += band.selected ? 1 : 0;
        EXPECT_EQ(flagged, c.shape ? 1 : 0);
        if (c.shape) {
            EXPECT_TRUE(c.shape->selected);
        }
    }
}

TEST_F(PlotCanvasShapesTest, DraggingMovesTheSelectedHandleByPixels) {
    // With no selection the drag has no effect.
    canvas.dragSelected(10, 10);  // nothing selected: nothing happens

    canvas.addCorrectionBands(-5, -3, 3, 5);
    ASSERT_EQ(pickAt(-4.5f, 0), "Rect.center");
    // The 30-pixel Y delta is ignored because a band has no movable top or bottom.
    canvas.dragSelected(21, 30);  // a band never moves in Y
    EXPECT_FLOAT_EQ(canvas.correctionBands()[0].rect().x(), -5 + 21 * pixelX);
    EXPECT_FLOAT_EQ(canvas.correctionBands()[0].rect().z(), -3 + 21 * pixelX);
    EXPECT_EQ(canvas.correctionBands()[0].rect().y(), -6.6f);

    canvas.addHorizontalLines(1, 2);
    ASSERT_EQ(pickAt(0, 1), "Line.horizontal");
    // A horizontal line moves only in Y. A positive pixel delta points down the screen, so the
    // data Y falls by 10 * pixelY.
    canvas.dragSelected(40, 10);  // ten pixels down
    EXPECT_FLOAT_EQ(canvas.horizontalLines()[0].begin().y(), 1 - 10 * pixelY);
    // X stays at the default view's left edge, since the fixture sets no view.
    EXPECT_EQ(canvas.horizontalLines()[0].begin().x(), -8);
}

TEST_F(PlotCanvasShapesTest, TheSelectionSurvivesAppendingAndIsDroppedWithItsShape) {
    canvas.addVerticalLines(-4, 1);
    ASSERT_EQ(pickAt(-4, 0), "Line.vertical");
    // After 200 more pairs the selected pointer below still equals the first line's address.
    for (int i = 0; i < 200; ++i) canvas.addVerticalLines(2, 3);
    canvas.addHorizontalLines(4, 5);
    // Clearing a list other than the selected shape's leaves the selection intact.
    canvas.clearHorizontalLines();  // another list: the selection stays
    ASSERT_EQ(canvas.selectedShape(), &canvas.verticalLines()[0]);
    canvas.dragSelected(35, 0);
    EXPECT_FLOAT_EQ(canvas.verticalLines()[0].begin().x(), -4 + 35 * pixelX);

    canvas.clearVerticalLines();
    // Clearing the selected shape's own list resets both the shape and the handle.
    EXPECT_EQ(canvas.selectedShape(), nullptr);
    EXPECT_EQ(canvas.selectedHandle(), "");
    // After the drop there is nothing for the drag to move.
    canvas.dragSelected(10, 0);

    canvas.addCorrectionBands(-5, -3, 3, 5);
    ASSERT_EQ(pickAt(4, 0), "Rect.center");
    // Replacing the pair drops the selection as well as clearing the list would.
    canvas.addCorrectionBands(-6, -5, 5, 6);  // replaced
    EXPECT_EQ(canvas.selectedShape(), nullptr);
    canvas.setBand(-1, 1);
    ASSERT_EQ(pickAt(0, 0), "Rect.center");
    // Clearing the single band drops its selection the same way.
    canvas.clearBand();
    EXPECT_EQ(canvas.selectedShape(), nullptr);
}

}  // namespace
