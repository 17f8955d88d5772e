/*
 * Exercises the lateral geometry helpers of sdk_tools: turning columns into X, filling or flagging
 * invalid gaps, respacing columns where X folds back, per-column calibration, and resampling
 * columns onto an X grid. Most tests feed a table of hand-worked cases through a helper and
 * compare every channel, with SCOPED_TRACE naming the case. Outputs are pre-filled with marker
 * values such as 55, 99, 7, 5 or 77, so any point a helper leaves unwritten shows as a mismatch.
 * The last test compares resample_to_grid bit for bit with plain::resample_to_grid on random
 * columns and on ascending and shuffled grids.
 */
#include "sdk/algo/profile_geometry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "plain_profile_chain.h"
#include "sdk/net/sdk_tools.h"
#include "support/not_finite.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Pointwise;

// The chain's X steps are single-precision constants.
constexpr double step_01 = 0.10000000149011612;
// float(0.001) widened to double; repair_x_order respaces folded columns by this step.
constexpr double step_0001 = 0.0010000000474974513;

// Absolute tolerance of 1e-9 on each pair that Pointwise forms, so interpolated thirds like 17/3
// match without exact bits.
MATCHER(NearlyEqual, "") { return std::fabs(std::get<0>(arg) - std::get<1>(arg)) < 1e-9; }

// With coefficients 0, 0, 1 the lateral size is 1 at any distance, so X is just the column's
// offset from the centre column 1024.
TEST(ProfileGeometry, ReachableThroughTheToolsObject) {
    std::vector<double> x(2), d{1.0, 1.0};
    get_sdk_tools().columns_to_x(0.0, 0.0, 1.0, d.data(), x.data(), 2);
    EXPECT_THAT(x, ElementsAre(-1024.0, -1023.0));
}

// Worked numbers: column 1023 at distance 1 has size 0.5 + 2 + 3 = 5.5 and offset -1, so X is
// -5.5. Column 1025 at distance -1 has size 0.5 - 2 + 3 = 1.5 and offset +1. Column 0 has distance
// 0, so its size is 3 and its offset -1024.
TEST(ColumnsToX, ScalesTheColumnOffsetByTheQuadraticInDistance) {
    // Columns 1023..1026 around the centre column 1024; lateral size 0.5 d^2 + 2 d + 3.
    std::vector<double> distance(1027, 0.0);
    distance[1023] = 1.0;   // size 5.5
    distance[1024] = 8.0;   // centre: X 0 whatever the size
    distance[1025] = -1.0;  // invalid columns use the formula at -1: size 1.5
    distance[1026] = 4.0;   // size 19
    std::vector<double> x(1027, 77.0);
    sdk_tools::columns_to_x(0.5, 2.0, 3.0, distance.data(), x.data(), 1027);
    EXPECT_EQ(x[1023], -5.5);
    EXPECT_EQ(x[1024], 0.0);
    EXPECT_EQ(x[1025], 1.5);
    EXPECT_EQ(x[1026], 77.0) << "an odd count leaves the last column";
    EXPECT_EQ(x[0], 3.0 * -1024.0);
}

// One fill_gaps case: the input line for X, distance, second channel and intensity, the gap limits
// and mode, and the expected line after the in-place call, including the per-column flags.
struct gap_case {
    std::string name;
    int largest_gap;
    float slope_limit;
    int mode;
    std::vector<double> x, distance, second;
    std::vector<unsigned char> intensity;
    std::vector<double> x_out, distance_out, second_out;
    std::vector<unsigned char> intensity_out;
    std::vector<int> flags_out;
};

