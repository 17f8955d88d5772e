/*
 * Tests the area view, a chart with hidden axes spanning 0 to 640 and 0 to 500. Series 0 plots the
 * client's stored profile on each refresh, and series 1 draws the closed outline of a movable
 * rectangle. Every event is delivered at once through QCoreApplication::sendEvent, so no event
 * loop or visible window is needed. Show and hide events start and stop the 200 ms refresh timer,
 * arrow keys shift the rectangle, and left-button drags on the viewport move it. Each move is
 * checked three ways: the signal_RectangleMove arguments, rectangle()'s edges and the outline
 * series' points.
 */
#include "views/profile/out_line_chart_area_view.h"

#include <gtest/gtest.h>

#include <QChart>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineSeries>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QValueAxis>
#include <mutex>

#include "app/client/client_test_access.h"
#include "app/client/linelaser_client.h"
#include "support/qt_print.h"

using namespace QtCharts;

namespace {

// Index 0 is the profile series and index 1 the rectangle outline, as the colour checks and the
// move tests use them. qobject_cast yields null if the series at that index is not a QLineSeries.
QLineSeries* series(OutLineChartAreaView& view, int i) {
    return qobject_cast<QLineSeries*>(view.chart()->series().at(i));
}
// Five points that walk the rectangle and close it: bottom-left, top-left, top-right,
// bottom-right, bottom-left again. For example, outlineOf(100, 200, 50, 80) gives (100,50),
// (100,80), (200,80), (200,50), (100,50). The view must emit exactly this order, because
// pointsVector() is compared with ==.
QVector<QPointF> outlineOf(int xMin, int xMax, int yMin, int yMax) {
    return {QPointF(xMin, yMin), QPointF(xMin, yMax), QPointF(xMax, yMax), QPointF(xMax, yMin),
            QPointF(xMin, yMin)};
}
// Same order as the arguments of signal_RectangleMove (xMin, xMax, yMin, yMax), held as int
// QVariants so the list compares equal to a QSignalSpy entry.
QList<QVariant> edges(int xMin, int xMax, int yMin, int yMax) { return {xMin, xMax, yMin, yMax}; }

// Only a KeyPress is sent, with no release, straight to the view itself rather than to its
// viewport.
void key(QWidget& w, int k) {
    QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

// Press and release report LeftButton as the button that changed, while moves report NoButton and
// carry the pressed state only in `held`. Events go to the viewport, where a graphics view
// receives its mouse input.
void mouse(OutLineChartAreaView& w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, w.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w.viewport(), &event);
}

TEST(OutLineChartAreaViewTest, BuildsItselfHiddenWithItsAxesAndSeries) {
    QWidget parent;
    OutLineChartAreaView view(&parent);
    EXPECT_TRUE(view.isHidden());
    // The constructor fixes this geometry and the translucent green style even when it is given a
    // parent.
    EXPECT_EQ(view.geometry(), QRect(67, 66, 200, 100));
    EXPECT_EQ(view.styleSheet(), "background-color:rgba(52,178,69, 100);");

    const auto axes = view.chart()->axes();
    ASSERT_EQ(axes.size(), 2);
    auto* x = qobject_cast<QValueAxis*>(view.chart()->axes(Qt::Horizontal).value(0));
    auto* y = qobject_cast<QValueAxis*>(view.chart()->axes(Qt::Vertical).value(0));
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->min(), 0);
    EXPECT_EQ(x->max(), 640);
    EXPECT_EQ(y->min(), 0);
    EXPECT_EQ(y->max(), 500);
    EXPECT_FALSE(x->isVisible());
    EXPECT_FALSE(x->isGridLineVisible());

    // Two series are created up front; the refresh fills series 0 and setRectangle fills series 1.
    ASSERT_EQ(view.chart()->series().size(), 2);
    EXPECT_EQ(series(view, 0)->color(), QColor(255, 255, 0));
    EXPECT_EQ(series(view, 1)->color(), QColor(Qt::red));
    EXPECT_FALSE(view.chart()->legend()->isVisible());

