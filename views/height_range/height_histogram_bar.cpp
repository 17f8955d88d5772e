// Before Qt's headers, whose emit macro would rename a member of TBB's.
#include <tbb/blocked_range.h>
#include <tbb/parallel_reduce.h>

#include "views/height_range/height_histogram_bar.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "views/height_range/instruction_set_variants.h"

namespace {

// Bars longer than this (30 % of the histogram width) make a peak.
constexpr double peakLength = 0.3 * HeightHistogramBar::histogramWidth;
// Bars up to this length (5 %) count as empty when the automatic placement looks for an edge.
constexpr double emptyLength = 0.05 * HeightHistogramBar::histogramWidth;
constexpr int grabDistance = 3;
constexpr int cursorDistance = 2;

// Truncates a computed row toward zero. A range far beyond the limits may put a marker
// anywhere; rows are held within a million pixels of the bar so that the conversion never
// overflows (NaN lands on the far top).
int truncatedRow(double row) {
    constexpr double farOff = 1e6;
    if (!(row > -farOff)) return static_cast<int>(-farOff);
    return static_cast<int>(std::min(row, farOff));
}

// The bin of a height on a bar from lower to upper, or notCounted for a height below the
// floor or outside the bar. The bin is the value truncated toward zero, so anything above -1
// still lands in bin 0: a height less than one bin above the upper limit counts at the top.
// NaN (equal limits) counts nowhere. No branch: a full batch runs this 120 million times.
inline int binOf(double height, double lower, double upper, double floor) {
    const double bin = (1.0 - (height - lower) / (upper - lower)) * HeightHistogramBar::barHeight;
    const bool counted = (height >= floor) & (height >= lower) & (bin > -1.0) &
                         (bin < HeightHistogramBar::barHeight);
    return static_cast<int>(counted ? bin : HeightHistogramBar::notCounted);
}

// Rows per part of a count over the cores: 16 rows of a profile hold 65,536 heights.
constexpr int rowsPerPart = 16;
// Heights whose bins one vectorised loop works out before they are tallied: few enough that
// the processor works out the next block's while it still tallies this one.
constexpr int heightsPerBlock = 128;
// Neighbouring points mostly share a bin: interleaved tallies keep each increment from waiting
// for the one before.
constexpr int tallyLanes = 16;

// Counts per bin, with a spare bin past the bar for the heights not counted.
using BinTally = std::array<int, HeightHistogramBar::notCounted + 1>;
using LaneTallies = std::array<BinTally, tallyLanes>;

struct BinLimits {
    double lower = 0.0;
    double upper = 0.0;
    double floor = 0.0;
};

// Tallies `count` heights a block at a time: their bins in a loop that vectorises, each lane
// doing what binOf does for one value alone, then the increments.
[[gnu::always_inline]] inline void tallyLoops(const double* heights, int count,
                                              const BinLimits& limits, LaneTallies& tallies) {
    alignas(64) int bins[heightsPerBlock];
    for (int start = 0; start < count; start += heightsPerBlock) {
        const double* block = heights + start;
        const int blockSize = std::min(heightsPerBlock, count - start);
#pragma omp simd
        for (int i = 0; i < blockSize; ++i)
            bins[i] = binOf(block[i], limits.lower, limits.upper, limits.floor);
        int i = 0;
        for (; i + tallyLanes <= blockSize; i += tallyLanes) {
#pragma GCC unroll 16
            for (int lane = 0; lane < tallyLanes; ++lane) ++tallies[lane][bins[i + lane]];
        }
        for (; i < blockSize; ++i) ++tallies[0][bins[i]];
    }
}

// The loops compiled for each instruction set; the file is built without fused multiply-adds.
InstructionSetVariants<tallyLoops>& tallyLoopsVariants() {
    static InstructionSetVariants<tallyLoops> variants;
    return variants;
}

BinTally added(BinTally sum, const BinTally& more) {
    for (std::size_t bin = 0; bin < sum.size(); ++bin) sum[bin] += more[bin];
    return sum;
}

}  // namespace

int HeightHistogramBar::runnableCountingVariants() { return tallyLoopsVariants().count(); }

void HeightHistogramBar::useCountingVariant(int variant) { tallyLoopsVariants().use(variant); }

void HeightHistogramBar::layOut(int widgetWidth, int widgetHeight) {
    frameWidth_ = widgetWidth - 2;
    frameHeight_ = widgetHeight - 2;
    gradientTopLeft_ = QPoint(gradientLeft, topOffset);
    gradientBottomRight_ = QPoint(gradientLeft + gradientWidth, topOffset + barHeight);
    histogramTopLeft_ = QPoint(gradientBottomRight_.x() + histogramGap, topOffset);
    histogramBottomRight_ = QPoint(histogramTopLeft_.x() + histogramWidth, topOffset + barHeight);
    if (binCounts_.size() != static_cast<std::size_t>(barHeight)) binCounts_.resize(barHeight, 0);
}

void HeightHistogramBar::setLimits(double lower, double upper) {
    lowerLimit_ = lower;
    upperLimit_ = upper;
}

void HeightHistogramBar::clearHistogram() {
    if (binCounts_.empty()) binCounts_.resize(barHeight);
    std::fill(binCounts_.begin(), binCounts_.end(), 0);
}

void HeightHistogramBar::addValue(double height) {
    const auto bin = static_cast<std::size_t>(binOf(height, lowerLimit_, upperLimit_, lowerLimit_));
    if (bin < binCounts_.size()) ++binCounts_[bin];
}