// In the shared interior gap the two invalid columns are 3 apart in X, so the slope is |7 - 5| / 3
// = 2/3. A slope limit of 1.0 counts it as gentle and 0.5 as steep. A largest gap of 1 is below
// its width of 2. X is respaced evenly in every case, even when the distances stay invalid.
TEST(FillGaps, FillsOrFlagsEachGapByItsPlaceWidthSlopeAndMode) {
    // Interior gap: left edge (X 0, distance 5), right edge (X 3, distance 7); slope 2/3.
    // The second channel's larger edge is the left one, the distance's the right one.
    const std::vector<double> x{0, 99, 99, 3}, d{5, -1, -1, 7}, second{90, -1, -1, 60};
    const std::vector<unsigned char> level{30, 0, 0, 61};
    const std::vector<double> x_filled{0, 1, 2, 3};
    const std::vector<double> d_thirds{5, 17.0 / 3, 19.0 / 3, 7};
    const std::vector<double> second_thirds{90, 80, 70, 60};
    // Integer division truncates: 121/3 and 152/3.
    const std::vector<unsigned char> level_thirds{30, 40, 50, 61};
    const gap_case cases[] = {
        {"gentle gap is interpolated, not flagged",
         2,
         1.0f,
         0,
         x,
         d,
         second,
         level,
         x_filled,
         d_thirds,
         second_thirds,
         level_thirds,
         {0, 0, 0, 0}},
        {"gap wider than the largest gap only gets X",
         1,
         1.0f,
         1,
         x,
         d,
         second,
         level,
         x_filled,
         d,
         second,
         level,
         {0, 0, 0, 0}},
        {"steep gap in mode 0 is flagged and stays invalid",
         2,
         0.5f,
         0,
         x,
         d,
         second,
         level,
         x_filled,
         d,
         second,
         level,
         {0, 1, 1, 0}},
        {"steep gap in mode 1 is flagged and interpolated",
         2,
         0.5f,
         1,
         x,
         d,
         second,
         level,
         x_filled,
         d_thirds,
         second_thirds,
         level_thirds,
         {0, 1, 1, 0}},
        {"steep gap in mode 2 holds each channel's larger edge",
         2,
         0.5f,
         2,
         x,
         d,
         second,
         level,
         x_filled,
         {5, 7, 7, 7},
         {90, 90, 90, 60},
         {30, 61, 61, 61},
         {0, 1, 1, 0}},
        {"slope limit equal to the slope is steep",
         2,
         0.5f,
         0,
         {0, 9, 4},
         {5, -1, 7},
         {0, 0, 0},
         {1, 0, 1},
         {0, 2, 4},
         {5, -1, 7},
         {0, 0, 0},
         {1, 0, 1},
         {0, 1, 0}},
        {"gap at the start extends X leftwards and keeps its distances",
         10,
         100.0f,
         1,
         {99, 99, 5, 6},
         {-1, -1, 2, 3},
         {0, 0, 0, 0},
         {0, 0, 9, 9},
         {5 - step_01 - step_01, 5 - step_01, 5, 6},
         {-1, -1, 2, 3},
         {0, 0, 0, 0},
         {0, 0, 9, 9},
         {0, 0, 0, 0}},
        {"gap at the end extends X rightwards and keeps its distances",
         10,
         100.0f,
         1,
         {1, 2, 99, 99},
         {2, 3, -1, -1},
         {0, 0, 0, 0},
         {9, 9, 0, 0},
         {1, 2, 2 + step_01, 2 + step_01 + step_01},
         {2, 3, -1, -1},
         {0, 0, 0, 0},
         {9, 9, 0, 0},
         {0, 0, 0, 0}},
        {"a line without valid columns is left as it is",
         10,
         100.0f,
         1,
         {7, 8, 9},
         {-1, -1, -1},
         {4, 4, 4},
         {3, 3, 3},
         {7, 8, 9},
         {-1, -1, -1},
         {4, 4, 4},
         {3, 3, 3},
         {0, 0, 0}},
        {"zeros inside a gap belong to it",
         3,
         100.0f,
         0,
         {0, 9, 9, 9, 4},
         {5, -1, 0, -1, 9},
         {0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0},
         {0, 1, 2, 3, 4},
         {5, 6, 7, 8, 9},
         {0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0}},
        {"a zero does not start a gap",
         3,
         100.0f,
         1,
         {0, 1, 2},
         {5, 0, 7},
         {0, 0, 0},
         {0, 0, 0},
         {0, 1, 2},
         {5, 0, 7},
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 0}},
        {"two gaps are filled independently",
         1,
         100.0f,
         0,
         {0, 9, 2, 9, 4},
         {2, -1, 4, -1, 8},
         {0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0},
         {0, 1, 2, 3, 4},
         {2, 3, 4, 6, 8},
         {0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0}},
    };
    // The helper works in place, so each case works on copies. The flags start at 5 so that every
    // column's flag must be written, including the 0s.
    for (const gap_case& c : cases) {
        SCOPED_TRACE(c.name);
        auto x_io = c.x;
        auto d_io = c.distance;
        auto second_io = c.second;
        auto level_io = c.intensity;
        std::vector<int> flags(c.x.size(), 5);
        sdk_tools::fill_gaps(x_io.data(), d_io.data(), second_io.data(), level_io.data(),
                             flags.data(), static_cast<int>(c.x.size()), c.largest_gap,
                             c.slope_limit, c.mode);
        EXPECT_THAT(x_io, Pointwise(NearlyEqual(), c.x_out));
        EXPECT_THAT(d_io, Pointwise(NearlyEqual(), c.distance_out));
        EXPECT_THAT(second_io, Pointwise(NearlyEqual(), c.second_out));
        EXPECT_THAT(level_io, ElementsAreArray(c.intensity_out));
        EXPECT_THAT(flags, ElementsAreArray(c.flags_out));
    }
}