    // The refresh timer runs only while the view is shown.
    auto* timer = view.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    // A QShowEvent sent directly is enough to start the timer; the widget itself is never mapped
    // on screen.
    QShowEvent shown;
    QCoreApplication::sendEvent(&view, &shown);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 200);
    EXPECT_FALSE(timer->isSingleShot());
    // The hide event must stop the timer again, so a hidden view does no refreshing.
    QHideEvent hidden;
    QCoreApplication::sendEvent(&view, &hidden);
    EXPECT_FALSE(timer->isActive());
}

TEST(OutLineChartAreaViewTest, PlotsTheClientsStoredProfileEvenWithoutASensor) {
    LinelaserClient& client = LinelaserClient::instance();
    // The profile below fills exactly this many points, so the assertion guards the indices used
    // later.
    ASSERT_EQ(client.profileWidth(), 4096);
    {
        // Even indices get height i and odd ones the invalid -9999. For example, i = 4094 gives
        // (2047, 4094) and i = 1 gives (0.5, -9999).
        std::vector<double> x(4096), z(4096);
        for (int i = 0; i < 4096; ++i) {
            x[i] = i * 0.5;
            z[i] = i % 2 ? -9999.0 : i;
        }
        ClientTestAccess(client).setProfile(x, z);
    }
    OutLineChartAreaView view;
    // The timer's slot is called directly, so the plot is filled without waiting 200 ms.
    view.slot_OnTimmerCharts();
    const QVector<QPointF> points = series(view, 0)->pointsVector();
    // One plotted point per stored point, with no filtering of invalid heights.
    ASSERT_EQ(points.size(), 4096);
    EXPECT_EQ(points[0], QPointF(0, 0));
    EXPECT_EQ(points[1], QPointF(0.5, -9999)) << "invalid heights are plotted too";
    EXPECT_EQ(points[4094], QPointF(2047, 4094));
}

TEST(OutLineChartAreaViewTest, ArrowKeysMoveTheEdgesByTenAndReportEachMove) {
    OutLineChartAreaView view;
    // The arguments are xMin, xMax, yMin, yMax, as the outline check on the next line shows.
    view.setRectangle(100, 200, 50, 80);
    EXPECT_EQ(series(view, 1)->pointsVector(), outlineOf(100, 200, 50, 80));
    QSignalSpy moves(&view, &OutLineChartAreaView::signal_RectangleMove);

    const struct {
        int key;
        int xMin, xMax, yMin, yMax;
    } steps[] = {
        {Qt::Key_Left, 90, 190, 50, 80},  {Qt::Key_Left, 80, 180, 50, 80},
        {Qt::Key_Up, 80, 180, 60, 90},  // Y grows upwards
        {Qt::Key_Right, 90, 190, 60, 90}, {Qt::Key_Down, 90, 190, 50, 80},
    };
    // Steps are cumulative, each starting from the previous rectangle. Two Lefts take x from
    // 100..200 to 80..180, then Up adds 10 to both y edges. takeFirst empties the spy, so each key
    // must emit exactly one signal.
    for (const auto& s : steps) {
        key(view, s.key);
        ASSERT_EQ(moves.count(), 1);
        EXPECT_EQ(moves.takeFirst(), edges(s.xMin, s.xMax, s.yMin, s.yMax));
        const AreaRectangle& r = view.rectangle();
        EXPECT_EQ(edges(r.xMin, r.xMax, r.yMin, r.yMax), edges(s.xMin, s.xMax, s.yMin, s.yMax));
        EXPECT_EQ(series(view, 1)->pointsVector(), outlineOf(s.xMin, s.xMax, s.yMin, s.yMax));
    }
    // A non-arrow key must neither move the rectangle nor emit; xMin stays at the 90 left by the
    // last step.
    key(view, Qt::Key_A);
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(view.rectangle().xMin, 90);
}

