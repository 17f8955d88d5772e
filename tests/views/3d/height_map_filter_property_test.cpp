// The filter against a literal reference on random maps: the reference re-reads the rest of
// each run for every point of a short run, as the rules are written; the filter under test
// looks run ends up. The reference also keeps its intermediate maps, which tells where every
// output value may come from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "support/invalid_height.h"
#include "views/3d/height_map_filter.h"

namespace {

struct CaseParameters {
    int winSize;
    double k, dz;
    int removeRadius, maxOutlierRun, maxGap;
    float slopeLimit;
};

// Compares to within 1e-6 of I, so a value such as I + 0.0625 counts as valid here.
bool invalidAt(float v) { return std::fabs(v - I) < 1e-6f; }

// Element i of one row or one column of a matrix.
using Line = std::function<float&(int)>;

// Replaces each valid value by the mean of the valid values in a window of w entries, from i - w/2
// to i + w/2 - 1. Indices past either end are clamped to the end value, and invalid values stay as
// they are. An odd w is raised by one, and a w below 1 or above the line length leaves the line
// unchanged. The window always holds i itself, so count is never zero. For example, w = 2 on 0 10
// 0 gives 0, 5, 5.
void referenceAverage(std::vector<float>& values, int w) {
    if (w < 1) return;
    if (w % 2 == 1) ++w;
    const int n = static_cast<int>(values.size());
    if (n < w) return;
    // Reads from a copy so that earlier averages never feed later windows.
    const std::vector<float> original = values;
    for (int i = 0; i < n; ++i) {
        if (!(std::fabs(static_cast<double>(original[i]) - I) > 1e-6)) continue;
        float sum = 0;
        int count = 0;
        for (int j = i - w / 2; j <= i + w / 2 - 1; ++j) {
            const float v = original[std::clamp(j, 0, n - 1)];
            if (std::fabs(static_cast<double>(v) - I) > 1e-6) {
                sum += v;
                ++count;
            }
        }
        values[i] = sum / static_cast<float>(count);
    }
}

// For each column, flags the rows whose distance from the averaged column reaches both mean + k *
// sigma of all distances and dz. It then invalidates those rows and removeRadius rows on either
// side, clipped to the column. Distances come from the untouched copy, so clearing one row never
// changes another row's verdict. Invalid cells keep their value through the average and so have
// distance 0. When the average leaves the column unchanged, every distance and the threshold are
// 0, and dz = 0 clears the whole column.
void referenceOutliers(Eigen::MatrixXf& m, const CaseParameters& p) {
    const int rows = static_cast<int>(m.rows());
    for (int c = 0; c < m.cols(); ++c) {
        std::vector<float> raw(rows), smoothed;
        for (int r = 0; r < rows; ++r) raw[r] = m(r, c);
        smoothed = raw;
        referenceAverage(smoothed, p.winSize);
        std::vector<float> d(rows);
        double sum = 0;
        for (int r = 0; r < rows; ++r) sum += d[r] = std::fabs(raw[r] - smoothed[r]);
        const float mean = static_cast<float>(sum / rows);
        double squares = 0;
        for (int r = 0; r < rows; ++r) squares += (d[r] - double(mean)) * (d[r] - double(mean));
        // Population standard deviation: it divides by rows, not rows - 1.
        const float sigma = std::sqrt(static_cast<float>(squares / rows));
        const float threshold = static_cast<float>(mean + p.k * sigma);
        for (int r = 0; r < rows; ++r) {
            if (double(d[r]) >= threshold && double(d[r]) >= p.dz) {
                for (int q = std::max(r - p.removeRadius, 0);
                     q <= std::min(rows - 1, r + p.removeRadius); ++q)
                    m(q, c) = I;
            }
        }
    }
}

// One gap pass over a line of n values, written as the rules read.
void referenceGaps(const Line& h, int n, const std::vector<float>& coords, const CaseParameters& p,
                   bool alongRows) {
    int j = 0;
    while (j < n) {
        int R = 0, E = 0, L = 0;
        if (!invalidAt(h(j))) {
            ++j;
            continue;
        }
        // L is the last valid index before the gap, the left anchor.
        L = j - 1;
        if (j < p.maxOutlierRun + 1) {
            for (int q = 0; q < j; ++q) h(q) = I;
            L = -1;
        }
        // Looks for the first valid run after the gap that is longer than maxOutlierRun. Shorter
        // runs count as part of the gap, and each of their points searches the rest of its run
        // again. R is the run's start; t equals R when a long run is found and n when none
        // follows.
        int t = j + 1;
        for (; t < n; ++t) {
            if (invalidAt(h(t))) continue;
            R = t;
            // E is the index that ends the run: the next run-ending value, or n - 1 if none comes
            // first, so a run reaching the end counts one less than its length. When R is n - 1
            // this loop does not run and E keeps an older value, which leaves E - R at most 0.
            for (int u = t + 1; u <= n - 1; ++u) {
                const bool ends = alongRows ? std::fabs(h(u) - I) < 0.1f : invalidAt(h(u));
                if (ends || u == n - 1) {
                    E = u;
                    break;
                }
            }
            if (E - R > p.maxOutlierRun) break;
        }
        // Fills L+1..R-1 by index weights when the slope over the coordinates is below slopeLimit,
        // and with the higher anchor otherwise. With 1 1 1 1 I I 4 and unit coordinates, L = 3, R
        // = 6 and the slope is 1: a limit of 5 gives 2 and 3, while a limit of 0.5 gives 4 and 4.
        const auto fill = [&] {
            const float slope = (h(R) - h(L)) / (coords[R] - coords[L]);
            const float a = h(L), b = h(R);
            for (int q = L + 1; q < R; ++q) {
                h(q) = std::fabs(slope) < p.slopeLimit
                           ? (float(R - q) * a + float(q - L) * b) / float(R - L)
                           : std::max(a, b);
            }
        };
        // Along rows, a gap is cleared if it has no left anchor, has no long run after it, or is
        // wider than maxGap. The clearing covers any short runs inside the gap and reaches the end
        // of the line when t is n. Scanning then resumes at the end of the long run.
        if (alongRows) {
            if (L == -1 || t == n || R - L > p.maxGap) {
                for (int q = L + 1; q <= std::max(t, R) - 1; ++q) h(q) = I;
                j = std::max(t, E);
            } else {
                fill();
                j = E;
            }
        } else if (L < 0 || t >= n) {
            j = t + 1;
        } else {
            // With both anchors present, a gap wider than maxGap is cleared and a narrower one is
            // filled.
            if (R - L > p.maxGap) {
                for (int q = L + 1; q <= R - 1; ++q) h(q) = I;
            } else {
                fill();
            }
            j = E;
        }
    }
}

struct Stages {
    Eigen::MatrixXf afterOutliers, afterRows, afterColumns;
};

Stages reference(const Eigen::MatrixXf& input, const std::vector<float>& x,
                 const std::vector<float>& y, CaseParameters p) {
    // These clamps must match the filter's, since the outputs are compared exactly. removeRadius
    // tops out at columns / 2 - 1 and rows / 2 - 1, which is -1 for a single row or column, and a
    // radius of -1 clears nothing. maxGap tops out at the smaller dimension.
    const int rows = static_cast<int>(input.rows()), cols = static_cast<int>(input.cols());
    p.winSize = std::min(p.winSize, rows);
    p.k = std::max(p.k, 0.0);
    p.dz = std::max(p.dz, 0.0);
    p.removeRadius = std::min(std::max(p.removeRadius, 0), std::min(cols / 2 - 1, rows / 2 - 1));
    p.maxOutlierRun = std::max(p.maxOutlierRun, 0);
    p.maxGap = std::min(std::max(p.maxGap, 0), std::min(cols, rows));
    Stages s;
    s.afterOutliers = input;
    // Outliers are removed per column first. Then a gap pass runs along every row with x, and then
    // along every column with y, each reading the stage before it.
    referenceOutliers(s.afterOutliers, p);
    s.afterRows = s.afterOutliers;
    for (int r = 0; r < rows; ++r)
        referenceGaps([&](int c) -> float& { return s.afterRows(r, c); }, cols, x, p, true);
    s.afterColumns = s.afterRows;
    for (int c = 0; c < cols; ++c)
        referenceGaps([&](int r) -> float& { return s.afterColumns(r, c); }, rows, y, p, false);
    return s;
}

// True when value is what a gap pass may leave at index i of a line: the value there before,
// invalid, or one filled from two valid anchors around it at most maxGap apart.
bool mayComeFrom(float value, int i, const std::vector<float>& before, int maxGap) {
    if (value == before[i] || invalidAt(value)) return true;
    const int n = static_cast<int>(before.size());
    // The anchors must lie at most maxGap apart with i strictly between them, so a maxGap below 2
    // admits no fill. The value must equal either their maximum or their index-weighted mean
    // exactly.
    for (int L = std::max(0, i - maxGap); L < i; ++L) {
        for (int R = i + 1; R <= std::min(n - 1, L + maxGap); ++R) {
            if (invalidAt(before[L]) || invalidAt(before[R])) continue;
            const float a = before[L], b = before[R];
            if (value == std::max(a, b) ||
                value == (float(R - i) * a + float(i - L) * b) / float(R - L))
                return true;
        }
    }
    return false;
}

std::vector<float> rowOf(const Eigen::MatrixXf& m, int r) {
    std::vector<float> v(static_cast<std::size_t>(m.cols()));
    for (int c = 0; c < m.cols(); ++c) v[c] = m(r, c);
    return v;
}

std::vector<float> columnOf(const Eigen::MatrixXf& m, int c) {
    // Eigen matrices are column-major by default, so a column's entries are contiguous.
    return std::vector<float>(m.col(c).data(), m.col(c).data() + m.rows());
}

TEST(FilterHeightMapProperty, MatchesTheLiteralRulesOnRandomMaps) {
    // A fixed seed makes every trial reproducible.
    std::mt19937 random(40);
    const auto uniform = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
    int filled = 0, cleared = 0;
    for (int trial = 0; trial < 400; ++trial) {
        SCOPED_TRACE(trial);
        const int rows = uniform(2, 24), cols = uniform(2, 24);
        // Heights in quarters keep every window sum exact, so the running sums of the filter and
        // the plain sums of the reference agree to the bit.
        Eigen::MatrixXf input(rows, cols);
        const int base = uniform(-8, 8);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) input(r, c) = 0.25f * float(base * 4 + uniform(-6, 6));
        // Holes are invalid runs of 1 to 6 cells along a row or column, cut off at the edge,
        // numbering up to a third of the cells.
        const int holes = uniform(0, rows * cols / 3);
        for (int h = 0; h < holes; ++h) {
            const int r = uniform(0, rows - 1), c = uniform(0, cols - 1), length = uniform(1, 6);
            const bool alongRow = chance(0.5);
            for (int i = 0; i < length; ++i) {
                if (alongRow && c + i < cols) input(r, c + i) = I;
                if (!alongRow && r + i < rows) input(r + i, c) = I;
            }
        }
        // Now and then the map gets a near-invalid value, which ends runs along rows only, and a
        // spike of +20 for the outlier pass to find.
        if (chance(0.2)) input(uniform(0, rows - 1), uniform(0, cols - 1)) = I + 0.0625f;
        if (chance(0.2)) input(uniform(0, rows - 1), uniform(0, cols - 1)) += 20.0f;

        std::vector<float> x(cols), y(rows);
        float position = 0;
        // Coordinates rise in steps of 0.25 to 2 and stay in quarters, so slopes vary from gap to
        // gap.
        for (float& v : x) v = position += 0.25f * float(uniform(1, 8));
        position = 0;
        for (float& v : y) v = position += 0.25f * float(uniform(1, 8));
        // The parameters include values outside their ranges, such as a negative window, k or
        // radius and a window above the row count, so the clamps are exercised too. dz 1e9 turns
        // the outlier pass off.
        const double ks[] = {-1.0, 0.0, 0.5, 1.0, 2.0};
        const double dzs[] = {0.0, 0.5, 2.0, 1e9};
        const float slopes[] = {0.0f, 0.3f, 1.0f, 5.0f};
        const CaseParameters p{uniform(-2, 12),      ks[uniform(0, 4)], dzs[uniform(0, 3)],
                               uniform(-1, 3),       uniform(0, 6),     uniform(0, 12),
                               slopes[uniform(0, 3)]};

        Eigen::MatrixXf output = input;
        filterHeightMap(output, x, y, p.winSize, p.k, p.dz, p.removeRadius, p.maxOutlierRun,
                        p.maxGap, p.slopeLimit, I);
        const Stages s = reference(input, x, y, p);
        // The filter must equal the reference bit for bit, not just within a tolerance.
        ASSERT_TRUE(output.cwiseEqual(s.afterColumns).all()) << "filter\n"
                                                             << output << "\nreference\n"
                                                             << s.afterColumns << "\ninput\n"
                                                             << input;

        // The same clamp as in reference, used for the per-stage checks.
        const int maxGap = std::min(std::max(p.maxGap, 0), std::min(cols, rows));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const float in = input(r, c);
                // These stage checks do not rely on the reference's gap logic. The outlier pass
                // may only keep or invalidate a cell. Each gap pass may only keep, invalidate or
                // fill from anchors found in the stage before.
                ASSERT_TRUE(s.afterOutliers(r, c) == in || invalidAt(s.afterOutliers(r, c)));
                ASSERT_TRUE(mayComeFrom(s.afterRows(r, c), c, rowOf(s.afterOutliers, r), maxGap));
                ASSERT_TRUE(mayComeFrom(output(r, c), r, columnOf(s.afterRows, c), maxGap));
                // Counts the cells the whole filter filled or cleared, across all trials.
                if (invalidAt(in) && !invalidAt(output(r, c))) ++filled;
                if (!invalidAt(in) && invalidAt(output(r, c))) ++cleared;
            }
        }
    }
    // The maps exercise both filling and clearing.
    EXPECT_GT(filled, 100);
    EXPECT_GT(cleared, 100);
}

}  // namespace