// The gap on the left is extended from the first valid X, 5, by one float step of 0.1.
TEST(FillGaps, ExtendsXWithTheSinglePrecisionStep) {
    // 0.1 in double would land a few ulps away from the float step.
    std::vector<double> x{99, 5}, d{-1, 2}, second(2);
    std::vector<unsigned char> level(2);
    std::vector<int> flags(2);
    sdk_tools::fill_gaps(x.data(), d.data(), second.data(), level.data(), flags.data(), 2, 5, 1.0f,
                         0);
    EXPECT_EQ(x[0], 5 - step_01);
    EXPECT_NE(x[0], 4.9);
}

// One repair_x_order case: X and distance going in, and both expected after the in-place call.
struct fold_case {
    std::string name;
    std::vector<double> x, distance;
    std::vector<double> x_out, distance_out;
};

// In the first case X falls from 1 to 0.5. The fold's start has distance 20, farther than the
// end's 15, so the start is moved to 0.5 - step_0001. In the second case the end is farther (15 >
// 12), so columns after the start are placed at 1 + step, 1 + 2 step until X rises again at 3. The
// moved column 3 takes the end's distance 15 in place of 13.
TEST(RepairXOrder, RespacesFoldsFromTheNearerEnd) {
    const fold_case cases[] = {
        {"farther start: walk left from the end, start's distance",
         {0, 1, 0.5, 2},
         {10, 20, 15, 12},
         {0, 0.5 - step_0001, 0.5, 2},
         {10, 20, 15, 12}},
        {"farther end: walk right from the start, past the fold until X rises",
         {0, 1, 0.5, 0.7, 3},
         {10, 12, 15, 13, 17},
         {0, 1, 1 + step_0001, 1 + step_0001 + step_0001, 3},
         {10, 12, 15, 15, 17}},
        {"an invalid column neither closes the fold nor takes a distance",
         {0, 1, 0.5, 0.6, 3},
         {10, 20, -1, 15, 16},
         {0, 0.6 - step_0001 - step_0001, 0.6 - step_0001, 0.6, 3},
         {10, 20, -1, 15, 16}},
        {"equal end distances change nothing",
         {0, 1, 0.5, 2},
         {10, 15, 15, 12},
         {0, 1, 0.5, 2},
         {10, 15, 15, 12}},
        {"a fold still open at the last pair closes there",
         {0, 2, 1.5, 1.2},
         {10, 30, 20, 25},
         {0, 1.5 - step_0001, 1.5, 1.2},
         {10, 30, 20, 25}},
        {"rising X is left alone", {0, 1, 2}, {5, -1, 3}, {0, 1, 2}, {5, -1, 3}},
    };
    // The last argument -1.0 matches the -1 distance that the third case expects to be skipped.
    for (const fold_case& c : cases) {
        SCOPED_TRACE(c.name);
        auto x = c.x;
        auto d = c.distance;
        sdk_tools::repair_x_order(x.data(), d.data(), static_cast<int>(x.size()), -1.0);
        EXPECT_THAT(x, Pointwise(NearlyEqual(), c.x_out));
        EXPECT_THAT(d, ElementsAreArray(c.distance_out));
    }
}

