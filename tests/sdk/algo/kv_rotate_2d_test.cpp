/*
 * Tests the 2-D rotation helpers. kv_rotate_2d::rotate replaces each valid height of a profile in
 * place with its rotated height and keeps X as it is. rotation_matrix_2d and rotate_points_2d
 * handle Eigen point sets stored as columns or as rows. The static helpers find_first_ge,
 * range_centre and line_angle are tested on hand-traced cases.
 */
#include "sdk/algo/kv_rotate_2d.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Eigen/Core>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "sdk/algo/rotation_2d.h"
#include "support/profile_size.h"

namespace {

constexpr double pi = 3.14159265358979323846;
// Heights at or below this count as invalid, and rotate leaves them unchanged.
constexpr double invalid = -9999000.0;

// A profile on a grid like the processor's (X = 0 at index 2047) with a few invalid points.
struct profile {
    // Sized by points from profile_size.h; the tests index up to 4095, so points must be larger
    // than that.
    std::vector<double> x = std::vector<double>(points);
    std::vector<double> z = std::vector<double>(points);
    profile() {
        for (int i = 0; i < points; ++i) {
            x[i] = (i - 2047) * 12.5;
            z[i] = 5000.0 + 3.0 * i;
        }
        // One height sits exactly at invalid and one below it, and rotate keeps both. Index 2047
        // has X = 0, so its rotated height is 800 cos a.
        z[10] = invalid;
        z[2047] = 800.0;
        z[3000] = invalid - 1.0;
    }
};

// Sets both angle fields; the fresh and degrees_only cases show that a value in degrees alone does
// not rotate. 57.29577951308232 is the number of degrees in a radian.
kv_rotate_2d levelled_by(double degrees) {
    kv_rotate_2d r;
    r.angle_degrees = degrees;
    r.angle_radians = degrees / 57.29577951308232;
    return r;
}

TEST(KvRotate2d, LeavesTheProfileWithoutAnAngleOrAFullProfile) {
    const profile original;
    kv_rotate_2d fresh;
    kv_rotate_2d degrees_only;
    degrees_only.angle_degrees = 30.0;
    const kv_rotate_2d tilted = levelled_by(30.0);
    const struct {
        const kv_rotate_2d* rotation;
        int n;
    } cases[] = {{&fresh, points},
                 {&degrees_only, points},
                 {&tilted, points - 1},
                 {&tilted, 2 * points},
                 {&tilted, 0}};
    for (const auto& c : cases) {
        profile p;
        // Padding z to 2 * points gives the n = 2 * points case memory to read. z is cut back
        // before comparing, and of these cases none rotates, since only n equal to points does.
        p.z.resize(2 * points, 1.0);
        c.rotation->rotate(p.x.data(), p.z.data(), c.n);
        p.z.resize(points);
        EXPECT_EQ(p.z, original.z) << "n = " << c.n;
    }
}

TEST(KvRotate2d, RotatesValidHeightsAboutTheOriginAndKeepsX) {
    for (double degrees : {90.0, 30.0, -12.5, 180.0}) {
        SCOPED_TRACE(degrees);
        const double a = degrees / 57.29577951308232;
        const profile original;
        profile p;
        levelled_by(degrees).rotate(p.x.data(), p.z.data(), points);
        EXPECT_EQ(p.x, original.x);
        for (int i : {0, 10, 1000, 2047, 3000, 4095}) {
            const double x = original.x[i];
            const double z = original.z[i];
            const double expected = z <= invalid ? z : x * std::sin(a) + z * std::cos(a);
            EXPECT_NEAR(p.z[i], expected, 1e-6) << "point " << i;
        }
    }
}

TEST(KvRotate2d, NinetyDegreesGivesEachValidPointItsX) {
    profile p;
    levelled_by(90.0).rotate(p.x.data(), p.z.data(), points);
    // At 90 degrees the new height is x: -2047 x 12.5 = -25587.5 at index 0 and 2048 x 12.5 =
    // 25600 at index 4095, checked with relative tolerances.
    EXPECT_NEAR(p.z[0], -2047 * 12.5, 1e-9 * 2047 * 12.5);
    EXPECT_NEAR(p.z[2047], 0.0, 1e-9);
    EXPECT_NEAR(p.z[4095], 2048 * 12.5, 1e-9 * 2048 * 12.5);
    EXPECT_EQ(p.z[10], invalid);
    EXPECT_EQ(p.z[3000], invalid - 1.0);
}

TEST(RotationMatrix2d, IsTheRotationForColumnsAndItsTransposeForRows) {
    const double a = 0.3;
    const Eigen::Matrix2d columns = rotation_matrix_2d(a, true);
    EXPECT_DOUBLE_EQ(columns(0, 0), std::cos(a));
    EXPECT_DOUBLE_EQ(columns(0, 1), -std::sin(a));
    EXPECT_DOUBLE_EQ(columns(1, 0), std::sin(a));
    EXPECT_DOUBLE_EQ(columns(1, 1), std::cos(a));
    // For points stored as rows the matrix is the transpose, so both layouts turn each point the
    // same way.
    EXPECT_EQ(rotation_matrix_2d(a, false), columns.transpose());
}

TEST(RotatePoints2d, BothLayoutsTurnEachPointTheSameWay) {
    const double a = 0.7;
    Eigen::MatrixXd as_columns = Eigen::MatrixXd::Random(2, points) * 1000.0;
    // Holds the same points as rows; after both are rotated, transposing this back must match the
    // columns to 1e-12.
    Eigen::MatrixXd as_rows = as_columns.transpose();
    const Eigen::MatrixXd original = as_columns;
    rotate_points_2d(as_columns, a);
    rotate_points_2d(as_rows, a);
    EXPECT_TRUE(as_rows.transpose().isApprox(as_columns, 1e-12));
    // Counter-clockwise: (x, z) -> (x cos - z sin, x sin + z cos).
    const double x = original(0, 5), z = original(1, 5);
    EXPECT_NEAR(as_columns(0, 5), x * std::cos(a) - z * std::sin(a), 1e-9);
    EXPECT_NEAR(as_columns(1, 5), x * std::sin(a) + z * std::cos(a), 1e-9);

    Eigen::MatrixXd square(2, 2);
    square << 1, 0, 0, 1;  // points (1, 0) and (0, 1) as columns
    rotate_points_2d(square, pi / 2);
    EXPECT_NEAR(square(0, 0), 0.0, 1e-12);
    EXPECT_NEAR(square(1, 0), 1.0, 1e-12);
    EXPECT_NEAR(square(0, 1), -1.0, 1e-12);
}

TEST(RotatePoints2d, MatricesWithoutPointsAreLeftAlone) {
    // No dimension is 2 in any of these shapes, so neither layout applies.
    for (auto [rows, cols] : {std::pair{3, 3}, std::pair{1, 5}, std::pair{0, 0}}) {
        Eigen::MatrixXd m = Eigen::MatrixXd::Constant(rows, cols, 4.0);
        rotate_points_2d(m, 1.0);
        EXPECT_EQ(m, Eigen::MatrixXd::Constant(rows, cols, 4.0)) << rows << "x" << cols;
    }
}

TEST(FindFirstGe, ReturnsTheFirstIndexAtOrAboveTheLimit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::vector<double> values;
        double limit;
        int expected;
    } cases[] = {
        {{}, 0.0, -1},        {{1, 2, 3}, 5.0, -1}, {{1, 2, 2, 3}, 2.0, 1},
        {{1, 2, 3}, -9.0, 0}, {{nan, 4}, 3.0, 1},   {{3, 1, 5}, 2.5, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kv_rotate_2d::find_first_ge(c.values, c.limit), c.expected)
            << "limit " << c.limit;
    }
}

