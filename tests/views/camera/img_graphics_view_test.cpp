// The rectangle drag of the camera image page: arming, corners in image pixels, the moving
// corner held inside the image, the signal in drag order, and panning without arming.
#include "views/camera/img_graphics_view.h"

#include <gtest/gtest.h>

#include <QGraphicsRectItem>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "camera_picture_units.h"
#include "views/camera/full_view_widget.h"

namespace {

void send_mouse(ImgGraphicsView& view, QEvent::Type type, QPointF pixel, Qt::MouseButtons held) {
    const QPoint at = view.mapFromScene(pixel * units);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &event);
}

// The page with a 2032 x 1024 image, its view at scale 1 so that a viewport pixel is 1/50 of
// an image pixel.
struct drag_page {
    drag_page() {
        page.resize(658, 560);
        page.show();
        // The page must be shown and exposed before mapFromScene gives viewport points that the
        // events can hit.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page)) << "the page was not shown";
        QPixmap image(2032, 1024);
        image.fill(Qt::black);
        // The float vector has one entry per image column (2032).
        view.drawing().setImage(image, std::vector<float>(2032, 100.0f));
        // Runs after setImage, so the final transform is identity whatever the image load set.
        view.resetTransform();
    }
    // Press, moves and release, as the user drags.
    void drag(QPointF from, std::vector<QPointF> through, QPointF to) {
        send_mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (QPointF pixel : through) send_mouse(view, QEvent::MouseMove, pixel, Qt::LeftButton);
        // A last move to the end point sets the moving corner before the release reads it.
        send_mouse(view, QEvent::MouseMove, to, Qt::LeftButton);
        // After a release no button is held, so held is NoButton.
        send_mouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    FullViewWidget page;
    ImgGraphicsView& view = *page.graphicsView();
    // Made once per page, so it counts every rectangle end across all drags in a test.
    QSignalSpy ends{&view, &ImgGraphicsView::signal_add_rect_end};
};

// Turns the four emitted arguments into ints in emission order: start x, start y, end x, end y.
std::vector<int> corners(const QList<QVariant>& emitted) {
    std::vector<int> values;
    for (const QVariant& v : emitted) values.push_back(v.toInt());
    return values;
}

TEST(ImgGraphicsViewDrag, ArmedPressTruncatesAndTheMovingCornerStaysInside) {
    drag_page page;
    page.page.slots_add_Polygon(0, 0, 0, 0);
    ASSERT_EQ(page.view.drawingMode(), 1);
    // Both corners take the truncated pixel: 10.7 gives 10, not the rounded 11.
    send_mouse(page.view, QEvent::MouseButtonPress, {10.7, 20.2}, Qt::LeftButton);
    EXPECT_NEAR(page.view.pixelPosition().x(), 10.7, 0.02);
    EXPECT_NEAR(page.view.pixelPosition().y(), 20.2, 0.02);
    EXPECT_EQ(page.view.drawing().rectStart(), QPoint(10, 20));
    EXPECT_EQ(page.view.drawing().rectEnd(), QPoint(10, 20));

    QSignalSpy moves(&page.view, &ImgGraphicsView::signal_realxy);
    // Moving to (-3, 5000) clamps the end to (1, 1023): x is held at 1, not 0, and y at height -
    // 1.
    send_mouse(page.view, QEvent::MouseMove, {-3.0, 5000.0}, Qt::LeftButton);
    EXPECT_EQ(page.view.drawing().rectEnd(), QPoint(1, 1023));
    ASSERT_EQ(moves.count(), 1);
    // signal_realxy reports the unclamped position.
    EXPECT_NEAR(moves[0][0].toPointF().y(), 5000.0, 0.02);
    // x 2032 clamps to width - 1 = 2031, and y 0.4 is raised to 1.
    send_mouse(page.view, QEvent::MouseMove, {2032.0, 0.4}, Qt::LeftButton);
    EXPECT_EQ(page.view.drawing().rectEnd(), QPoint(2031, 1));

    send_mouse(page.view, QEvent::MouseButtonRelease, {2032.0, 0.4}, Qt::NoButton);
    ASSERT_EQ(page.ends.count(), 1);
    EXPECT_EQ(corners(page.ends[0]), (std::vector<int>{10, 20, 2031, 1}));
    // The release emits once and disarms, leaving the view idle.
    EXPECT_EQ(page.view.drawingMode(), 0);
    EXPECT_EQ(page.view.mouseState(), ImgGraphicsView::idle);
}

TEST(ImgGraphicsViewDrag, AReversedDragDrawsTheSameRectangleAndReportsDragOrder) {
    drag_page page;
    page.page.slots_add_Polygon(0, 0, 0, 0);
    page.drag({10.2, 20.2}, {{20.0, 30.0}}, {30.2, 40.2});
    // The rectangle item is read only after redraw.
    page.view.drawing().redraw();
    const QRectF forward = page.view.drawing().rectItem()->rect();
    // Corners 10,20 and 30,40 give a 20 x 20 pixel rectangle at (10, 20), in scene units.
    EXPECT_EQ(forward, QRectF(10 * units, 20 * units, 20 * units, 20 * units));

    page.page.slots_add_Polygon(0, 0, 0, 0);
    page.drag({30.2, 40.2}, {}, {10.2, 20.2});
    page.view.drawing().redraw();
    EXPECT_EQ(page.view.drawing().rectItem()->rect(), forward);

    ASSERT_EQ(page.ends.count(), 2);
    EXPECT_EQ(corners(page.ends[0]), (std::vector<int>{10, 20, 30, 40}));
    // The item is normalized, but the signal keeps press corner first, so a reversed drag reports
    // 30,40 then 10,20.
    EXPECT_EQ(corners(page.ends[1]), (std::vector<int>{30, 40, 10, 20}));

    // A click while armed reports both corners equal.
    page.page.slots_add_Polygon(0, 0, 0, 0);
    page.drag({5.5, 6.5}, {}, {5.5, 6.5});
    ASSERT_EQ(page.ends.count(), 3);
    EXPECT_EQ(corners(page.ends[2]), (std::vector<int>{5, 6, 5, 6}));
}

TEST(ImgGraphicsViewDrag, WithoutArmingThePressPansAndTheReleaseEmitsNothing) {
    drag_page page;
    // Centering leaves scroll room in both directions, so the drag below can scroll.
    page.view.centerOn(1000 * units, 500 * units);
    const int horizontal = page.view.horizontalScrollBar()->value();
    const int vertical = page.view.verticalScrollBar()->value();
    const QPoint from = page.view.mapFromScene(QPointF(1000, 500) * units);
    // Sends raw viewport points, so offsets are exact viewport pixels rather than image pixels.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, page.view.viewport()->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(page.view.viewport(), &event);
    };
    send(QEvent::MouseMove, from, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    EXPECT_EQ(page.view.mouseState(), ImgGraphicsView::panning);
    send(QEvent::MouseMove, from + QPoint(30, 20), Qt::LeftButton);
    // The image follows the mouse.
    EXPECT_EQ(page.view.horizontalScrollBar()->value(), horizontal - 30);
    EXPECT_EQ(page.view.verticalScrollBar()->value(), vertical - 20);
    send(QEvent::MouseButtonRelease, from + QPoint(30, 20), Qt::NoButton);
    EXPECT_EQ(page.ends.count(), 0);
    // No corner was set, so the end stays at its initial (0, 0).
    EXPECT_EQ(page.view.drawing().rectEnd(), QPoint(0, 0));
}

TEST(ImgGraphicsViewDrag, SlotsAddPolygonArmsUnlessBothColumnsAreNegative) {
    drag_page page;
    // One negative x still arms, and the corners are stored as given, without clamping.
    page.page.slots_add_Polygon(-1, 5, 3, 7);
    EXPECT_EQ(page.view.drawingMode(), 1);
    EXPECT_EQ(page.view.drawing().rectStart(), QPoint(-1, 5));
    EXPECT_EQ(page.view.drawing().rectEnd(), QPoint(3, 7));

    // With both x values negative the view disarms but keeps the old corners, and a later drag
    // emits nothing.
    page.page.slots_add_Polygon(-1, 5, -3, 7);
    EXPECT_EQ(page.view.drawingMode(), 0);
    EXPECT_EQ(page.view.drawing().rectEnd(), QPoint(3, 7));  // the corners stay
    page.drag({10.0, 10.0}, {}, {20.0, 20.0});
    EXPECT_EQ(page.ends.count(), 0);
}

}  // namespace