// Each row holds ten coefficients. Row 0 at v = 2 is 1·2^9 + 2·2^8 + … + 9·2 + 10 = 2036, the sum
// written in the first case. Row 2 at v = 3 gives 3^9 = 19683.
TEST(CalibPoly, EvaluatesTheColumnsNinthOrderPolynomial) {
    calibration_table table(3, calibration_row{});
    table[0] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};  // c0 goes with v^9, c9 is the constant
    table[1][9] = 7.0;
    table[2][0] = 1.0;
    const struct {
        int column;
        double value;
        bool ok;
        double out;
    } cases[] = {
        {0, 2.0, true, 512 + 512 + 384 + 256 + 160 + 96 + 56 + 32 + 18 + 10},
        {1, 0.5, true, 7.0},
        {1, 1000.0, true, 7.0},
        {2, 3.0, true, 19683.0},
        {0, 0.0, false, -1.0},
        {0, -2.0, false, -1.0},
        {3, 2.0, false, -1.0},  // no row for the column
        {-1, 2.0, false, -1.0},
    };
    // out starts at 55. Every failing case expects false and -1 written, so a failure never leaves
    // the old value.
    for (const auto& c : cases) {
        double out = 55.0;
        EXPECT_EQ(sdk_tools::calib_poly(table, c.column, c.value, &out), c.ok)
            << c.column << " " << c.value;
        EXPECT_EQ(out, c.out) << c.column << " " << c.value;
    }
}

// Coefficient 8 multiplies v^1, so each row maps to itself and row 3 adds its constant 100. Row
// 0.1 comes back as float(0.1), and the rows -2 and 0 come back as -1. With five columns the last
// keeps its 55, as columns_to_x leaves the last of an odd count.
TEST(CalibLine, ConvertsRowsAtSinglePrecisionAndMarksFailures) {
    calibration_table table(5, calibration_row{});
    for (auto& row : table) row[8] = 1.0;  // distance = row
    table[3][9] = 100.0;
    const std::vector<double> rows{0.1, -2.0, 0.0, 3.5, 9.0};
    std::vector<double> out(5, 55.0);
    sdk_tools::calib_line(table, rows.data(), 5, out.data());
    EXPECT_THAT(out, ElementsAre(0.10000000149011612, -1.0, -1.0, 103.5, 55.0));
}

// One resample_to_grid case: the columns with their flags, the grid, the slope limit, the mode and
// the caller's invalid value, and the expected distance, intensity and flag at each grid point.
struct grid_case {
    std::string name;
    std::vector<double> x, distance;
    std::vector<unsigned char> intensity;
    std::vector<int> flags;
    std::vector<double> grid;
    double slope_limit;
    int mode;
    int invalid;
    std::vector<double> distance_out;
    std::vector<unsigned char> intensity_out;
    std::vector<int> flags_out;
};