void HeightHistogramBar::countHeights(const std::vector<std::vector<double>>& rows, int rowCount,
                                      int width, double floor) {
    binCounts_.assign(barHeight, 0);
    addHeights(rows, 0, rowCount, width, floor);
}

void HeightHistogramBar::addHeights(const std::vector<std::vector<double>>& rows, int first,
                                    int end, int width, double floor) {
    if (binCounts_.empty()) binCounts_.resize(barHeight);
    const int rowBegin = std::max(first, 0);
    const int rowEnd = std::min(end, static_cast<int>(rows.size()));
    if (rowBegin >= rowEnd) return;
    const BinLimits limits{lowerLimit_, upperLimit_, floor};
    const auto widthLimit = static_cast<std::size_t>(std::max(width, 0));
    const auto loops = tallyLoopsVariants().chosen();
    const BinTally counted = tbb::parallel_reduce(
        tbb::blocked_range<int>(rowBegin, rowEnd, rowsPerPart), BinTally{},
        [&](const tbb::blocked_range<int>& part, BinTally sum) {
            LaneTallies tallies{};
            for (int row = part.begin(); row != part.end(); ++row) {
                const std::vector<double>& heights = rows[static_cast<std::size_t>(row)];
                const auto count = static_cast<int>(std::min(heights.size(), widthLimit));
                loops(heights.data(), count, limits, tallies);
            }
            for (const BinTally& lane : tallies) sum = added(sum, lane);
            return sum;
        },
        [](const BinTally& sum, const BinTally& more) { return added(sum, more); });
    for (std::size_t bin = 0; bin < binCounts_.size(); ++bin) binCounts_[bin] += counted[bin];
}

void HeightHistogramBar::normalizeHistogram() {
    const int fullest =
        binCounts_.empty() ? 0 : *std::max_element(binCounts_.begin(), binCounts_.end());
    barLengths_.assign(binCounts_.size(), 0);
    if (fullest == 0) return;
    for (std::size_t i = 0; i < binCounts_.size(); ++i) {
        // A bin reaches one pixel as soon as it would make a hundredth of one.
        barLengths_[i] =
            static_cast<int>(static_cast<double>(binCounts_[i]) / fullest * histogramWidth + 0.99);
    }
}

bool HeightHistogramBar::setMarkers(double min, double max) {
    if (!hasRange()) return false;
    const double span = upperLimit_ - lowerLimit_;
    lowerMarkerRow_ = truncatedRow((1.0 - (min - lowerLimit_) / span) * barHeight + topOffset);
    upperMarkerRow_ = truncatedRow((upperLimit_ - max) / span * barHeight + topOffset);
    return true;
}

double HeightHistogramBar::heightAtRow(int row) const {
    return lowerLimit_ + static_cast<double>(barHeight + topOffset - row) / barHeight *
                             (upperLimit_ - lowerLimit_);
}

bool HeightHistogramBar::autoAdjust(bool upFirst) {
    if (barLengths_.empty()) return false;
    upFirst_ = upFirst;
    const int n = static_cast<int>(barLengths_.size());
    const auto length = [this](int bin) { return barLengths_[static_cast<std::size_t>(bin)]; };

    int peak = 0;
    for (int step = 0; step < n; ++step) {
        const int bin = upFirst ? step : n - 1 - step;
        if (length(bin) > peakLength) {
            peak = bin;
            break;
        }
    }

    // Spread from the peak until three empty bins in a row mark each edge; the search runs as
    // many steps as there are bins below the peak, upward and downward alike.
    int upperEdge = -1;
    int lowerEdge = -1;
    for (int step = 0; step <= n - 2 - peak; ++step) {
        const int above = peak - step;
        const int below = peak + 1 + step;
        if (upperEdge < 0 && above > 4 && length(above) <= emptyLength &&
            length(above - 1) <= emptyLength && length(above - 2) <= emptyLength)
            upperEdge = above;
        if (lowerEdge < 0 && below < n - 4 && length(below) <= emptyLength &&
            length(below + 1) <= emptyLength && length(below + 2) <= emptyLength)
            lowerEdge = below;
    }
    upperMarkerRow_ = (upperEdge < 0 ? 0 : upperEdge) + topOffset;
    lowerMarkerRow_ = (lowerEdge < 0 ? n - 1 : lowerEdge) + topOffset;
    return true;
}

bool HeightHistogramBar::insideHistogramColumns(QPoint position) const {
    return histogramTopLeft_.x() <= position.x() && position.x() <= histogramBottomRight_.x();
}

bool HeightHistogramBar::nearMarker(QPoint position) const {
    return std::abs(position.y() - upperMarkerRow_) <= cursorDistance ||
           std::abs(position.y() - lowerMarkerRow_) <= cursorDistance;
}

void HeightHistogramBar::press(QPoint position) {
    if (!insideHistogramColumns(position)) return;
    // The upper marker wins where both are within reach.
    if (std::abs(position.y() - upperMarkerRow_) <= grabDistance)
        drag_ = Drag::upper;
    else if (std::abs(position.y() - lowerMarkerRow_) <= grabDistance)
        drag_ = Drag::lower;
    else
        drag_ = Drag::none;
}

bool HeightHistogramBar::move(QPoint position) {
    if (!insideHistogramColumns(position)) return false;
    const int y = position.y();
    // A marker stays on the bar and never passes the other one.
    if (drag_ == Drag::upper && histogramTopLeft_.y() <= y && y < lowerMarkerRow_) {
        upperMarkerRow_ = y;
        return true;
    }
    if (drag_ == Drag::lower && y <= histogramBottomRight_.y() && y > upperMarkerRow_) {
        lowerMarkerRow_ = y;
        return true;
    }
    return false;
}
