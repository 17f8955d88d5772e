/*
 * Tests HeightXTable, a table of x positions along the profile. By default it holds 4096 points
 * 0.004 apart and centred on 0. assign() takes any grid of two or more points unless its first and
 * last entries are both 0; a rejected grid keeps the previous table. atColumn() maps chart columns
 * 0 to 4095 onto the grid in proportion.
 */
#include "views/height/height_x_table.h"

#include <gtest/gtest.h>

namespace {

// A grid of n points `pitch` apart, centred on 0, as a sensor reports it.
QVector<double> centredGrid(int n, double pitch) {
    QVector<double> x;
    // Point i sits (i - (n-1)/2) pitches from 0; for n = 4 and pitch 1 that gives -1.5, -0.5, 0.5,
    // 1.5.
    for (int i = 0; i < n; ++i) x << (i - (n - 1) / 2.0) * pitch;
    return x;
}

TEST(HeightXTableTest, DefaultsToA4096PointGridOf4MicronsCentredOnZero) {
    const HeightXTable table;
    ASSERT_EQ(table.size(), 4096);
    // (0 - 2047.5) x 0.004 = -8.19, and the last point is its mirror.
    EXPECT_NEAR(table.entry(0), -8.19, 1e-12);
    EXPECT_NEAR(table.entry(4095), 8.19, 1e-12);
    EXPECT_NEAR(table.entry(2048) - table.entry(2047), 0.004, 1e-12);
    EXPECT_EQ(table.labelDecimals(), 3);
}

TEST(HeightXTableTest, AcceptsGridsOfAnyLengthFromTwoPointsOn) {
    const struct {
        const char* name;
        QVector<double> grid;
        bool accepted;
    } cases[] = {
        {"full width", centredGrid(4096, 0.005), true},
        {"half width (binning)", centredGrid(2048, 0.008), true},
        {"two points", {-1.0, 1.0}, true},
        {"one point", {3.0}, false},
        {"empty", {}, false},
        {"first and last 0: no grid yet", QVector<double>(4096, 0.0), false},
        {"only the last 0", {-2.0, -1.0, 0.0}, true},
        {"only the first 0", {0.0, 1.0, 2.0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeightXTable table;
        EXPECT_EQ(table.assign(c.grid), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(table.size(), c.grid.size());
            EXPECT_EQ(table.entry(c.grid.size() - 1), c.grid.last());
        } else {
            // A rejected grid leaves the default table in place.
            EXPECT_EQ(table.size(), 4096);
            EXPECT_NEAR(table.entry(0), -8.19, 1e-12);
        }
    }
}

TEST(HeightXTableTest, MapsChartColumnsOntoTheGridInProportion) {
    HeightXTable table;
    const QVector<double> half = centredGrid(2048, 0.008);
    ASSERT_TRUE(table.assign(half));
    const struct {
        double column;
        int entry;
    } cases[] = {
        {0, 0},         {1, 0},       {2, 1},      {1365, 682}, {2730, 1365}, {4095, 2047},
        {4095.9, 2047}, {4096, 2047}, {1e9, 2047}, {-0.5, 0},   {-7, 0},      {3.99, 1},
    };
    // For 2048 points, a column scales by 2048/4096, is truncated and is clamped to the grid: 1365
    // gives 682.5, read as 682; 1e9 gives the last point.
    for (const auto& c : cases) {
        EXPECT_EQ(table.atColumn(c.column), half[c.entry]) << c.column;
    }

    // A full-width grid is read one to one.
    const QVector<double> full = centredGrid(4096, 0.005);
    ASSERT_TRUE(table.assign(full));
    for (const int column : {0, 1, 1365, 4095}) EXPECT_EQ(table.atColumn(column), full[column]);
    EXPECT_EQ(table.atColumn(100.7), full[100]);
}

TEST(HeightXTableTest, ReadsZeroOutsideTheGridAndWholeNumbersForAnIndexGrid) {
    HeightXTable table;
    EXPECT_EQ(table.entry(4096), 0.0);
    EXPECT_EQ(table.entry(-1), 0.0);
    ASSERT_TRUE(table.assign({0.0, 1.0, 2.0}));
    // A grid of whole numbers labels with no decimals.
    EXPECT_EQ(table.labelDecimals(), 0);
}

}  // namespace