TEST(RangeCentre, MeanHeightAndMidpointOfTheAreaEdges) {
    const std::vector<double> x{0, 1, 2, 3, 4}, z{10, 20, 30, 40, 50};
    double x_mid = 0, z_mean = 0;
    // z_mean averages z from start up to end, end excluded, and x_mid halves x[start] + x[end]. An
    // empty range gives a NaN mean, but x_mid is still written.
    kv_rotate_2d::range_centre(x, z, 1, 3, x_mid, z_mean);
    EXPECT_EQ(z_mean, 25.0);  // indices 1 and 2
    EXPECT_EQ(x_mid, 2.0);    // between x[1] and x[3]

    kv_rotate_2d::range_centre(x, z, 2, 2, x_mid, z_mean);
    EXPECT_TRUE(std::isnan(z_mean));
    EXPECT_EQ(x_mid, 2.0);
}

TEST(RangeCentre, RefusesAreasOutsideTheProfile) {
    const std::vector<double> x{0, 1, 2}, z{10, 20, 30, 40};
    const struct {
        int start, end;
        bool writes_mean;
    } cases[] = {{-1, 2, false},  // a limit that find_first_ge did not find
                 {0, -1, false},
                 {1, 5, false},  // beyond z
                 {1, 3, true}};  // within z, but x has no index 3
    // x_mid is never written before the throw. z_mean is written only in the last case, where z
    // holds index 3 but x does not.
    for (const auto& c : cases) {
        double x_mid = 77, z_mean = 77;
        EXPECT_THROW(kv_rotate_2d::range_centre(x, z, c.start, c.end, x_mid, z_mean),
                     std::out_of_range)
            << c.start << ".." << c.end;
        EXPECT_EQ(x_mid, 77);
        EXPECT_EQ(z_mean == 77, !c.writes_mean) << c.start << ".." << c.end;
    }
}

