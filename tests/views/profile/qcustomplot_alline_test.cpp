/*
 * Checks the A and B marker lines of qcustomplot_alline on a real plot. It covers setRange and its
 * lock on the width, the signal emitted on changes, drawing as graphs 0 and 1 with their labels,
 * horizontal layout, lock colours, and mouse grabbing and dragging within a pick distance. The
 * helpers at and positionAt dereference lines, so build must run first in each test.
 */
#include "views/profile/qcustomplot_alline.h"

#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <cmath>
#include <vector>

#include "app/named_colors.h"
#include "support/mouse_input.h"

namespace {

using ABStruct = qcustomplot_alline::ABStruct;

// Marker lines on a real 800 x 600 plot (X 0..4095, Y -3000..0), laid out by a first replot so
// that pixel and axis coordinates convert; every emitted record is kept.
class MarkerLinesTest : public ::testing::Test {
  protected:
    // The axis ranges are set before the lines are made. The replot after connecting lays out the
    // axis rect so pixel and coordinate conversions work.
    void build(bool horizontal) {
        plot.resize(800, 600);
        plot.xAxis->setRange(0, 4095);
        plot.yAxis->setRange(-3000, 0);
        lines = std::make_unique<qcustomplot_alline>(&plot, horizontal);
        QObject::connect(lines.get(), &qcustomplot_alline::signal_ABChange,
                         [this](ABStruct r) { emitted.push_back(r); });
        plot.replot();
    }
    // The pixel of a position along the lines' axis, on the other axis at mid-plot.
    QPoint at(double position) const {
        // Horizontal lines lie along X, so their position is picked on the Y axis at column 400.
        // Vertical ones are picked on the X axis at row 300.
        const bool horizontal = lines->current().horizontal;
        const int x = horizontal ? 400 : qRound(plot.xAxis->coordToPixel(position));
        const int y = horizontal ? qRound(plot.yAxis->coordToPixel(position)) : 300;
        return {x, y};
    }
    // What the plot makes of that pixel: the position a drag there stores.
    double positionAt(QPoint p) const {
        // This is not rounded, so a drag stores the coordinate of the rounded pixel, which can
        // differ slightly from the position asked for.
        return lines->current().horizontal ? plot.yAxis->pixelToCoord(p.y())
                                           : plot.xAxis->pixelToCoord(p.x());
    }
    QVector<QPointF> points(int graph) const {
        QVector<QPointF> result;
        for (const QCPGraphData& d : *plot.graph(graph)->data()) result << QPointF(d.key, d.value);
        return result;
    }
    std::vector<QCPItemText*> labels() const {
        std::vector<QCPItemText*> found;
        // Text items are collected in creation order, and the tests take the first one as A.
        for (int i = 0; i < plot.itemCount(); ++i) {
            if (auto* text = qobject_cast<QCPItemText*>(plot.item(i))) found.push_back(text);
        }
        return found;
    }

