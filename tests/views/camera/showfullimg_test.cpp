// The camera image drawing: where the peak dots land, how the zoom levels scale the view and
// the pens, and that later images reuse the items.
#include "views/camera/showfullimg.h"

#include <gtest/gtest.h>

#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QTest>
#include <QWheelEvent>
#include <vector>

#include "camera_picture_units.h"
#include "views/camera/img_graphics_view.h"

namespace {

QPixmap black_image(int columns, int rows) {
    QPixmap pixmap(columns, rows);
    pixmap.fill(Qt::black);
    return pixmap;
}

struct shown_view {
    shown_view() {
        view.resize(658, 560);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view)) << "the view was not shown";
    }
    ImgGraphicsView view;
    showfullimg& drawing = view.drawing();
};

TEST(ShowFullImg, PeakRowsOutsideTheImageAreDrawnOnItsLastRow) {
    constexpr int rows = 16;
    const struct {
        float peak;
        double drawn_row;  // the row whose top the dot's corner sits 25 units below
        float stored;
    } cases[] = {
        {0.0f, 0.0, 0.0f},
        {rows - 1, rows - 1, rows - 1},
        {rows - 0.5f, rows - 1, rows - 1},
        {rows, rows - 1, rows - 1},
        {no_peak, rows - 1, rows - 1},
        {10.5f, 10.5, 10.5f},
    };
    std::vector<float> peaks;
    for (const auto& c : cases) peaks.push_back(c.peak);
    shown_view shown;
    shown.drawing.setImage(black_image(static_cast<int>(peaks.size()), rows), peaks);

    ASSERT_EQ(shown.drawing.dots().size(), static_cast<int>(peaks.size()));
    ASSERT_EQ(shown.drawing.segments().size(), static_cast<int>(peaks.size()) - 1);
    const std::vector<float> stored = shown.drawing.peakRows();
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        SCOPED_TRACE("peak " + std::to_string(cases[i].peak));
        const QRectF dot = shown.drawing.dots()[static_cast<int>(i)]->rect();
        // A dot of 5 x 5 units whose centre is 27.5 units into its pixel.
        EXPECT_EQ(dot, QRectF(units * i + 25, units * cases[i].drawn_row + 25, 5, 5));
        EXPECT_EQ(stored[i], cases[i].stored);
        if (i > 0) {
            const QLineF line = shown.drawing.segments()[static_cast<int>(i) - 1]->line();
            EXPECT_EQ(line.p1(), shown.drawing.dots()[static_cast<int>(i) - 1]->rect().center());
            EXPECT_EQ(line.p2(), dot.center());
        }
    }
    // 10.5 puts the dot's corner on the border between rows 10 and 11.
    EXPECT_EQ(shown.drawing.dots()[5]->rect().top(), 11 * units);
}

TEST(ShowFullImg, LaterImagesMoveTheSameItemsAndIgnoreAMismatchedWidth) {
    shown_view shown;
    shown.drawing.setImage(black_image(4, 8), {1, 2, 3, 4});
    QGraphicsPixmapItem* image = shown.drawing.imageItem();
    const QVector<QGraphicsRectItem*> dots = shown.drawing.dots();
    const QVector<QGraphicsLineItem*> segments = shown.drawing.segments();

    shown.drawing.setImage(black_image(4, 8), {5, 6, 7, 0});
    EXPECT_EQ(shown.drawing.imageItem(), image);
    EXPECT_EQ(shown.drawing.dots(), dots);
    EXPECT_EQ(shown.drawing.segments(), segments);
    EXPECT_EQ(dots[0]->rect().top(), 5 * units + 25);

    // Three peaks for four columns: the drawing stays as it was.
    shown.drawing.setImage(black_image(4, 2), {1, 1, 1});
    EXPECT_EQ(shown.drawing.pixmapHeight(), 8);
    EXPECT_EQ(shown.drawing.peakRows(), (std::vector<float>{5, 6, 7, 0}));

    // A new column count builds new lists.
    shown.drawing.setImage(black_image(6, 8), std::vector<float>(6, 2.0f));
    EXPECT_EQ(shown.drawing.dots().size(), 6);
    EXPECT_EQ(shown.drawing.segments().size(), 5);
}

void wheel(ImgGraphicsView& view, int delta) {
    QWheelEvent event(QPointF(50, 50), view.viewport()->mapToGlobal(QPoint(50, 50)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.viewport(), &event);
}

TEST(ShowFullImg, ZoomLevelsScaleTheViewAndThinThePens) {
    shown_view shown;
    shown.drawing.fitView();  // nothing without an image
    EXPECT_EQ(shown.drawing.zoomLevel(), 0);
    shown.drawing.setImage(black_image(2032, 1024), std::vector<float>(2032, 500.0f));
    // The first image fits the view before the dots widen the scene; a fit covers them too.
    shown.drawing.fitView();
    const double fitted = shown.view.transform().m11();
    ASSERT_GT(fitted, 0.0);

    const struct {
        int level;
        double scale;
        int dot, segment, rect;
    } in_steps[] = {{1, 2, 66, 16, 33}, {2, 4, 40, 10, 20}, {3, 8, 28, 7, 14},
                    {4, 16, 22, 5, 11}, {5, 32, 6, 4, 9},   {5, 32, 6, 4, 9}};
    for (const auto& step : in_steps) {
        SCOPED_TRACE("level " + std::to_string(step.level));
        shown.drawing.zoomIn();
        EXPECT_EQ(shown.drawing.zoomLevel(), step.level);
        EXPECT_DOUBLE_EQ(shown.view.transform().m11() / fitted, step.scale);
        EXPECT_EQ(shown.drawing.dotPen().targetWidth, step.dot);
        EXPECT_EQ(shown.drawing.segmentPen().targetWidth, step.segment);
        EXPECT_EQ(shown.drawing.rectPen().targetWidth, step.rect);
    }
    // The dots keep their width until the next redraw.
    EXPECT_EQ(shown.drawing.dots()[0]->pen().width(), 200);

    shown.drawing.zoomOut();
    EXPECT_EQ(shown.drawing.zoomLevel(), 4);
    EXPECT_EQ(shown.drawing.dotPen().targetWidth, 22);
    EXPECT_DOUBLE_EQ(shown.view.transform().m11() / fitted, 16);
    shown.drawing.redraw();
    EXPECT_EQ(shown.drawing.dots()[0]->pen().width(), 22);
    EXPECT_EQ(shown.drawing.segments()[0]->pen().width(), 5);
    EXPECT_EQ(shown.drawing.rectItem()->pen().width(), 11);

    wheel(shown.view, 0);  // no turn counts as a turn back
    EXPECT_EQ(shown.drawing.zoomLevel(), 3);
    wheel(shown.view, 120);
    EXPECT_EQ(shown.drawing.zoomLevel(), 4);

    shown.drawing.fitView();
    EXPECT_EQ(shown.drawing.zoomLevel(), 0);
    EXPECT_DOUBLE_EQ(shown.view.transform().m11(), fitted);
    EXPECT_EQ(shown.drawing.dots()[0]->pen().width(), 200);
    EXPECT_EQ(shown.drawing.segments()[0]->pen().width(), 50);
    EXPECT_EQ(shown.drawing.rectItem()->pen().width(), 100);
    for (int i = 0; i < 3; ++i) shown.drawing.zoomOut();  // refused at level 0
    EXPECT_EQ(shown.drawing.zoomLevel(), 0);
    EXPECT_DOUBLE_EQ(shown.view.transform().m11(), fitted);
}

}  // namespace
