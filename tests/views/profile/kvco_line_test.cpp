/*
 * Checks kvco::Line, a line segment kept inside X and Y limits. Construction clamps each end into
 * those limits, hitTest names the handle a point falls on, and moveHandle shifts the line across
 * its orientation and clamps it again. Apart from the empty-limit case, every line here uses X
 * limits -4 to 4 and Y limits -6 to 6, and results are compared exactly.
 */
#include "views/profile/kvco_line.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "support/qt_print.h"

namespace {

using kvco::Line;

// Each coordinate is clamped on its own. For example, begin (5, -7) becomes (4, -6) without
// affecting the other end.
TEST(KvcoLineTest, ClampsEachCoordinateIntoItsLimitOnItsOwn) {
    const struct {
        QVector2D begin, end;
        QVector2D clampedBegin, clampedEnd;
    } cases[] = {
        {{5, -7}, {-5, 7}, {4, -6}, {-4, 6}},
        {{1, 2}, {-3, -5}, {1, 2}, {-3, -5}},
        {{-4, 6}, {4, -6}, {-4, 6}, {4, -6}},
        {{NAN, 0}, {0, NAN}, {-4, 0}, {0, -6}},  // no number is greater than the minimum
    };
    for (const auto& c : cases) {
        const Line line({-4, 4}, {-6, 6}, c.begin, c.end, "purple", "vertical");
        EXPECT_EQ(line.begin(), c.clampedBegin);
        EXPECT_EQ(line.end(), c.clampedEnd);
    }
    const Line line({-4, 4}, {-6, 6}, {0, 0}, {0, 1}, "purple", "vertical");
    EXPECT_EQ(line.colour(), QColor(128, 0, 128));
    EXPECT_EQ(line.orientation(), "vertical");
    EXPECT_FALSE(line.selected);
}

TEST(KvcoLineTest, EmptyLimitsPutEveryCoordinateAtTheirMinimum) {
    // The minimum is above the maximum here, and the expected ends show the minimum wins. An X of
    // 2 and a Y of -1 both become FLT_MAX.
    const QVector2D empty(FLT_MAX, -FLT_MAX);
    const Line line(empty, empty, {2, -1}, {2, 3}, "red", "vertical");
    EXPECT_EQ(line.begin(), QVector2D(FLT_MAX, FLT_MAX));
    EXPECT_EQ(line.end(), QVector2D(FLT_MAX, FLT_MAX));
}

TEST(KvcoLineTest, IsCaughtAtItsEndsAndAnywhereAcrossItsPosition) {
    // The same half-unit reach is passed as both tolerance arguments of hitTest.
    const QVector2D t(0.5f, 0.5f);
    const Line vertical({-4, 4}, {-6, 6}, {2, -6}, {2, 6}, "red", "vertical");
    const Line horizontal({-4, 4}, {-6, 6}, {-4, 1}, {4, 1}, "red", "horizontal");
    const struct {
        const Line& line;
        float x, y;
        const char* handle;
    } cases[] = {
        {vertical, 2, -6, "begin"},
        {vertical, 2.3f, 6.2f, "end"},
        {vertical, 2.3f, 0, "center"},
        {vertical, 1.7f, 100, "center"},  // beyond its ends
        {vertical, 2.6f, 0, ""},
        {vertical, 2.5f, 0, ""},  // strict
        {horizontal, -4.2f, 1.2f, "begin"},
        {horizontal, 4, 1, "end"},
        {horizontal, -100, 1.2f, "center"},  // far to the left of its begin
        {horizontal, 0, 1.6f, ""},
    };
    // The expected handle is "begin", "end", "center" or empty. Reach is strict: at 2.5 the point
    // is exactly 0.5 from the line at 2, so it is not caught.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.line.orientation().toStdString() << " at " << c.x << ", " << c.y);
        EXPECT_EQ(c.line.hitTest(c.x, c.y, t, t), c.handle);
    }
}

TEST(KvcoLineTest, MovesOnlyAcrossItsOrientationAndStopsAtTheLimits) {
    const struct {
        const char* orientation;
        QVector2D begin, end;
        float dx, dy;
        const char* handle;
        QVector2D movedBegin, movedEnd;
    } cases[] = {
        {"vertical", {2, -6}, {2, 6}, 3, 7, "begin", {4, -6}, {4, 6}},
        {"vertical", {2, -6}, {2, 6}, -1, 2, "center", {1, -6}, {1, 6}},
        {"horizontal", {-4, 1}, {4, 1}, 3, 2, "end", {-4, 3}, {4, 3}},
        {"horizontal", {-4, 1}, {4, 1}, 0, -9, "center", {-4, -6}, {4, -6}},
        // Without a handle nothing is held back; each end stops at the limits on its own.
        {"horizontal", {-4, 1}, {2, 1}, 3, 1, "", {-1, 2}, {4, 2}},
    };
    // A vertical "begin" moved by 3 from X 2 would reach 5 and stops at the limit 4, and its dy is
    // dropped. With no handle both deltas apply: the end (2, 1) moves to (5, 2) and is clamped to
    // (4, 2).
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.orientation << " by " << c.dx << ", " << c.dy);
        Line line({-4, 4}, {-6, 6}, c.begin, c.end, "red", c.orientation);
        line.moveHandle(c.dx, c.dy, c.handle);
        EXPECT_EQ(line.begin(), c.movedBegin);
        EXPECT_EQ(line.end(), c.movedEnd);
    }
}

}  // namespace