// In the steep cases the pair rises 100 over an X span of 10, a slope of 10. Limits of 5 and 10
// make it steep. Mode 0 then gives invalid, mode 1 the interpolated 150, and mode 2 the larger
// edge 200. Whenever the pair is steep or flagged the intensity comes out 0, even if a distance is
// given. In the folding case grid point 7 lies in both [0, 10] and [5, 20] and gets 107 from the
// first pair. Point 12 skips the folded pair (10, 5) and is weighted 8/15 to 120 and 7/15 to 130.
// In the last case the search that found 15 in (10, 20) does not go back for 5, so 5 ends invalid.
TEST(ResampleToGrid, InterpolatesOntoTheGridByValidityFlagsAndSlope) {
    const std::vector<double> x{0, 10, 20}, d{100, 110, 130};
    const std::vector<unsigned char> level{10, 21, 40};
    const std::vector<double> steep_x{0, 10}, steep_d{100, 200};
    const std::vector<unsigned char> steep_level{50, 60};
    const grid_case cases[] = {
        {"gentle: on columns, between them and outside",
         x,
         d,
         level,
         {0, 0, 0},
         {-1, 0, 5, 10, 15, 20, 21},
         100.0,
         0,
         -1,
         {-1, 100, 105, 110, 120, 130, -1},
         {0, 10, 15, 21, 30, 40, 0},  // 15.5 and 30.5 truncate
         {0, 0, 0, 0, 0, 0, 0}},
        {"an invalid neighbour makes the point invalid",
         {0, 10},
         {-1, 10},
         {9, 9},
         {0, 0},
         {5},
         100.0,
         1,
         -1,
         {-1},
         {0},
         {0}},
        {"a distance within 1e-6 above the marker counts as invalid",
         {0, 10},
         {-0.9999995, 10},
         {9, 9},
         {0, 0},
         {5},
         100.0,
         1,
         -1,
         {-1},
         {0},
         {0}},
        {"steep, mode 0", steep_x, steep_d, steep_level, {0, 0}, {5}, 5.0, 0, -1, {-1}, {0}, {0}},
        {"steep, mode 1", steep_x, steep_d, steep_level, {0, 0}, {5}, 5.0, 1, -1, {150}, {0}, {0}},
        {"steep, mode 2", steep_x, steep_d, steep_level, {0, 0}, {5}, 5.0, 2, -1, {200}, {0}, {0}},
        {"slope limit equal to the slope is steep",
         steep_x,
         steep_d,
         steep_level,
         {0, 0},
         {5},
         10.0,
         0,
         -1,
         {-1},
         {0},
         {0}},
        {"flagged, mode 0",
         steep_x,
         steep_d,
         steep_level,
         {0, 1},
         {5},
         100.0,
         0,
         -1,
         {-1},
         {0},
         {1}},
        {"flagged, mode 1",
         steep_x,
         steep_d,
         steep_level,
         {1, 0},
         {5},
         100.0,
         1,
         -1,
         {150},
         {0},
         {1}},
        {"flagged, mode 2",
         steep_x,
         steep_d,
         steep_level,
         {0, 1},
         {5},
         100.0,
         2,
         -1,
         {200},
         {0},
         {1}},
        {"flagged beats invalid",
         {0, 10},
         {-1, 10},
         {9, 9},
         {1, 0},
         {5},
         100.0,
         2,
         -1,
         {10},
         {0},
         {1}},
        {"a pair that folds back is skipped",
         {0, 10, 5, 20},
         {100, 110, 120, 130},
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         {7, 12},
         100.0,
         0,
         -1,
         {107, (8 * 120 + 7 * 130) / 15.0},
         {0, 0},
         {0, 0}},
        {"a pair with equal X brackets nothing",
         {10, 10, 20},
         {100, 110, 130},
         {0, 0, 0},
         {0, 0, 0},
         {10},
         100.0,
         0,
         -1,
         {110},
         {0},
         {0}},
        {"the caller's invalid value marks the points",
         x,
         d,
         level,
         {0, 0, 0},
         {-5, 25},
         100.0,
         0,
         -7,
         {-7, -7},
         {0, 0},
         {0, 0}},
        {"without columns every point is invalid",
         {},
         {},
         {},
         {},
         {1, 2},
         100.0,
         0,
         -1,
         {-1, -1},
         {0, 0},
         {0, 0}},
        {"a point that no pair brackets is invalid, not stale",
         x,
         d,
         level,
         {0, 0, 0},
         {15, 5},
         100.0,
         0,
         -1,
         {120, -1},
         {30, 0},
         {0, 0}},
    };
    // The outputs start at 55, 99 and 7, so each grid point must be written, invalid points
    // included.
    for (const grid_case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.grid.size());
        std::vector<double> d_out(n, 55.0);
        std::vector<unsigned char> level_out(n, 99);
        std::vector<int> flags_out(n, 7);
        sdk_tools::resample_to_grid(c.x.data(), c.distance.data(), c.intensity.data(),
                                    c.flags.data(), static_cast<int>(c.x.size()), c.grid.data(),
                                    d_out.data(), level_out.data(), flags_out.data(), n,
                                    c.slope_limit, c.mode, c.invalid);
        EXPECT_THAT(d_out, Pointwise(NearlyEqual(), c.distance_out));
        EXPECT_THAT(level_out, ElementsAreArray(c.intensity_out));
        EXPECT_THAT(flags_out, ElementsAreArray(c.flags_out));
    }
}

