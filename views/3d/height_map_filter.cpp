#include "views/3d/height_map_filter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "views/3d/moving_average_ignoring_invalid.h"
#include "views/3d/parallel_blocks.h"

namespace {

// Rows gathered into contiguous lines at a time: 16 floats fill one cache line of a column.
constexpr int rowBlock = 16;
constexpr int columnBlock = 8;

bool isInvalid(float value, float invalid) { return std::fabs(value - invalid) < 1e-6f; }

struct GapRules {
    int maxOutlierRun;
    int maxGap;
    float slopeLimit;
    float invalid;
    // A value this close to the invalid one ends a valid run.
    float runEndTolerance;
    // Rows clear a gap that has no left anchor or no long run after it; columns leave it.
    bool clearOpenGaps;
};

// The gap rules along one contiguous line. For every index t below n - 1, runEnd[t] is the first
// index after t whose value ends a run, or n - 1 when none does: the end of the run through t.
// Changes are only ever made behind the scan position, so the ends found ahead stay true, and
// a run's end is looked up instead of re-read for every point of a short run.
class GapScanner {
  public:
    explicit GapScanner(const GapRules& rules) : rules_(rules) {}

    void scan(float* v, int n, const float* coords) {
        findRunEnds(v, n);
        int j = 0;
        while (j < n) {
            if (!isInvalid(v[j], rules_.invalid)) {
                ++j;
                continue;
            }
            int left = j - 1;
            if (j < rules_.maxOutlierRun + 1) {
                std::fill(v, v + j, rules_.invalid);
                left = -1;
            }
            // Look for the first long run after the gap, passing over short ones.
            int right = 0;
            int end = 0;
            int t = j + 1;
            for (; t < n; ++t) {
                if (isInvalid(v[t], rules_.invalid)) continue;
                right = t;
                // The last point examines no further value: its run end stays as it was.
                if (t < n - 1) end = runEnd_[t];
                if (end - right > rules_.maxOutlierRun) break;
            }
            if (rules_.clearOpenGaps) {
                if (left == -1 || t == n || right - left > rules_.maxGap) {
                    std::fill(v + left + 1, v + std::max(t, right), rules_.invalid);
                    j = std::max(t, end);
                } else {
                    bridge(v, coords, left, right);
                    j = end;
                }
            } else if (left < 0 || t >= n) {
                j = t + 1;
            } else {
                if (right - left > rules_.maxGap) {
                    std::fill(v + left + 1, v + right, rules_.invalid);
                } else {
                    bridge(v, coords, left, right);
                }
                j = end;
            }
        }
    }

  private:
    void findRunEnds(const float* v, int n) {
        runEnd_.resize(static_cast<std::size_t>(std::max(n, 1)));
        int next = n - 1;
        for (int t = n - 2; t >= 0; --t) {
            runEnd_[t] = next;
            if (std::fabs(v[t] - rules_.invalid) < rules_.runEndTolerance) next = t;
        }
    }

    // Fills the points between the anchors: by index when the slope between them is gentle,
    // else with the higher anchor.
    void bridge(float* v, const float* coords, int left, int right) const {
        const float low = v[left];
        const float high = v[right];
        const float slope = (high - low) / (coords[right] - coords[left]);
        if (std::fabs(slope) < rules_.slopeLimit) {
            const float span = static_cast<float>(right - left);
            for (int q = left + 1; q < right; ++q) {
                v[q] = (static_cast<float>(right - q) * low + static_cast<float>(q - left) * high) /
                       span;
            }
        } else {
            std::fill(v + left + 1, v + right, std::max(low, high));
        }
    }