    QCustomPlot plot;
    std::unique_ptr<qcustomplot_alline> lines;
    std::vector<ABStruct> emitted;
};

// From (100, 300) the locked width is 200. A changed a sets b to 1000 + 200 and ignores the 9999.
// A change to b alone sets a to 50 - 200 = -150. Every call emits once, even with nothing changed
// and the lines hidden, with kind, aZ and bZ at zero.
TEST_F(MarkerLinesTest, SetRangeKeepsTheLockedWidthAndAlwaysEmits) {
    const struct {
        const char* name;
        bool locked;
        double a, b;                  // arguments
        double expectedA, expectedB;  // stored from (100, 300)
    } cases[] = {
        {"unlocked stores both", false, 700, 50, 700, 50},
        {"locked, a changed: b follows at width 200", true, 1000, 9999, 1000, 1200},
        {"locked, only b changed: a follows", true, 100, 50, -150, 50},
        {"locked, nothing changed", true, 100, 300, 100, 300},
        {"unlocked, nothing changed", false, 100, 300, 100, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(false);
        lines->setRange(100, 300);
        // Locking after the first setRange fixes the width at 200, and clearing the record keeps
        // only the call under test.
        lines->setLocked(c.locked);
        emitted.clear();
        lines->setRange(c.a, c.b);
        ASSERT_EQ(emitted.size(), 1u);  // hidden lines emit too
        EXPECT_EQ(emitted[0].a, c.expectedA);
        EXPECT_EQ(emitted[0].b, c.expectedB);
        EXPECT_EQ(emitted[0].kind, 0);
        EXPECT_EQ(emitted[0].aZ, 0.0);
        EXPECT_EQ(emitted[0].bZ, 0.0);
        EXPECT_EQ(emitted[0].locked, c.locked);
        EXPECT_FALSE(emitted[0].horizontal);
        EXPECT_FALSE(emitted[0].visible);
        EXPECT_EQ(lines->current().a, c.expectedA);
        EXPECT_EQ(lines->current().b, c.expectedB);
    }
}

TEST_F(MarkerLinesTest, ShowDrawsBothLinesAcrossTheVisibleRangeAndHideClearsThem) {
    build(false);
    lines->setRange(1000, 3000);
    emitted.clear();
    lines->showLines();
    // Showing draws without emitting. Vertical lines run over the whole Y range, with labels at
    // its top end.
    EXPECT_TRUE(emitted.empty());
    EXPECT_TRUE(lines->current().visible);
    EXPECT_EQ(points(0), (QVector<QPointF>{{1000, -3000}, {1000, 0}}));
    EXPECT_EQ(points(1), (QVector<QPointF>{{3000, -3000}, {3000, 0}}));
    const auto texts = labels();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text(), "A");
    EXPECT_EQ(texts[1]->text(), "B");
    EXPECT_EQ(texts[0]->position->coords(), QPointF(1000, 0));
    EXPECT_EQ(texts[1]->position->coords(), QPointF(3000, 0));
    for (QCPItemText* label : texts) {
        EXPECT_TRUE(label->visible());
        EXPECT_EQ(label->layer()->name(), "overlay");
        EXPECT_FALSE(label->clipToAxisRect());
        EXPECT_EQ(label->padding(), QMargins(3, 0, 3, 0));
        EXPECT_EQ(label->pen().color(), QColor(0, 255, 255));
    }

    // A zoom redraws the lines over the new range, without a signal.
    plot.yAxis->setRange(-1000, -500);
    EXPECT_EQ(points(0), (QVector<QPointF>{{1000, -1000}, {1000, -500}}));
    EXPECT_TRUE(emitted.empty());

    // emitChange sends the current state only while the lines are visible.
    lines->emitChange();
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_TRUE(emitted[0].visible);

    plot.setCursor(Qt::SizeHorCursor);
    // Hiding also resets the cursor to the arrow.
    lines->hideLines();
    EXPECT_FALSE(lines->current().visible);
    EXPECT_TRUE(points(0).isEmpty());
    EXPECT_TRUE(points(1).isEmpty());
    for (QCPItemText* label : texts) EXPECT_FALSE(label->visible());
    EXPECT_EQ(plot.cursor().shape(), Qt::ArrowCursor);
    lines->emitChange();
    EXPECT_EQ(emitted.size(), 1u);  // hidden: nothing
}

TEST_F(MarkerLinesTest, HorizontalLinesSpanTheXRangeWithTheirLabelsAtTheLeft) {
    build(true);
    // a may lie above b, and horizontal lines span the X range with labels at its left end.
    lines->setRange(-500, -2500);
    lines->showLines();
    EXPECT_EQ(points(0), (QVector<QPointF>{{0, -500}, {4095, -500}}));
    EXPECT_EQ(points(1), (QVector<QPointF>{{0, -2500}, {4095, -2500}}));
    EXPECT_EQ(labels()[0]->position->coords(), QPointF(0, -500));
    EXPECT_EQ(labels()[1]->position->coords(), QPointF(0, -2500));
}

TEST_F(MarkerLinesTest, LockingRecoloursTheLabels) {
    build(false);
    // The locked colour fills both the pen and a solid brush, and unlocking restores the brush to
    // unlockedLabelColor.
    lines->setLocked(true);
    for (QCPItemText* label : labels()) {
        EXPECT_EQ(label->pen().color(), QColor(145, 206, 250));
        EXPECT_EQ(label->brush().color(), QColor(145, 206, 250));
        EXPECT_EQ(label->brush().style(), Qt::SolidPattern);
    }
    lines->setLocked(false);
    for (QCPItemText* label : labels()) EXPECT_EQ(label->brush().color(), unlockedLabelColor);
}

TEST_F(MarkerLinesTest, APressWithinReachGrabsAFirstAndADragMovesIt) {
    build(false);
    // 50 apart with the pick distance 100: a press between them reaches both.
    lines->setRange(2000, 2050);
    lines->showLines();
    plot.replot();

    const struct {
        double where;
        int grabbed;
    } presses[] = {{2030, 1}, {2120, 2}, {1920, 1}, {2400, 0}, {1850, 0}};
    for (const auto& p : presses) {
        press(plot, at(p.where));
        EXPECT_EQ(lines->current().grabbed, p.grabbed) << p.where;
        release(plot, at(p.where));
        // Release always drops the grab.
        EXPECT_EQ(lines->current().grabbed, 0);
    }

    press(plot, at(2120));  // B
    emitted.clear();
    const QPoint target = at(3000);
    dragTo(plot, target);
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(emitted[0].b, positionAt(target));
    EXPECT_EQ(emitted[0].a, 2000);
    EXPECT_EQ(points(1).first().x(), positionAt(target));  // redrawn there
    EXPECT_EQ(plot.cursor().shape(), Qt::SizeHorCursor);
    // After a move, yTolerance becomes the Y span of 3000 divided by 280, while xTolerance keeps
    // 100.
    EXPECT_DOUBLE_EQ(lines->yTolerance, 3000.0 / 280);
    EXPECT_EQ(lines->xTolerance, 100.0);

    release(plot, target);
    emitted.clear();
    dragTo(plot, at(500));
    // Moves after the release emit nothing. Hovering 10 from A brings back the resize cursor.
    EXPECT_TRUE(emitted.empty());  // the grab ended
    EXPECT_EQ(plot.cursor().shape(), Qt::ArrowCursor);
    hover(plot, at(2010));
    EXPECT_EQ(plot.cursor().shape(), Qt::SizeHorCursor);
}

TEST_F(MarkerLinesTest, ALockedDragMovesBothLines) {
    build(false);
    lines->setRange(1000, 1500);
    lines->setLocked(true);
    lines->showLines();
    press(plot, at(1000));
    const QPoint target = at(2000);
    dragTo(plot, target);
    EXPECT_EQ(lines->current().a, positionAt(target));
    // A locked drag moves A to the target and keeps B 500 past it.
    EXPECT_DOUBLE_EQ(lines->current().b, positionAt(target) + 500);
}

TEST_F(MarkerLinesTest, HorizontalLinesUseTheVerticalToleranceAndCursor) {
    build(true);
    lines->setRange(-1000, -2000);
    lines->showLines();
    plot.replot();
    // Before any move the pick distance is 150: 120 rows off still reaches A.
    press(plot, at(-1120));
    EXPECT_EQ(lines->current().grabbed, 1);
    release(plot, at(-1120));
    // The first move narrows it to 1/280 of the 3000 rows shown (about 10.7).
    hover(plot, at(-1120));
    EXPECT_DOUBLE_EQ(lines->yTolerance, 3000.0 / 280);
    EXPECT_EQ(plot.cursor().shape(), Qt::ArrowCursor);
    press(plot, at(-1120));
    EXPECT_EQ(lines->current().grabbed, 0);
    release(plot, at(-1120));
    hover(plot, at(-2000));
    EXPECT_EQ(plot.cursor().shape(), Qt::SizeVerCursor);
}

// While hidden, presses and drags grab nothing, emit nothing and leave the cursor alone. The moves
// do not update yTolerance, which stays at 150.
TEST_F(MarkerLinesTest, HiddenLinesIgnoreTheMouse) {
    build(false);
    lines->setRange(1000, 2000);
    lines->showLines();
    lines->hideLines();
    emitted.clear();
    plot.setCursor(Qt::CrossCursor);
    press(plot, at(1000));
    dragTo(plot, at(3000));
    EXPECT_EQ(lines->current().grabbed, 0);
    EXPECT_TRUE(emitted.empty());
    EXPECT_EQ(plot.cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(lines->yTolerance, 150.0);
}

}  // namespace