// The NaN X sits between the two pairs that would bracket 10. The point must still get the invalid
// distance, intensity 0 and flag 0 rather than its initial values.
TEST(ResampleToGrid, NanColumnsLeaveNoStaleOutput) {
    const std::vector<double> x{0, nan, 20}, d{100, 110, 130};
    const std::vector<unsigned char> level{1, 2, 3};
    const std::vector<int> flags{0, 0, 0};
    const double grid[] = {10};
    double d_out = 55;
    unsigned char level_out = 99;
    int flag_out = 7;
    sdk_tools::resample_to_grid(x.data(), d.data(), level.data(), flags.data(), 3, grid, &d_out,
                                &level_out, &flag_out, 1, 100.0, 1, -1);
    EXPECT_EQ(d_out, -1.0);
    EXPECT_EQ(level_out, 0);
    EXPECT_EQ(flag_out, 0);
}

// Resampling output compared as a whole, distances by their raw bytes.
struct resampled {
    std::vector<double> distance;
    std::vector<unsigned char> intensity;
    std::vector<int> flags;
    // Bit for bit, so that NaN distances (from an infinite X) compare too.
    bool operator==(const resampled& other) const {
        return distance.size() == other.distance.size() &&
               std::memcmp(distance.data(), other.distance.data(),
                           distance.size() * sizeof(double)) == 0 &&
               intensity == other.intensity && flags == other.flags;
    }
};

// One line of columns as resample_to_grid takes it: X, distance, intensity and flag per column.
struct column_line {
    std::vector<double> x, distance;
    std::vector<unsigned char> intensity;
    std::vector<int> flags;
};

// The reference output starts zeroed, while the tested side starts at markers. A point the plain
// search writes but the fast one skips therefore differs.
resampled plain_resample(const column_line& c, const std::vector<double>& grid, double slope_limit,
                         int mode, int invalid) {
    const int points = static_cast<int>(grid.size());
    resampled out{std::vector<double>(points), std::vector<unsigned char>(points),
                  std::vector<int>(points)};
    plain::resample_to_grid(c.x.data(), c.distance.data(), c.intensity.data(), c.flags.data(),
                            static_cast<int>(c.x.size()), grid.data(), out.distance.data(),
                            out.intensity.data(), out.flags.data(), points, slope_limit, mode,
                            invalid);
    return out;
}