    GapRules rules_;
    std::vector<int> runEnd_;
};

// Each column is tested against its own statistics and changes alone, so blocks of columns run
// side by side.
void removeOutliers(Eigen::MatrixXf& heights, int winSize, double k, double dz, int removeRadius,
                    float invalid, WorkProgress::Stage& stage) {
    const int rows = static_cast<int>(heights.rows());
    forEachBlock(heights.cols(), columnBlock, stage, [&](long long begin, long long end) {
        std::vector<float> raw(static_cast<std::size_t>(rows));
        std::vector<float> smoothed(raw.size());
        std::vector<float> deviation(raw.size());
        for (long long c = begin; c < end; ++c) {
            float* column = heights.col(c).data();
            std::copy(column, column + rows, raw.begin());
            smoothed = raw;
            movingAverageIgnoringInvalid(smoothed, winSize, invalid);

            double sum = 0.0;
            for (int r = 0; r < rows; ++r) {
                deviation[r] = std::fabs(raw[r] - smoothed[r]);
                sum += deviation[r];
            }
            const float mean = static_cast<float>(sum / rows);
            double squares = 0.0;
            for (float d : deviation) {
                const double off = static_cast<double>(d) - mean;
                squares += off * off;
            }
            const float sigma = std::sqrt(static_cast<float>(squares / rows));
            const float threshold = static_cast<float>(mean + k * sigma);

            // Bands of neighbouring outliers overlap: each row is cleared once.
            int clearedUpTo = -1;
            for (int r = 0; r < rows; ++r) {
                const double d = deviation[r];
                if (d >= threshold && d >= dz) {
                    const int last = std::min(rows - 1, r + removeRadius);
                    for (int q = std::max({r - removeRadius, 0, clearedUpTo + 1}); q <= last; ++q) {
                        column[q] = invalid;
                    }
                    clearedUpTo = std::max(clearedUpTo, last);
                }
            }
        }
    });
}

// Rows are gathered a block at a time into contiguous lines, scanned and written back: one
// cache line of each column serves the whole block. Rows change alone, so blocks run side by
// side.
void scanRows(Eigen::MatrixXf& heights, const std::vector<float>& xCoords, const GapRules& rules,
              WorkProgress::Stage& stage) {
    const int cols = static_cast<int>(heights.cols());
    forEachBlock(heights.rows(), rowBlock, stage, [&](long long begin, long long end) {
        GapScanner scanner(rules);
        std::vector<float> lines(static_cast<std::size_t>(rowBlock) * cols);
        for (long long r0 = begin; r0 < end; r0 += rowBlock) {
            const int count = static_cast<int>(std::min<long long>(rowBlock, end - r0));
            for (int c = 0; c < cols; ++c) {
                const float* column = heights.col(c).data() + r0;
                for (int i = 0; i < count; ++i)
                    lines[static_cast<std::size_t>(i) * cols + c] = column[i];
            }
            for (int i = 0; i < count; ++i) {
                scanner.scan(lines.data() + static_cast<std::size_t>(i) * cols, cols,
                             xCoords.data());
            }
            for (int c = 0; c < cols; ++c) {
                float* column = heights.col(c).data() + r0;
                for (int i = 0; i < count; ++i)
                    column[i] = lines[static_cast<std::size_t>(i) * cols + c];
            }
        }
    });
}

void scanColumns(Eigen::MatrixXf& heights, const std::vector<float>& yCoords, const GapRules& rules,
                 WorkProgress::Stage& stage) {
    const int rows = static_cast<int>(heights.rows());
    forEachBlock(heights.cols(), columnBlock, stage, [&](long long begin, long long end) {
        GapScanner scanner(rules);
        for (long long c = begin; c < end; ++c)
            scanner.scan(heights.col(c).data(), rows, yCoords.data());
    });
}

}  // namespace

void filterHeightMap(Eigen::MatrixXf& heights, const std::vector<float>& xCoords,
                     const std::vector<float>& yCoords, int winSize, double k, double dz,
                     int removeRadius, int maxOutlierRun, int maxGap, float slopeLimit,
                     float invalid, WorkProgress* progress, WorkProgress::Range range) {
    const int rows = static_cast<int>(heights.rows());
    const int cols = static_cast<int>(heights.cols());
    assert(static_cast<int>(xCoords.size()) >= cols && static_cast<int>(yCoords.size()) >= rows);
    if (rows == 0 || cols == 0) return;

    winSize = std::min(winSize, rows);
    k = k > 0.0 ? k : 0.0;  // not a number counts as 0
    dz = dz > 0.0 ? dz : 0.0;
    removeRadius = std::min(std::max(removeRadius, 0), std::min(cols / 2 - 1, rows / 2 - 1));
    maxOutlierRun = std::max(maxOutlierRun, 0);
    maxGap = std::min(std::max(maxGap, 0), std::min(cols, rows));

    WorkProgress unwatched;
    WorkProgress& watched = progress ? *progress : unwatched;
    WorkProgress::Stage outliers(watched, range.part(0, 500), cols);
    removeOutliers(heights, winSize, k, dz, removeRadius, invalid, outliers);
    WorkProgress::Stage alongRows(watched, range.part(500, 750), rows);
    scanRows(heights, xCoords, {maxOutlierRun, maxGap, slopeLimit, invalid, 0.1f, true}, alongRows);
    WorkProgress::Stage alongColumns(watched, range.part(750, 1000), cols);
    scanColumns(heights, yCoords, {maxOutlierRun, maxGap, slopeLimit, invalid, 1e-6f, false},
                alongColumns);
}
