#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

#include "profile_plot_canvas.h"
#include "support/qt_print.h"
#include "support/recording_paint_device.h"
#include "support/widget_render.h"
#include "views/profile/linear_ticks.h"

namespace {

// One pixel of the profile plot canvas in data units, and the data X of a pixel's centre.
constexpr float mmPerPixelX = 16.0f / 525;
float xAtPixel(int px) { return -8 + (static_cast<float>(px) - 60 + 0.5f) * mmPerPixelX; }

// What one drawing pass of the canvas handed to its painter.
template <typename Pass>
paint_record recordPass(const PlotCanvas& canvas, Pass pass) {
    recording_paint_device device(canvas.image().size());
    {
        QPainter painter(&device);
        painter.setRenderHint(QPainter::Antialiasing, true);
        (canvas.*pass)(painter);
    }
    return device.record();
}

QStringList textsOf(const paint_record& engine) {
    QStringList texts;
    for (const auto& text : engine.texts) texts << text.value;
    return texts;
}

TEST(LinearTicksTest, SpreadsNValuesFromMinToMax) {
    EXPECT_EQ(linearTicks(-8, 8, 8).size(), 8);
    EXPECT_EQ(linearTicks(-8, 8, 8).first(), -8);
    EXPECT_EQ(linearTicks(-8, 8, 8).last(), 8);
    EXPECT_FLOAT_EQ(linearTicks(-8, 8, 8)[1], -8 + 16.0f / 7);
    EXPECT_EQ(linearTicks(0, 1, 3), (QVector<float>{0, 0.5f, 1}));
    EXPECT_EQ(linearTicks(2, -2, 5), (QVector<float>{2, 1, 0, -1, -2}));
    EXPECT_TRUE(linearTicks(-8, 8, 0).isEmpty());
    EXPECT_TRUE(linearTicks(-8, 8, -3).isEmpty());
    EXPECT_EQ(linearTicks(-8, 8, 1), QVector<float>{-8});
}

TEST(PlotCanvasRenderTest, TickLabelsAndCaptionsDivideEachAxisIntoSevenSteps) {
    const struct {
        QVector2D viewX, viewY;
        QStringList yLabels, xLabels;
        QString xCaption, yCaption;
    } cases[] = {
        {{-8, 8},
         {-6.6f, 6.6f},
         {"-6.60", "-4.71", "-2.83", "-0.94", "0.94", "2.83", "4.71", "6.60"},
         {"-8.00", "-5.71", "-3.43", "-1.14", "1.14", "3.43", "5.71", "8.00"},
         "X:2.29 mm/div",
         "Y:1.89 mm/div"},
        // One wheel notch in from there.
        {{-16.0f / 3, 16.0f / 3},
         {-4.4f, 4.4f},
         {"-4.40", "-3.14", "-1.89", "-0.63", "0.63", "1.89", "3.14", "4.40"},
         {"-5.33", "-3.81", "-2.29", "-0.76", "0.76", "2.29", "3.81", "5.33"},
         "X:1.52 mm/div",
         "Y:1.26 mm/div"},
        // Reversed views give the same step sizes.
        {{2, 0}, {1, -6}, {}, {}, "X:0.29 mm/div", "Y:1.00 mm/div"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xCaption.toStdString());
        ProfilePlotCanvas canvas;
        canvas.setViewX(c.viewX);
        canvas.setViewY(c.viewY);
        const QStringList labels = textsOf(recordPass(canvas, &PlotCanvas::drawGrid));
        ASSERT_EQ(labels.size(), 16);
        if (!c.yLabels.isEmpty()) {
            EXPECT_EQ(labels.mid(0, 8), c.yLabels);
            EXPECT_EQ(labels.mid(8, 8), c.xLabels);
        }
        EXPECT_EQ(textsOf(recordPass(canvas, &PlotCanvas::drawCaptions)),
                  (QStringList{c.xCaption, c.yCaption}));
    }
}

TEST(PlotCanvasRenderTest, LabelsSitBesideTheirTicksInTheirFonts) {
    ProfilePlotCanvas canvas;
    recording_paint_device device(canvas.image().size());
    const paint_record grid = recordPass(canvas, &PlotCanvas::drawGrid);
    ASSERT_EQ(grid.texts.size(), 16u);
    const QFont& labelFont = grid.texts[0].font;
    EXPECT_EQ(labelFont.family(), "Microsoft YaHei");
    EXPECT_EQ(labelFont.pointSize(), 8);
    EXPECT_EQ(labelFont.weight(), 50);
    EXPECT_TRUE(labelFont.italic());
    const QFontMetrics metrics(labelFont, &device);

    // Y labels end 13 pixels left of the plot (tick 5 + gap 8), the lowest one on the bottom
    // edge (370) lowered by a quarter of the font height.
    for (int i = 0; i < 8; ++i) {
        const auto& label = grid.texts[i];
        EXPECT_EQ(label.baseline.x() + metrics.horizontalAdvance(label.value), 60 - 13)
            << label.value.toStdString();
    }
    EXPECT_EQ(grid.texts[0].baseline.y(), 370 + metrics.height() / 4);
    EXPECT_EQ(grid.texts[7].baseline.y(), 15 + metrics.height() / 4);
    // X labels centred under their ticks (60 + 525 i / 7), below the 5-pixel ticks.
    for (int i = 0; i < 8; ++i) {
        const auto& label = grid.texts[8 + i];
        const int tick = static_cast<int>(60 + 525.0f * static_cast<float>(i) / 7);
        EXPECT_EQ(label.baseline.x(), tick - metrics.horizontalAdvance(label.value) / 2);
        EXPECT_EQ(label.baseline.y(), 370 + 5 + metrics.height());
    }

    const paint_record captions = recordPass(canvas, &PlotCanvas::drawCaptions);
    ASSERT_EQ(captions.texts.size(), 2u);
    const QFont& captionFont = captions.texts[0].font;
    EXPECT_EQ(captionFont.pointSize(), 16);
    EXPECT_EQ(captionFont.weight(), 25);
    EXPECT_TRUE(captionFont.italic());
    EXPECT_EQ(captions.texts[0].pen.color(), QColor(Qt::white));
    const QFontMetrics captionMetrics(captionFont, &device);
    // Both captions start where the X caption ends 20 pixels inside the plot's right edge.
    const int x = 585 - captionMetrics.horizontalAdvance(captions.texts[0].value) - 20;
    EXPECT_EQ(captions.texts[0].baseline, QPointF(x, 15 + captionMetrics.height()));
    EXPECT_EQ(captions.texts[1].baseline, QPointF(x, 15 + 2 * captionMetrics.height()));
}

TEST(PlotCanvasRenderTest, GridHasSixDashedLinesAndEightTicksPerAxis) {
    ProfilePlotCanvas canvas;
    const paint_record grid = recordPass(canvas, &PlotCanvas::drawGrid);
    // Per axis 6 inner grid lines and 8 ticks.
    ASSERT_EQ(grid.lines.size(), 28u);
    const QLineF firstYTick = grid.lines[0];  // the bottom tick has no grid line
    EXPECT_EQ(firstYTick, QLineF(55, 370, 60, 370));
    const QLineF firstGridLine = grid.lines[1];
    EXPECT_EQ(firstGridLine, QLineF(60, 319, 585, 319));  // 370 - 355 / 7, truncated
    ASSERT_EQ(grid.rectangles.size(), 1u);
    EXPECT_EQ(grid.rectangles[0].rect, QRectF(60, 15, 525, 355));
    EXPECT_EQ(grid.rectangles[0].pen.widthF(), 1.5);
    EXPECT_EQ(grid.rectangles[0].pen.color(), QColor(Qt::white));
}

TEST(PlotCanvasRenderTest, WithoutMarginsOnlyBackgroundPointsAndShapesAreDrawn) {
    PlotCanvas canvas(QSize(600, 400));
    canvas.setMargins(0.5f, 0, 0.5f, 0);  // summing to 1
    canvas.toggleYAxis();
    canvas.setViewX({-8, 8});
    canvas.setViewY({-6.6f, 6.6f});
    canvas.setLimitX({-8, 8});
    canvas.setLimitY({-6.6f, 6.6f});
    canvas.setData({-4, 0, 4}, {0, 0, 0}, "yellow", "black");
    canvas.addCorrectionBands(-2, -1, 1, 2);
    canvas.renderCanvas();

    const QImage& image = canvas.image();
    // No caption or label: nothing but black in the top right and bottom left corners.
    EXPECT_FALSE(
        areaOf(image.copy(400, 0, 200, 100), [](QColor c) { return c != Qt::black; }).isValid());
    EXPECT_FALSE(
        areaOf(image.copy(0, 370, 200, 30), [](QColor c) { return c != Qt::black; }).isValid());
    // The profile crosses the middle, the bands are filled.
    EXPECT_TRUE(areaOf(image.copy(0, 195, 600, 10), [](QColor c) {
                    return c.red() > 100 && c.red() == c.green() && c.blue() == 0;
                }).isValid());
    EXPECT_TRUE(colourNear(image.pixelColor(240, 100), QColor(50, 0, 0), 1));
}

// The canvas as the profile widget draws it: a flat profile along Z = 0, a red band from -6 to
// -4 mm and a purple one from 4 to 6 mm.
class RenderedCanvasTest : public ::testing::Test {
  protected:
    RenderedCanvasTest() {
        canvas.setLimitX({-8, 8});
        canvas.setLimitY({-6.6f, 6.6f});
        QVector<float> xs;
        for (int i = 0; i <= 400; ++i) xs << -8 + 0.04f * static_cast<float>(i);
        canvas.setData(xs, QVector<float>(xs.size(), 0), "yellow", "black");
        canvas.addCorrectionBands(-6, -4, 4, 6);
        canvas.renderCanvas();
    }
    QColor at(int x, int y) const { return canvas.image().pixelColor(x, y); }

