/*
 * Checks filterHeightMap on small hand-built maps: the gap rules along rows and along columns,
 * slopes measured in coordinates, outlier removal against a column's moving average, and tiny,
 * all-invalid or empty maps. Every call goes through filter, with unit coordinates and a
 * Parameters set that keeps outlier removal and filling off unless a test sets them. A single line
 * is repeated across a matrix, so one pass sees the line and the other sees only constant lines.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/invalid_height.h"
#include "views/3d/height_map_filter.h"

namespace {

// Close to the invalid value without being invalid: it ends a valid run along rows only.
constexpr float N = I + 0.0625f;
// A tolerance no test column reaches: the outlier pass removes nothing.
constexpr double noOutliers = 1e9;

// Coordinates 0, 1, 2, ..., so slopes are per index.
std::vector<float> indices(Eigen::Index count) {
    std::vector<float> coordinates(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < coordinates.size(); ++i) coordinates[i] = static_cast<float>(i);
    return coordinates;
}

// The defaults keep both stages idle: dz blocks every outlier, and maxGap 0 fills no gap.
struct Parameters {
    int winSize = 32;
    double k = 1.0;
    double dz = noOutliers;
    int removeRadius = 0;
    int maxOutlierRun = 0;
    int maxGap = 0;
    float slopeLimit = 5.0f;
};

void filter(Eigen::MatrixXf& heights, const Parameters& p) {
    filterHeightMap(heights, indices(heights.cols()), indices(heights.rows()), p.winSize, p.k, p.dz,
                    p.removeRadius, p.maxOutlierRun, p.maxGap, p.slopeLimit, I);
}

// The sizes are checked first so that a shape mismatch stops before any indexing. Values are
// compared within gtest's float tolerance, which fills such as 17.0f / 3 need.
void expectMatrix(const Eigen::MatrixXf& actual, const Eigen::MatrixXf& expected) {
    ASSERT_EQ(actual.rows(), expected.rows());
    ASSERT_EQ(actual.cols(), expected.cols());
    for (Eigen::Index r = 0; r < actual.rows(); ++r)
        for (Eigen::Index c = 0; c < actual.cols(); ++c)
            EXPECT_FLOAT_EQ(actual(r, c), expected(r, c)) << "at " << r << ", " << c;
}

// A line of heights repeated so that it forms every row, or every column, of a matrix. The
// copies keep each crossing line constant, so the other pass leaves it alone; there are as many
// copies as the largest gap, which the filter clamps to the smaller dimension.
Eigen::MatrixXf lineAsRows(const std::vector<float>& line, int copies) {
    Eigen::MatrixXf m(copies, static_cast<Eigen::Index>(line.size()));
    for (int r = 0; r < copies; ++r)
        for (std::size_t c = 0; c < line.size(); ++c) m(r, static_cast<Eigen::Index>(c)) = line[c];
    return m;
}

Eigen::MatrixXf lineAsColumns(const std::vector<float>& line, int copies) {
    return lineAsRows(line, copies).transpose();
}

// A line with its expected result in each direction; the two differ where a rule applies to rows
// only.
struct LineCase {
    const char* what;
    std::vector<float> line;
    int maxOutlierRun, maxGap;
    float slopeLimit;
    std::vector<float> alongRows, alongColumns;
};

TEST(FilterHeightMap, GapRulesAlongRowsAndColumns) {
    const std::vector<float> step{1, 1, 1, 1, I, I, 4, 4, 4, 4, 4};
    // In the case of a final run of maxOutlierRun + 1, the 7s start at R = 6 and end at E = n - 1
    // = 8, so E - R = 2 is not above 2. Along rows the gap then has no long run after it and is
    // cleared to the end; along columns it is left alone. One more 7 makes E - R = 3, and the gap
    // between L = 3 and R = 6 fills with (2 * 5 + 7) / 3 and (5 + 2 * 7) / 3.
    const LineCase cases[] = {
        {"gentle gap filled by index",
         step,
         2,
         3,
         5.0f,
         {1, 1, 1, 1, 2, 3, 4, 4, 4, 4, 4},
         {1, 1, 1, 1, 2, 3, 4, 4, 4, 4, 4}},
        {"no gap is filled with maxGap 0", step, 2, 0, 5.0f, step, step},
        {"steep gap takes the higher anchor",
         step,
         2,
         3,
         0.5f,
         {1, 1, 1, 1, 4, 4, 4, 4, 4, 4, 4},
         {1, 1, 1, 1, 4, 4, 4, 4, 4, 4, 4}},
        {"short run inside a gap is overwritten",
         {5, 5, 5, 5, I, 9, I, 5, 5, 5, 5, 5},
         2,
         10,
         5.0f,
         std::vector<float>(12, 5),
         std::vector<float>(12, 5)},
        {"leading run before an early gap",
         {7, 7, I, 3, 3, 3, 3, 3},
         2,
         3,
         5.0f,
         {I, I, I, 3, 3, 3, 3, 3},
         {I, I, I, 3, 3, 3, 3, 3}},
        {"gap from the start with a short run",
         {I, I, 6, I, 5, 5, 5, 5, 5, 5},
         1,
         3,
         5.0f,
         {I, I, I, I, 5, 5, 5, 5, 5, 5},
         {I, I, 6, I, 5, 5, 5, 5, 5, 5}},
        {"gap without a long run after it",
         {5, 5, 5, I, 5, I},
         1,
         3,
         5.0f,
         {5, 5, 5, I, I, I},
         {5, 5, 5, I, 5, I}},
        {"final run of maxOutlierRun + 1 counts one short",
         {5, 5, 5, 5, I, I, 7, 7, 7},
         2,
         3,
         5.0f,
         {5, 5, 5, 5, I, I, I, I, I},
         {5, 5, 5, 5, I, I, 7, 7, 7}},
        {"final run one longer is long",
         {5, 5, 5, 5, I, I, 7, 7, 7, 7},
         2,
         3,
         5.0f,
         {5, 5, 5, 5, 17.0f / 3, 19.0f / 3, 7, 7, 7, 7},
         {5, 5, 5, 5, 17.0f / 3, 19.0f / 3, 7, 7, 7, 7}},
        {"a near-invalid value ends runs along rows only",
         {1, 1, 1, 1, I, 4, 4, 4, N, 4, 4, 4, 4, 4},
         3,
         5,
         5.0f,
         {1, 1, 1, 1, 1, 1, 1, 1, N, 4, 4, 4, 4, 4},
         {1, 1, 1, 1, 2.5f, 4, 4, 4, N, 4, 4, 4, 4, 4}},
    };
    // In the near-invalid case along rows, N ends the run 5..7 after three values, which is not
    // above maxOutlierRun 3. The run starting at N becomes the right anchor, and the stretch it
    // fills comes out as 1. Along columns N ends nothing, so the single gap cell fills with 2.5.
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        Parameters p;
        p.maxOutlierRun = c.maxOutlierRun;
        p.maxGap = c.maxGap;
        p.slopeLimit = c.slopeLimit;
        const int copies = std::max(2, c.maxGap);
        {
            SCOPED_TRACE("along rows");
            Eigen::MatrixXf m = lineAsRows(c.line, copies);
            filter(m, p);
            expectMatrix(m, lineAsRows(c.alongRows, copies));
        }
        {
            SCOPED_TRACE("along columns");
            Eigen::MatrixXf m = lineAsColumns(c.line, copies);
            filter(m, p);
            expectMatrix(m, lineAsColumns(c.alongColumns, copies));
        }
    }
}

TEST(FilterHeightMap, SlopeUsesTheCoordinates) {
    // The same gap as "gentle gap" but 10 mm wide: slope 0.3 passes a limit of 0.5.
    Eigen::MatrixXf m = lineAsRows({1, 1, 1, 1, I, I, 4, 4, 4, 4, 4}, 3);
    std::vector<float> x = indices(m.cols());
    for (float& v : x) v *= 10.0f / 3.0f;
    // The arguments are window 32, k 1, no outliers, radius 0, maxOutlierRun 2, maxGap 3 and
    // slopeLimit 0.5. With unit coordinates this gap's slope of 1 would exceed 0.5 and take the
    // higher anchor.
    filterHeightMap(m, x, indices(m.rows()), 32, 1.0, noOutliers, 0, 2, 3, 0.5f, I);
    expectMatrix(m, lineAsRows({1, 1, 1, 1, 2, 3, 4, 4, 4, 4, 4}, 3));
}

struct OutlierCase {
    const char* what;
    int winSize;
    double dz;
    int removeRadius;
    std::set<int> removedRows;
};

TEST(FilterHeightMap, OutliersAgainstTheColumnAverage) {
    // Column 0 0 0 0 10 0 0 0. Window 2: deviations 5 at rows 4 and 5, mean 1.25, sigma 2.165,
    // threshold 3.415. Window 4: deviations 2.5, 7.5, 2.5, 2.5 at rows 3 to 6, mean 1.875,
    // sigma 2.421, threshold 4.296. Four equal columns keep the gap passes out of the way.
    const OutlierCase cases[] = {
        {"window 2 removes both rows it spreads to", 2, 1.0, 0, {4, 5}},
        {"window 1 acts as 2", 1, 1.0, 0, {4, 5}},
        {"window 4 removes the spike only", 4, 1.0, 0, {4}},
        {"window 3 acts as 4", 3, 1.0, 0, {4}},
        {"a radius takes neighbours along", 4, 1.0, 1, {3, 4, 5}},
        {"overlapping radii", 2, 1.0, 1, {3, 4, 5, 6}},
        {"radius clamped to columns / 2 - 1", 4, 1.0, 3, {3, 4, 5}},
        {"deviation below the tolerance stays", 2, 8.0, 0, {}},
    };
    // Windows 1 and 3 are raised to 2 and 4. A radius of 3 is clamped to min(4 / 2 - 1, 8 / 2 - 1)
    // = 1. A dz of 8 exceeds the spike's deviation of 5.
    for (const OutlierCase& c : cases) {
        SCOPED_TRACE(c.what);
        Eigen::MatrixXf m = Eigen::MatrixXf::Zero(8, 4);
        m.row(4).setConstant(10.0f);
        Parameters p;
        p.winSize = c.winSize;
        p.dz = c.dz;
        p.removeRadius = c.removeRadius;
        filter(m, p);
        for (int r = 0; r < 8; ++r) {
            const float expected = c.removedRows.count(r) ? I : (r == 4 ? 10.0f : 0.0f);
            for (int col = 0; col < 4; ++col) EXPECT_EQ(m(r, col), expected) << r << ", " << col;
        }
    }
}

// A flat column has every deviation at 0, so mean, sigma and threshold are 0 and, with dz 0, every
// row meets both tests: columns 0 and 1 vanish. Columns 2 and 3 deviate by 3.5 at rows 4 and 5
// under window 2, above a positive threshold, so only those rows go.
TEST(FilterHeightMap, FlatColumnWithToleranceZeroIsRemovedEntirely) {
    Eigen::MatrixXf m = Eigen::MatrixXf::Constant(8, 4, 3.0f);
    m.block(4, 2, 1, 2).setConstant(10.0f);
    Parameters p;
    p.winSize = 2;
    p.dz = 0.0;
    filter(m, p);
    Eigen::MatrixXf expected = Eigen::MatrixXf::Constant(8, 4, 3.0f);
    expected.leftCols(2).setConstant(I);
    expected.block(4, 2, 2, 2).setConstant(I);
    expectMatrix(m, expected);
}

// With one row or one column, the radius clamp of columns / 2 - 1 or rows / 2 - 1 falls below
// zero, so no cell is cleared even with dz 0.
TEST(FilterHeightMap, FewerThanTwoRowsOrColumnsRemoveNoOutlier) {
    Parameters p;
    p.winSize = 2;
    p.dz = 0.0;
    p.removeRadius = 3;
    for (const bool oneRow : {true, false}) {
        SCOPED_TRACE(oneRow ? "one row" : "one column");
        Eigen::VectorXf line = Eigen::VectorXf::Zero(8);
        line(4) = 10.0f;
        Eigen::MatrixXf m = oneRow ? Eigen::MatrixXf(line.transpose()) : Eigen::MatrixXf(line);
        const Eigen::MatrixXf original = m;
        filter(m, p);
        expectMatrix(m, original);
    }
}

// Clearing an all-invalid column leaves it invalid, and no gap has an anchor to fill from. The
// empty matrix must pass through without error.
TEST(FilterHeightMap, AllInvalidOrEmptyMatrixStaysAsItIs) {
    Parameters p;
    p.dz = 0.0;
    p.maxOutlierRun = 2;
    p.maxGap = 3;
    Eigen::MatrixXf m = Eigen::MatrixXf::Constant(5, 6, I);
    filter(m, p);
    expectMatrix(m, Eigen::MatrixXf::Constant(5, 6, I));
    Eigen::MatrixXf empty(0, 0);
    filter(empty, p);
    EXPECT_EQ(empty.size(), 0);
}

}  // namespace
