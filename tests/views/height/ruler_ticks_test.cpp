#include "views/height/ruler_ticks.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "support/qt_print.h"

namespace {

TEST(RulerTicksTest, LabelsThousandsFromTwoThousandOnWithK) {
    const struct {
        double value;
        const char* label;
    } cases[] = {
        {2000, "2k"}, {2500, "2500"}, {-3000, "-3k"}, {1000, "1000"}, {-1000, "-1000"}, {0, "0"},
        {-10, "-10"}, {10000, "10k"}, {1999, "1999"}, {2000.7, "2k"}, {-2001, "-2001"},
    };
    for (const auto& c : cases) EXPECT_EQ(rulerLabel(c.value), c.label) << c.value;
}

TEST(RulerTicksTest, PointsAtTheIndexUnderThePointer) {
    // index = p / inc + lower - 0.5 to the nearest whole number, halves up.
    const struct {
        double p, inc, lower;
        int index;
    } cases[] = {
        {0, 1, 0, 0},           // -0.5 rounds up to 0
        {10, 1, 0, 10},         // 9.5
        {10, 2, 0, 5},          // 4.5
        {11, 2, 0, 5},          // 5
        {1.9, 2, 0, 0},         // 0.45
        {2, 2, 0, 1},           // 0.5
        {15, 10, 100.25, 101},  // 101.25
        {7, 46, 3, 3},          // 2.65
        {100, 0.5, -20, 180},   // 179.5
        {0.5, 1, -3, -3},       // -3
        {1, 1, -3, -2},         // -2.5
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rulerPointerIndex(c.p, c.inc, c.lower), c.index)
            << c.p << " " << c.inc << " " << c.lower;
    }
}

TEST(RulerTicksTest, AnEmptyRangeHasNoTicks) {
    EXPECT_TRUE(rulerTicks(5, 5, 0, {300, 22, 13}).isEmpty());
}

TEST(RulerTicksTest, MajorTicksAreLabelledAtARoomySpacing) {
    // 600 pixels for indices 0..600: one pixel per index. Labels of 3 digits need 2 x 40 px,
    // so the scale is 100 (the first of 1, 2, 5, 10, 25, 50, 100 above 80 px).
    const QVector<RulerTick> ticks = rulerTicks(0, 600, 600, {600, 22, 13});
    QStringList labels;
    QVector<int> labelled;
    for (const RulerTick& tick : ticks) {
        if (tick.label.isEmpty()) continue;
        labels << tick.label;
        labelled << tick.pos;
    }
    EXPECT_EQ(labels, (QStringList{"0", "100", "200", "300", "400", "500", "600"}));
    EXPECT_EQ(labelled, (QVector<int>{0, 100, 200, 300, 400, 500, 600}));
    // Finer levels every 20 and every 10 (never closer than 5 px); the major ticks are the
    // longest.
    int majorLength = 0;
    int minorLength = 100;
    for (const RulerTick& tick : ticks) {
        if (!tick.label.isEmpty()) majorLength = std::max(majorLength, tick.length);
        if (tick.pos % 50 != 0) minorLength = std::min(minorLength, tick.length);
    }
    EXPECT_GT(majorLength, minorLength);
    EXPECT_EQ(majorLength, 21);  // the ruler's thickness less one
    for (const RulerTick& tick : ticks) EXPECT_EQ(tick.pos % 10, 0) << tick.pos;
}

TEST(RulerTicksTest, TheVerticalRulerCountsNegatedRowsDownward) {
    // Rows 0..1000 over 500 pixels, kept negated: "-1000" needs 66 px, twice that is passed
    // first by the scale 500 (250 px), labelled 0, -500, -1000 downward.
    QStringList labels;
    for (const RulerTick& tick : rulerTicks(0, -1000, -1000, {500, 22, 13})) {
        if (!tick.label.isEmpty()) labels << tick.label + "@" + QString::number(tick.pos);
    }
    EXPECT_EQ(labels, (QStringList{"-1000@500", "-500@250", "0@0"}));
}

}  // namespace
