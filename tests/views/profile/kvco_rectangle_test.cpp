#include "views/profile/kvco_rectangle.h"

#include <gtest/gtest.h>

#include "support/qt_print.h"

namespace {

using kvco::Rectangle;

const QStringList band{"center", "left", "right"};
const QStringList allSides{"left", "right", "top", "bottom", "center"};

TEST(KvcoRectangleTest, PullsItsSidesIntoTheXLimitButKeepsTopAndBottom) {
    const Rectangle r({-5, 5}, {-6, 6}, -7, -8, 9, 8, "red", band);
    EXPECT_EQ(r.rect(), QVector4D(-5, -8, 5, 8));
    EXPECT_EQ(r.colour(), QColor(255, 0, 0));
    EXPECT_FALSE(r.selected);
    EXPECT_EQ(r.corners()[0], QVector4D(-5, -8, -5, -8));
    EXPECT_EQ(r.corners()[1], QVector4D(5, -8, 5, -8));
    EXPECT_EQ(r.corners()[2], QVector4D(5, 8, 5, 8));
    EXPECT_EQ(r.corners()[3], QVector4D(-5, 8, -5, 8));
    EXPECT_FALSE(
        Rectangle({-5, 5}, {-6, 6}, 0, 0, 1, 1, "no such colour", band).colour().isValid());
}

TEST(KvcoRectangleTest, HitTestTriesCornersThenLeftRightTopBottomThenTheInside) {
    const QVector2D t(0.5f, 0.5f);
    const struct {
        QVector4D rect;
        float x, y;
        QVector2D tolerance;
        const char* handle;
    } cases[] = {
        {{0, 0, 10, 4}, 0, 0, t, "left_top"},
        {{0, 0, 10, 4}, 10, 0, t, "right_top"},
        {{0, 0, 10, 4}, 10, 4, t, "right_bottom"},
        {{0, 0, 10, 4}, 0, 4, t, "left_bottom"},
        {{0, 0, 10, 4}, 0.2f, 0.2f, t, "left_top"},  // also on the left side and inside
        {{0, 0, 10, 4}, 0.2f, 2, t, "left"},         // also inside
        {{0, 0, 10, 4}, 9.8f, 2, t, "right"},
        {{0, 0, 10, 4}, 5, 0.2f, t, "top"},
        {{0, 0, 10, 4}, 5, 3.8f, t, "bottom"},
        {{0, 0, 10, 4}, 5, 2, t, "center"},
        {{0, 0, 10, 4}, 11, 2, t, ""},
        {{0, 0, 10, 4}, -0.2f, 4.2f, t, "left_bottom"},  // corners reach outside
        {{0, 0, 10, 4}, -0.2f, 2, t, "left"},
        {{0, 0, 10, 4}, 5, -0.6f, t, ""},
        {{0, 0, 0.6f, 4}, 0.3f, 2, t, "left"},  // both sides in reach: left first
        {{0, 0, 10, 0.6f}, 5, 0.3f, t, "top"},  // both edges in reach: top first
        {{0, 0, 10, 4}, 0, 2, {0, 0}, ""},      // exactly on a side, no tolerance
        {{0, 0, 10, 4}, 0, 0, {0, 0}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y << " -> " << c.handle);
        const Rectangle r({-100, 100}, {-100, 100}, c.rect.x(), c.rect.y(), c.rect.z(), c.rect.w(),
                          "red", band);
        EXPECT_EQ(r.hitTest(c.x, c.y, c.tolerance, c.tolerance), c.handle);
    }
}

TEST(KvcoRectangleTest, MovesOnlyTheMovableSidesAndStaysInsideItsLimits) {
    const struct {
        QVector4D start;
        QStringList sides;
        float dx, dy;
        const char* handle;
        QVector4D moved;
    } cases[] = {
        // A correction band within X (-5, 5) and Y (-6, 6).
        {{-3, -6, -1, 6}, band, -3, 0, "center", {-5, -6, -3, 6}},  // shift shortened
        {{-3, -6, -1, 6}, band, 10, 0, "center", {3, -6, 5, 6}},
        {{-3, -6, -1, 6}, band, 0, -3, "center", {-3, -6, -1, 6}},  // already at the Y limit
        {{-3, -6, -1, 6}, band, 1, 0, "left", {-2, -6, -1, 6}},
        {{-3, -6, -1, 6}, band, 5, 0, "left", {-1, -6, -1, 6}},  // stops at the right side
        {{-3, -6, -1, 6}, band, -1, 0, "right", {-3, -6, -2, 6}},
        {{-3, -6, -1, 6}, band, -5, 0, "right", {-3, -6, -3, 6}},  // stops at the left side
        {{-3, -6, -1, 6}, band, -4, 0, "left", {-5, -6, -1, 6}},   // stops at the X limit
        {{-3, -6, -1, 6}, band, 0, 2, "top", {-3, -6, -1, 6}},     // top is not movable
        {{-3, -6, -1, 6}, band, 1, 3, "left_top", {-2, -6, -1, 6}},
        {{-3, -6, -1, 6}, band, 1, 0, "Left", {-3, -6, -1, 6}},  // names are case-sensitive
        // Every side movable.
        {{0, 0, 2, 2}, allSides, 1, 1, "right_bottom", {0, 0, 3, 3}},
        {{0, 0, 2, 2}, allSides, -1, -1, "left_top", {-1, -1, 2, 2}},
        {{0, 0, 2, 2}, allSides, 0, 3, "top", {0, 2, 2, 2}},  // stops at the bottom
        {{0, 0, 2, 2}, allSides, 10, -10, "center", {3, -6, 5, -4}},
        // Made outside the Y limit: any move pulls it in.
        {{-3, -8, -1, 8}, band, 0, 0, "left", {-3, -6, -1, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.handle << " by " << c.dx << ", " << c.dy);
        Rectangle r({-5, 5}, {-6, 6}, c.start.x(), c.start.y(), c.start.z(), c.start.w(), "red",
                    c.sides);
        r.moveHandle(c.dx, c.dy, c.handle);
        EXPECT_EQ(r.rect(), c.moved);
        EXPECT_EQ(r.corners()[2], QVector4D(c.moved.z(), c.moved.w(), c.moved.z(), c.moved.w()));
    }
}

}  // namespace