class OutLineChartAreaViewMouse : public ::testing::Test {
  protected:
    // The member view is already constructed when this body runs.
    OutLineChartAreaViewMouse() {
        // Laid out as when shown, without showing it (and so without its timer).
        QResizeEvent resized(view.size(), QSize());
        // Delivering the events posted by the resize lets the chart settle its plot area before
        // pixelOf or valueAt maps anything.
        QCoreApplication::sendEvent(&view, &resized);
        QCoreApplication::sendPostedEvents();
        // Chart values 300..400 by 200..300, so (350, 250) is inside and (100, 100) is outside.
        view.setRectangle(300, 400, 200, 300);
    }
    // The widget pixel of a value, and back, as the chart maps them.
    QPoint pixelOf(QPointF value) { return view.chart()->mapToPosition(value).toPoint(); }
    // toPoint rounds, so a pixel maps back to whole values; the drag test's offset is a difference
    // of two such rounded values.
    QPoint valueAt(QPoint pixel) { return view.chart()->mapToValue(pixel).toPoint(); }

    OutLineChartAreaView view;
};

TEST_F(OutLineChartAreaViewMouse, ADragFromOutsideOnlySetsTheCursor) {
    QSignalSpy moves(&view, &OutLineChartAreaView::signal_RectangleMove);
    // (100, 100) lies left of xMin 300, and (350, 250) is the rectangle's centre.
    const QPoint outside = pixelOf({100, 100});
    const QPoint inside = pixelOf({350, 250});
    // The mapping round trip is checked first, so a layout problem fails here rather than showing
    // up as a wrong cursor.
    ASSERT_FALSE(view.rectangle().contains(valueAt(outside)));
    ASSERT_TRUE(view.rectangle().contains(valueAt(inside)));

    // The press lands outside, so the following moves, with the button still held, must not drag.
    mouse(view, QEvent::MouseButtonPress, outside, Qt::LeftButton);
    mouse(view, QEvent::MouseMove, inside, Qt::LeftButton);
    EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
    // Still held, but the pointer has left the rectangle, so the cursor returns to the arrow.
    mouse(view, QEvent::MouseMove, pixelOf({120, 100}), Qt::LeftButton);
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    mouse(view, QEvent::MouseButtonRelease, pixelOf({120, 100}), Qt::NoButton);
    EXPECT_EQ(moves.count(), 0);
    // The outline is unchanged from setRectangle.
    EXPECT_EQ(series(view, 1)->pointsVector(), outlineOf(300, 400, 200, 300));
}

TEST_F(OutLineChartAreaViewMouse, ADragFromInsideMovesTheRectangleWithThePointer) {
    QSignalSpy moves(&view, &OutLineChartAreaView::signal_RectangleMove);
    const QPoint start = pixelOf({350, 250});
    // The pointer moves 20 px right and 10 px up. Because screen y grows downward and chart y
    // upward, moved.y() comes out positive.
    const QPoint end = start + QPoint(20, -10);
    const QPoint moved = valueAt(end) - valueAt(start);
    // A drag too short to change the rounded values would make the expectations below trivially
    // true.
    ASSERT_FALSE(moved.isNull());

    mouse(view, QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(view, QEvent::MouseMove, end, Qt::LeftButton);
    // A single move while pressed inside emits once, shifting all four edges by the value-space
    // offset.
    ASSERT_EQ(moves.count(), 1);
    const QList<QVariant> expected =
        edges(300 + moved.x(), 400 + moved.x(), 200 + moved.y(), 300 + moved.y());
    EXPECT_EQ(moves.takeFirst(), expected);
    EXPECT_EQ(series(view, 1)->pointsVector(),
              outlineOf(300 + moved.x(), 400 + moved.x(), 200 + moved.y(), 300 + moved.y()));

    // Released, the pointer moves alone.
    mouse(view, QEvent::MouseButtonRelease, end, Qt::NoButton);
    // After the release, moving with no button held must not drag or emit.
    mouse(view, QEvent::MouseMove, end + QPoint(15, 0), Qt::NoButton);
    EXPECT_EQ(moves.count(), 0);
}

}  // namespace