    ProfilePlotCanvas canvas;
};

TEST_F(RenderedCanvasTest, ProbedPixelsShowBackgroundFrameBandsAndProfile) {
    EXPECT_EQ(at(0, 0), QColor(Qt::black));
    EXPECT_EQ(at(599, 399), QColor(Qt::black));
    EXPECT_EQ(at(30, 200), QColor(Qt::black));  // left margin between labels

    // The frame's 1.5-pixel white pen straddles its edges (x = 60, y = 15 ...).
    for (const QPoint p : {QPoint(60, 200), QPoint(59, 200), QPoint(585, 200), QPoint(300, 370)}) {
        const QColor c = at(p.x(), p.y());
        EXPECT_TRUE(c.red() > 150 && c.red() == c.green() && c.green() == c.blue())
            << p.x() << "," << p.y() << ": " << c.name().toStdString();
    }

    // Inside the bands, away from grid lines and profile: the band colour at alpha 50 over
    // black, that is 50/255 of it.
    EXPECT_TRUE(colourNear(at(150, 100), QColor(50, 0, 0), 1)) << at(150, 100).name().toStdString();
    EXPECT_TRUE(colourNear(at(490, 280), QColor(25, 0, 25), 1))
        << at(490, 280).name().toStdString();
    // Their outlines in full colour (antialiased over two pixel columns at x = 125).
    EXPECT_GT(std::max(at(124, 100).red(), at(125, 100).red()), 120);

    // Z = 0 lies at y = 370 - 355 / 2 = 192.5, truncated to 192: the antialiased yellow
    // polyline shares rows 191 and 192 (probed outside bands and grid lines).
    for (const int x : {70, 100, 220, 250, 300, 330, 380, 420, 445, 530, 560, 580}) {
        const QColor c =
            std::max(at(x, 192), at(x, 191), [](QColor a, QColor b) { return a.red() < b.red(); });
        EXPECT_TRUE(c.red() > 100 && std::abs(c.red() - c.green()) <= 1 && c.blue() == 0)
            << x << ": " << c.name().toStdString();
    }
}

TEST_F(RenderedCanvasTest, ProfileOutsideTheYViewIsClippedToThePlot) {
    canvas.setViewY({1, 2});  // the flat profile now lies below the plot
    canvas.renderCanvas();
    const QRect yellow = areaOf(canvas.image(), [](QColor c) {
        return c.red() > 100 && c.red() == c.green() && c.blue() == 0;
    });
    EXPECT_FALSE(yellow.isValid()) << yellow.y();
}

TEST(PlotCanvasPointsTest, ThinningDrawsOnlyPointsThreePixelsFromTheLastDrawn) {
    const struct {
        const char* name;
        QVector<float> xs, ys;
        QVector<QPointF> drawn;
    } cases[] = {
        // Along X at 0, 1 and 4 pixels: the second is too near the first.
        {"along X",
         {xAtPixel(100), xAtPixel(101), xAtPixel(104)},
         {0, 0, 0},
         {{100, 192}, {104, 192}}},
        // Three pixels along Y alone are enough.
        {"along Y",
         {xAtPixel(100), xAtPixel(100), xAtPixel(100)},
         {0, 13.2f / 355 * 2, 13.2f / 355 * 3.4f},
         {{100, 192}, {100, 189}}},
        // A point outside the X view is neither marked nor joined.
        {"outside", {xAtPixel(100), 9, xAtPixel(200)}, {0, 0, 0}, {{100, 192}, {200, 192}}},
        // Invalid heights stay in the polyline, far below the plot.
        {"invalid",
         {xAtPixel(100), xAtPixel(200)},
         {0, -9999},
         {{100, 192}, {200, 370 + 355 * 9992.4 / 13.2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProfilePlotCanvas canvas;
        canvas.setData(c.xs, c.ys, "yellow", "black");
        const paint_record drawn = recordPass(canvas, &PlotCanvas::drawPoints);
        ASSERT_EQ(drawn.polylines.size(), 1u);
        const auto& polyline = drawn.polylines[0];
        ASSERT_EQ(polyline.points.size(), c.drawn.size());
        for (int i = 0; i < c.drawn.size(); ++i) {
            EXPECT_EQ(polyline.points[i].x(), c.drawn[i].x());
            EXPECT_NEAR(polyline.points[i].y(), c.drawn[i].y(), c.drawn[i].y() > 1000 ? 1 : 0);
        }
        EXPECT_EQ(polyline.pen.color(), QColor(255, 255, 0));
        EXPECT_EQ(polyline.pen.widthF(), 1);
        // One marker per vertex, black and two pixels wide.
        EXPECT_EQ(drawn.pointCount(), c.drawn.size());
        EXPECT_EQ(drawn.points.front().pen.color(), QColor(0, 0, 0));
        EXPECT_EQ(drawn.points.front().pen.widthF(), 2);
    }
}

TEST(PlotCanvasToolsTest, SelectedShapesShowFiveByFiveHandlesAtThePlotEdges) {
    ProfilePlotCanvas canvas;
    canvas.setLimitX({-8, 8});
    canvas.setLimitY({-6.6f, 6.6f});
    canvas.addCorrectionBands(-6, -4, 4, 6);
    canvas.addHorizontalLines(-3.3f, 3.3f);

    // Nothing selected: each band filled then outlined, each line one stroke, no handles.
    paint_record tools = recordPass(canvas, &PlotCanvas::drawTools);
    ASSERT_EQ(tools.rectangles.size(), 4u);
    EXPECT_EQ(tools.rectangles[0].brush.color(), QColor(255, 0, 0, 50));
    EXPECT_EQ(tools.rectangles[1].brush.style(), Qt::NoBrush);
    EXPECT_EQ(tools.rectangles[1].pen.color(), QColor(255, 0, 0));
    EXPECT_EQ(tools.rectangles[3].pen.color(), QColor(128, 0, 128));
    // Bands span the whole plot height: pixels 125 to 191 from the top to the bottom edge.
    EXPECT_EQ(tools.rectangles[0].rect, QRectF(125, 15, 66, 355));
    // A horizontal line across the plot at 370 - 355 / 4 = 281.25.
    ASSERT_EQ(tools.lines.size(), 2u);
    EXPECT_EQ(tools.lines[0], QLineF(60, 281, 585, 281));

    // Hovering the red band's inside selects it: four handles at the plot's top and bottom.
    EXPECT_EQ(canvas.pickTool(150, 200), "Rect.center");
    tools = recordPass(canvas, &PlotCanvas::drawTools);
    ASSERT_EQ(tools.rectangles.size(), 8u);
    const QRectF handles[] = {{123, 13, 5, 5}, {189, 13, 5, 5}, {189, 368, 5, 5}, {123, 368, 5, 5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tools.rectangles[2 + i].rect, handles[i]) << i;
        EXPECT_EQ(tools.rectangles[2 + i].brush.color(), QColor(255, 0, 0));
    }

    // A selected horizontal line: handles at both ends of the plot.
    EXPECT_EQ(canvas.pickTool(300, 281), "Line.horizontal");
    tools = recordPass(canvas, &PlotCanvas::drawTools);
    ASSERT_EQ(tools.rectangles.size(), 6u);
    EXPECT_EQ(tools.rectangles[4].rect, QRectF(58, 279, 5, 5));
    EXPECT_EQ(tools.rectangles[5].rect, QRectF(583, 279, 5, 5));
}

}  // namespace