// Columns with noise, steps, invalid runs, values just above the marker, flagged stretches, X
// that now and then repeats or folds back by a few columns, and rarely an infinite X.
column_line random_columns(std::mt19937& random, int n) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> level(0, 255);
    column_line c;
    double x = -100.0, distance = 1000.0;
    for (int k = 0; k < n; ++k) {
        const double roll = unit(random);
        // About 4% of the steps fold X back by up to 60 and 2% repeat it. The rest rise by 5 to
        // 25.
        x += roll < 0.04 ? -60.0 * unit(random) : roll < 0.06 ? 0.0 : 5.0 + 20.0 * unit(random);
        // About 5% of the columns move the distance by up to ±200, making steps that the slope
        // limits of 0.5 and 5 can count as steep.
        if (unit(random) < 0.05) distance += 400.0 * (unit(random) - 0.5);
        const double noisy = distance + 3.0 * (unit(random) - 0.5);
        const double kind = unit(random);
        const double far = unit(random);
        // About 0.3% of the columns get -inf and 0.3% get +inf, which can turn an interpolated
        // distance into NaN.
        c.x.push_back(far < 0.003 ? -inf : far < 0.006 ? inf : x);
        // 8% of the columns are invalid at -1, and 2% sit at -0.9999995, within the 1e-6 band
        // above the marker.
        c.distance.push_back(kind < 0.08 ? -1.0 : kind < 0.1 ? -0.9999995 : noisy);
        c.intensity.push_back(static_cast<unsigned char>(level(random)));
        c.flags.push_back(unit(random) < 0.1 ? 1 : 0);
    }
    return c;
}

// The sizes run from a single column, where no pair exists, up to 2032 columns. The pitches of 1,
// 5.5 and 20 put many, some or few grid points between neighbouring columns.
TEST(ResampleToGrid, MatchesThePlainSearchOnRandomColumns) {
    std::mt19937 random(29);
    for (int n : {1, 2, 3, 40, 2032}) {
        for (int pitch_tenths : {10, 55, 200}) {
            const column_line c = random_columns(random, n);
            // Reaches past both ends of the finite columns.
            double low = 0.0, high = 0.0;
            for (double x : c.x) {
                if (std::isfinite(x)) {
                    low = std::min(low, x);
                    high = std::max(high, x);
                }
            }
            std::vector<double> grid;
            for (double g = low - 50.0; g <= high + 50.0; g += pitch_tenths / 10.0)
                grid.push_back(g);
            std::vector<double> shuffled = grid;
            // A shuffled grid breaks the ascending order the forward search expects, so points
            // behind the current pair must come out as the plain search has them.
            std::shuffle(shuffled.begin(), shuffled.end(), random);
            shuffled.resize(std::min<std::size_t>(shuffled.size(), 300));  // each miss scans on
            for (const std::vector<double>* g : {&grid, &shuffled}) {
                for (int mode : {0, 1, 2}) {
                    // The largest limit counts almost every pair as gentle. The two small ones
                    // make the modes matter.
                    for (double slope_limit : {0.5, 5.0, 1e9}) {
                        const int points = static_cast<int>(g->size());
                        resampled out{std::vector<double>(points, 55.0),
                                      std::vector<unsigned char>(points, 99),
                                      std::vector<int>(points, 7)};
                        sdk_tools::resample_to_grid(
                            c.x.data(), c.distance.data(), c.intensity.data(), c.flags.data(), n,
                            g->data(), out.distance.data(), out.intensity.data(), out.flags.data(),
                            points, slope_limit, mode, -1);
                        // ASSERT_TRUE stops at the first mismatch, and the message names the size,
                        // pitch, grid order, mode and limit that produced it.
                        ASSERT_TRUE(out == plain_resample(c, *g, slope_limit, mode, -1))
                            << n << " columns, pitch " << pitch_tenths / 10.0 << ", "
                            << (g == &grid ? "ascending" : "shuffled") << " grid, mode " << mode
                            << ", slope limit " << slope_limit;
                    }
                }
            }
        }
    }
}

}  // namespace