// For (-10, 1) to (10, 1.35), the rise is 0.35 over 20, giving atan 1.00257 degrees, which is
// returned negated. (0, 0.5) to (20, 0) falls, so it gives +1.43210. A leftward rising 170 and a
// steep 60 both fold to 180 minus the angle before negation, while a leftward falling line stays
// at 170.
TEST(LineAngle, NegatedDegreesWithSteepAnglesFolded) {
    const double c10 = std::cos(10 / 57.29577951308232), s10 = std::sin(10 / 57.29577951308232);
    const double c60 = std::cos(60 / 57.29577951308232), s60 = std::sin(60 / 57.29577951308232);
    const struct {
        kv_rotate_2d::point a, b;
        double expected;
    } cases[] = {
        {{-10, 1.0}, {10, 1.35}, -1.00257},
        {{0, 0.5}, {20, 0}, 1.43210},
        {{0, 0}, {c10, s10}, -10},    // rising to the right
        {{0, 0}, {c10, -s10}, 10},    // falling to the right
        {{0, 0}, {-c10, s10}, -10},   // right to left, rising: 170 folds to 10
        {{0, 0}, {-c10, -s10}, 170},  // right to left, falling: not folded
        {{0, 0}, {c60, s60}, -120},   // steeper than 45 folds to 120
        {{5, 2}, {9, 2}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(kv_rotate_2d::line_angle(c.a, c.b), c.expected, 5e-6)
            << "(" << c.a.first << ", " << c.a.second << ") -> (" << c.b.first << ", " << c.b.second
            << ")";
    }
    // Right to left: 180 folds to 0, returned negated.
    const double flat_back = kv_rotate_2d::line_angle({9, 2}, {5, 2});
    EXPECT_EQ(flat_back, 0.0);
    // Folding 180 gives 0, and negating it gives -0.0; EXPECT_EQ takes that as 0, but signbit
    // tells it apart.
    EXPECT_TRUE(std::signbit(flat_back));
}

}  // namespace
