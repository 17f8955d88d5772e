/*
 * Tests the line_laser helpers on small hand-traced inputs, with -1 marking a missing value in the
 * float profiles. Covered are gap filling and holding of invalid runs, linear interpolation onto
 * target X, and repair of X that runs backwards. Also covered are per-row resampling of 8-bit
 * images about the centre column, averaging of column pairs, point-to-line distance and entropy.
 * Outputs are compared element by element.
 */
#include "sdk/algo/line_laser_geometry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::FloatEq;
using testing::Pointwise;

// Copies row r; T must match the Mat's element type, since ptr<T> only reinterprets the row.
template <typename T>
std::vector<T> row_of(const cv::Mat& m, int r) {
    return std::vector<T>(m.ptr<T>(r), m.ptr<T>(r) + m.cols);
}

struct float_gap_case {
    std::string name;
    std::vector<float> x, value;
    // largest_gap is the widest run of missing values that gets filled; slope_factor and mode
    // decide how a steep gap is treated.
    int largest_gap, slope_factor, mode;
    std::vector<float> value_out;
    std::vector<int> flags_out;
};

TEST(LineLaserFillGaps, FillsGapsByPlaceWidthSlopeAndMode) {
    // Values 5 and 7 at X 0 and 3 give 5 + 2/3 = 17/3 at X 1 and 5 + 4/3 = 19/3 at X 2.
    const std::vector<float> rising{0, 1, 2, 3}, falling{3, 2, 1, 0}, gap{5, -1, -1, 7};
    const std::vector<float> thirds{5, 17.0f / 3, 19.0f / 3, 7};
    // A slope factor of 1 counts this gap as gentle and 0 counts it as steep; falling X is steep
    // even with a factor of 100. Mode 0 only flags, mode 1 flags and interpolates, and mode 2
    // fills with the smaller edge value, 5. A gap wider than largest_gap, or one touching either
    // end, stays as it is with flags 0.
    const float_gap_case cases[] = {
        {"gentle: interpolated without flags", rising, gap, 2, 1, 0, thirds, {0, 0, 0, 0}},
        {"steep: mode 0 only flags", rising, gap, 2, 0, 0, gap, {0, 1, 1, 0}},
        {"steep: mode 1 flags and interpolates", rising, gap, 2, 0, 1, thirds, {0, 1, 1, 0}},
        {"steep: mode 2 holds the smaller edge", rising, gap, 2, 0, 2, {5, 5, 5, 7}, {0, 1, 1, 0}},
        {"falling X is steep", falling, gap, 2, 100, 2, {5, 5, 5, 7}, {0, 1, 1, 0}},
        {"too wide", rising, gap, 1, 100, 1, gap, {0, 0, 0, 0}},
        {"gap at the start", rising, {-1, -1, 5, 6}, 9, 100, 1, {-1, -1, 5, 6}, {0, 0, 0, 0}},
        {"gap at the end", rising, {5, 6, -1, -1}, 9, 100, 1, {5, 6, -1, -1}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto x = c.x;
        auto value = c.value;
        // Filled with 9 so that every flag must be written as 0 or 1.
        std::vector<int> flags(x.size(), 9);
        line_laser::fill_gaps(x.data(), value.data(), flags.data(), static_cast<int>(x.size()),
                              c.largest_gap, c.slope_factor, c.mode);
        EXPECT_THAT(x, ElementsAreArray(c.x));
        EXPECT_THAT(value, Pointwise(FloatEq(), c.value_out));
        EXPECT_THAT(flags, ElementsAreArray(c.flags_out));
    }
}

// In the second case, the first -1 takes 5. The second -1 stays, since the run of 2 exceeds hold
// 1. Then 6 and 7 are discarded to meet confirm 2, and 8 passes. A -1 during confirmation starts
// the count again.
TEST(HoldInvalidRuns, HoldsShortRunsAndConfirmsAfterLongOnes) {
    const struct {
        const char* name;
        std::vector<float> values;
        int hold, confirm;
        std::vector<float> expected;
    } cases[] = {
        {"short run is held", {5, -1, -1, 6}, 2, 3, {5, 5, 5, 6}},
        {"long run: hold, then discard until confirmed",
         {5, -1, -1, 6, 7, 8, 9},
         1,
         2,
         {5, 5, -1, -1, -1, 8, 9}},
        {"an invalid value restarts the confirmation",
         {5, -1, -1, -1, 6, -1, 7, 8, 9},
         1,
         2,
         {5, 5, -1, -1, -1, -1, -1, -1, 9}},
        {"runs at either end are left alone", {-1, 3, 4, -1}, 5, 1, {-1, 3, 4, -1}},
        {"a negative hold holds nothing", {5, -1, 6, 7}, -3, 1, {5, -1, -1, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto values = c.values;
        line_laser::hold_invalid_runs(values.data(), static_cast<int>(values.size()), c.hold,
                                      c.confirm);
        EXPECT_THAT(values, ElementsAreArray(c.expected));
    }
}

TEST(LineLaserInterpolate, InterpolatesInsideAndFillsOutside) {
    const std::vector<float> x{0, 2, 4}, value{0, 20, 40};
    const std::vector<float> target{-1, 0, 1, 3, 4, 5};
    std::vector<float> out(target.size(), 99);
    // Targets before X 0 or past X 4 get the fill, -7. Targets 1 and 3 fall halfway between source
    // pairs, giving 10 and 30.
    line_laser::interpolate(x.data(), value.data(), 3, target.data(), out.data(), 6, -7);
    EXPECT_THAT(out, ElementsAre(-7, 0, 10, 30, 40, -7));
}

TEST(LineLaserInterpolate, RefusesANonIncreasingSourceOnItsPath) {
    const std::vector<float> x{0, 2, 2, 4}, value{0, 20, 30, 40};
    const float target[] = {3};
    float out = 0;
    try {
        // Target 3 needs the pair past X 2, so the walk reaches the two equal X values and throws
        // this exact message.
        line_laser::interpolate(x.data(), value.data(), 4, target, &out, 1, 0);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Invalid interpolation operation : arr_x[j] >= arr_x[j + 1]!");
    }

    // A fold beyond the bracket is never met.
    const std::vector<float> folded{0, 2, 1};
    const float inside[] = {1};
    // Target 1 lies between X 0 and 2, so the later drop to 1 is never compared.
    line_laser::interpolate(folded.data(), value.data(), 3, inside, &out, 1, 0);
    EXPECT_EQ(out, 10);
}

TEST(LineLaserInterpolate, SourcesWithoutAPairGiveTheFill) {
    const float x[] = {3}, value[] = {8}, target[] = {3, 4};
    float out[2] = {1, 1};
    // With one source point or none there is no pair, so every target takes the fill.
    line_laser::interpolate(x, value, 1, target, out, 2, -1);
    EXPECT_THAT(out, ElementsAre(-1, -1));
    line_laser::interpolate(x, value, 0, target, out, 2, 6);
    EXPECT_THAT(out, ElementsAre(6, 6));
}

// In the first two cases X drops from 1 to 0.5. When the value before the drop is higher, that X
// stays and the later point moves to 1 + 0.1. When it is lower, the later X stays and the earlier
// point moves to 0.5 - 0.1.
TEST(LineLaserRepairXOrder, RespacesFromTheHigherEndAndKeepsValues) {
    const float step = 0.1f;
    const struct {
        const char* name;
        std::vector<float> x, value, x_out;
    } cases[] = {
        {"higher start: walk right",
         {0, 1, 0.5, 2},
         {10, 20, 15, 12},
         {0, 1, static_cast<float>(1.0 + step), 2}},
        {"higher end: walk left",
         {0, 1, 0.5, 2},
         {10, 12, 15, 16},
         {0, static_cast<float>(0.5 - step), 0.5, 2}},
        {"no closing at the last pair", {0, 2, 1}, {1, 5, 3}, {0, 2, 1}},
        {"equal values", {0, 1, 0.5, 2}, {3, 7, 7, 3}, {0, 1, 0.5, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto x = c.x;
        line_laser::repair_x_order(x.data(), c.value.data(), static_cast<int>(x.size()));
        EXPECT_THAT(x, ElementsAreArray(c.x_out));
    }
}

TEST(ResampleRows, RescalesEachRowAboutTheCentreColumn) {
    // Width 4, centre 2: target X = c (k - 2); row r has source X = (a r + b)(k - 2).
    cv::Mat image = (cv::Mat_<unsigned char>(3, 4) << 10, 20, 30, 40,  // scale 1: unchanged
                     10, 20, 30, 40,                                   // scale 2: stretched
                     10, 20, 30, 40);                                  // scale 3
    // Works in place on an 8-bit image; interpolated values are truncated to integers.
    line_laser::resample_rows(image, 1.0f, 1.0f, 1.0f);
    EXPECT_THAT(row_of<unsigned char>(image, 0), ElementsAre(10, 20, 30, 40));
    // Source X -4, -2, 0, 2: targets -2, -1, 0, 1 fall on 20, 25, 30, 35.
    EXPECT_THAT(row_of<unsigned char>(image, 1), ElementsAre(20, 25, 30, 35));
    // Source X -6, -3, 0, 3: -2 and -1 lie 1/3 and 2/3 of the way from 20 to 30 (truncated).
    EXPECT_THAT(row_of<unsigned char>(image, 2), ElementsAre(23, 26, 30, 33));
}

TEST(ResampleRows, PointsOutsideARowBecome255) {
    cv::Mat image = (cv::Mat_<unsigned char>(1, 4) << 10, 20, 30, 40);
    // Source X -1, -0.5, 0, 0.5 cover only the targets -1 and 0.
    line_laser::resample_rows(image, 0.0f, 0.5f, 1.0f);
    EXPECT_THAT(row_of<unsigned char>(image, 0), ElementsAre(255, 10, 30, 255));

    // A negative scale reverses X: no target lies inside.
    cv::Mat reversed = (cv::Mat_<unsigned char>(1, 4) << 10, 20, 30, 40);
    line_laser::resample_rows(reversed, 0.0f, -1.0f, 1.0f);
    EXPECT_THAT(row_of<unsigned char>(reversed, 0), ElementsAre(255, 255, 255, 255));
}

TEST(ResampleRows, AZeroScaleRowThrows) {
    cv::Mat image = (cv::Mat_<unsigned char>(2, 4) << 1, 2, 3, 4, 5, 6, 7, 8);
    // Row 0 has scale 1, row 1 scale 0: its X are all 0, which the target 0 meets.
    EXPECT_THROW(line_laser::resample_rows(image, -1.0f, 1.0f, 1.0f), std::runtime_error);
}

// Each row holds two (x, z) pairs. The result is the mean of the pairs whose z is at least 0; when
// none qualify, the first pair is copied as it stands.
TEST(AverageColumnPairs, AveragesThePairsWithANonNegativeZ) {
    const cv::Mat source = (cv::Mat_<float>(3, 4) << 1, 2, 3, 4,  // both pairs count
                            1, -1, 5, 6,                          // only the second
                            7, -1, 8, -2);                        // none: first pair copied
    cv::Mat result(3, 2, CV_32F, cv::Scalar(99));
    line_laser::average_column_pairs(source, result);
    EXPECT_THAT(row_of<float>(result, 0), ElementsAre(2, 3));
    EXPECT_THAT(row_of<float>(result, 1), ElementsAre(5, 6));
    EXPECT_THAT(row_of<float>(result, 2), ElementsAre(7, -1));
}

// An empty result gets two rows and two columns here, filled from the source's single pair.
// Sources with one column or of 8-bit type leave the result untouched.
TEST(AverageColumnPairs, AllocatesATooSmallResultAndIgnoresOtherSources) {
    const cv::Mat source = (cv::Mat_<float>(2, 2) << 1, 2, 3, 4);
    cv::Mat result;
    line_laser::average_column_pairs(source, result);
    ASSERT_EQ(result.rows, 2);
    EXPECT_THAT(row_of<float>(result, 1), ElementsAre(3, 4));

    cv::Mat untouched(2, 2, CV_32F, cv::Scalar(9));
    line_laser::average_column_pairs(cv::Mat_<float>(2, 1, 5.0f), untouched);
    line_laser::average_column_pairs(cv::Mat(2, 4, CV_8U, cv::Scalar(1)), untouched);
    EXPECT_EQ(cv::countNonZero(untouched != 9), 0);
}

TEST(PointLineDistance, IsTheDistanceFromTheLineThroughTheFirstTwo) {
    const double p0[] = {1, 1, 1}, p1[] = {3, 1, 1}, p2[] = {6, 4, 5};
    // p0 and p1 span a line along X at y = 1, z = 1. p2 lies off it by 3 and 4 in y and z, so its
    // distance is 5; equal p0 and p1 give NaN.
    EXPECT_DOUBLE_EQ(line_laser::point_line_distance(p0, p1, p2), 5.0);
    EXPECT_DOUBLE_EQ(line_laser::point_line_distance(p0, p1, p1), 0.0);
    EXPECT_TRUE(std::isnan(line_laser::point_line_distance(p0, p0, p2)));
}

TEST(Entropy, IsTheShannonEntropyOfTheShares) {
    EXPECT_NEAR(line_laser::entropy({1, 1, 1, 1}), std::log(4.0), 1e-6);
    // Shares are the values divided by their sum, and the log is natural. A zero share counts as
    // 1e-5, so {1, 0} gives -1e-5 ln 1e-5, about 1.15e-4.
    EXPECT_NEAR(line_laser::entropy({1, 0}), -1e-5 * std::log(1e-5), 1e-7);
    EXPECT_NEAR(line_laser::entropy({3, 1}), -(0.75 * std::log(0.75) + 0.25 * std::log(0.25)),
                1e-6);
}

TEST(Entropy, AZeroSumIsReportedAndGivesZero) {
    testing::internal::CaptureStderr();
    // The empty list and the list summing to zero each print the message once and return 0; the
    // captured text must match exactly.
    EXPECT_EQ(line_laser::entropy({}), 0.0f);
    EXPECT_EQ(line_laser::entropy({2, -2}), 0.0f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Attemp to divide by zero!\nAttemp to divide by zero!\n");
}

}  // namespace
