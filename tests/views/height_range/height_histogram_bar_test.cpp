#include "views/height_range/height_histogram_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int bins = HeightHistogramBar::barHeight;

// A bar laid out as the dialog's 120 x 231 widget lays it out at its first paint.
HeightHistogramBar laidOutBar(double lower, double upper) {
    HeightHistogramBar bar;
    bar.layOut(120, 231);
    bar.setLimits(lower, upper);
    return bar;
}

// Limits 0..210 make every bin one millimetre high: bin i holds the heights in
// (209 - i, 210 - i], so 209.5 - i lands in the middle of bin i.
double middleOfBin(int bin) { return 209.5 - bin; }

void fillBins(HeightHistogramBar& bar, int first, int last, int count) {
    for (int bin = first; bin <= last; ++bin) {
        for (int i = 0; i < count; ++i) bar.addValue(middleOfBin(bin));
    }
}

TEST(HeightHistogramBarTest, BinsFollowTheBarAxisAndTruncateTowardZero) {
    struct Case {
        const char* name;
        double lower, upper, value;
        int bin;  // -1: not counted
    };
    const Case cases[] = {
        {"upper limit is the top bin", 0, 12, 12.0, 0},
        {"middle of 0..12", 0, 12, 6.0, 105},
        {"just above the lower limit is the bottom bin", 0, 12, 0.001, 209},
        {"exactly the lower limit falls one past the bar", -6, 6, -6.0, -1},
        {"below the lower limit", -6, 6, -6.5, -1},
        // Less than one bin above the upper limit still truncates to 0.
        {"slightly above the upper limit", -6, 6, 6.03, 0},
        {"a whole bin above the upper limit", -6, 6, 6.06, -1},
        {"equal limits count nothing", 0, 0, 0.0, -1},
        {"equal limits, above them", 0, 0, 1.0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeightHistogramBar bar = laidOutBar(c.lower, c.upper);
        bar.addValue(c.value);
        std::vector<int> expected(bins, 0);
        if (c.bin >= 0) expected[static_cast<std::size_t>(c.bin)] = 1;
        EXPECT_EQ(bar.binCounts(), expected);
    }
}

TEST(HeightHistogramBarTest, MarkersMapRangesToRowsAndBack) {
    struct Case {
        const char* name;
        double lower, upper, min, max;
        int upperRow, lowerRow;
    };
    const Case cases[] = {
        // 4 / 12 of the bar below the top, 8 / 12 below the top.
        {"-6..6, range -2..2", -6, 6, -2, 2, 80, 150},
        {"the full range", -6, 6, -6, 6, 10, 220},
        {"0..12, range 0..6", 0, 12, 0, 6, 115, 220},
        // Not clamped: a range beyond the limits leaves the bar.
        {"beyond the limits", 0, 12, -6, 18, -95, 325},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeightHistogramBar bar = laidOutBar(c.lower, c.upper);
        ASSERT_TRUE(bar.setMarkers(c.min, c.max));
        EXPECT_EQ(bar.upperMarkerRow(), c.upperRow);
        EXPECT_EQ(bar.lowerMarkerRow(), c.lowerRow);
        EXPECT_DOUBLE_EQ(bar.heightAtRow(c.upperRow), c.max);
        EXPECT_DOUBLE_EQ(bar.heightAtRow(c.lowerRow), c.min);
    }
    // Row 81 of -6..6 stands 139 of 210 rows above the bottom: -6 + 139 / 210 * 12.
    EXPECT_NEAR(laidOutBar(-6, 6).heightAtRow(81), 1.942857, 1e-6);
    EXPECT_DOUBLE_EQ(laidOutBar(0, 12).heightAtRow(115), 6.0);
}

TEST(HeightHistogramBarTest, EqualLimitsLeaveTheMarkersWhereTheyAre) {
    HeightHistogramBar bar;  // both limits 0, as before the first setLimits
    EXPECT_FALSE(bar.hasRange());
    EXPECT_FALSE(bar.setMarkers(-2, 2));
    EXPECT_EQ(bar.upperMarkerRow(), 20);
    EXPECT_EQ(bar.lowerMarkerRow(), 80);
    bar.setLimits(3, 3);
    EXPECT_FALSE(bar.setMarkers(1, 5));
    EXPECT_EQ(bar.upperMarkerRow(), 20);
    EXPECT_EQ(bar.lowerMarkerRow(), 80);
}

TEST(HeightHistogramBarTest, NormalisingGivesTheFullestBinFiftyPixelsAndThinBinsOne) {
    HeightHistogramBar bar = laidOutBar(0, bins);
    fillBins(bar, 3, 3, 200);  // the fullest
    fillBins(bar, 4, 4, 100);  // half: 25 pixels
    fillBins(bar, 5, 5, 1);    // 1 / 200 * 50 = 0.25, rounded up by 0.99
    fillBins(bar, 6, 6, 199);  // 49.75 + 0.99 = 50.74
    bar.normalizeHistogram();
    std::vector<int> expected(bins, 0);
    expected[3] = 50;
    expected[4] = 25;
    expected[5] = 1;
    expected[6] = 50;
    EXPECT_EQ(bar.barLengths(), expected);

    HeightHistogramBar empty = laidOutBar(0, bins);
    empty.normalizeHistogram();
    EXPECT_EQ(empty.barLengths(), std::vector<int>(bins, 0));
}

TEST(HeightHistogramBarTest, AutomaticPlacementFramesThePeakOfTheChosenSide) {
    struct Case {
        const char* name;
        bool upFirst;
        int upperRow, lowerRow;
    };
    // Two peaks, bins 40..49 and 150..159, each with a hump beside it, at 10..14 and at
    // 190..194, whose bars reach exactly 15 pixels (30 of 100 counts): too small to be a peak.
    // Each peak is framed by the empty bin just outside it, shown on row bin + 10.
    const Case cases[] = {
        {"上方优先 frames the upper peak", true, 39 + 10, 50 + 10},
        {"下方优先 frames the lower peak", false, 149 + 10, 160 + 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeightHistogramBar bar = laidOutBar(0, bins);
        fillBins(bar, 10, 14, 30);
        fillBins(bar, 40, 49, 100);
        fillBins(bar, 150, 159, 100);
        fillBins(bar, 190, 194, 30);
        bar.normalizeHistogram();
        ASSERT_EQ(bar.barLengths()[10], 15);
        ASSERT_EQ(bar.barLengths()[190], 15);
        ASSERT_TRUE(bar.autoAdjust(c.upFirst));
        EXPECT_EQ(bar.upFirst(), c.upFirst);
        EXPECT_EQ(bar.upperMarkerRow(), c.upperRow);
        EXPECT_EQ(bar.lowerMarkerRow(), c.lowerRow);
    }
}

TEST(HeightHistogramBarTest, AutomaticPlacementAtTheEdgesOfTheBar) {
    struct Case {
        const char* name;
        int first, last;  // the peak's bins; none when first > last
        bool upFirst;
        int upperRow, lowerRow;
    };
    const Case cases[] = {
        // No three empty bins fit below bin 205: the lower marker takes the last bin.
        {"peak near the bottom", 205, 205, true, 204 + 10, 209 + 10},
        // The search takes as many steps as there are bins below the peak (2 below 207), so
        // upward it never leaves the peak: the upper marker goes to the top.
        {"wide peak at the bottom, from below", 200, 207, false, 0 + 10, 209 + 10},
        {"wide peak at the bottom, from above", 200, 207, true, 199 + 10, 209 + 10},
        // An empty histogram: no peak, so bin 0, no upper edge, and bins 1..3 are empty.
        {"nothing counted", 1, 0, true, 10, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeightHistogramBar bar = laidOutBar(0, bins);
        fillBins(bar, c.first, c.last, 100);
        bar.normalizeHistogram();
        ASSERT_TRUE(bar.autoAdjust(c.upFirst));
        EXPECT_EQ(bar.upperMarkerRow(), c.upperRow);
        EXPECT_EQ(bar.lowerMarkerRow(), c.lowerRow);
    }

    HeightHistogramBar neverNormalised = laidOutBar(0, bins);
    fillBins(neverNormalised, 40, 49, 100);
    EXPECT_FALSE(neverNormalised.autoAdjust(false));
    EXPECT_TRUE(neverNormalised.upFirst());
    EXPECT_EQ(neverNormalised.upperMarkerRow(), 20);
    EXPECT_EQ(neverNormalised.lowerMarkerRow(), 80);
}

TEST(HeightHistogramBarTest, CountsEveryStoredRowUpToTheProfileWidth) {
    // Row r holds r + 1 heights in bin 10 + r, then an invalid height and a height that lies
    // beyond the given width.
    std::vector<std::vector<double>> rows(5);
    for (int r = 0; r < 3; ++r) {
        rows[static_cast<std::size_t>(r)].assign(static_cast<std::size_t>(r + 1),
                                                 middleOfBin(10 + r));
        rows[static_cast<std::size_t>(r)].push_back(-9999.0);
    }
    rows[0].push_back(middleOfBin(100));  // index 2 of row 0: beyond a width of 2
    rows[3].assign(4, middleOfBin(50));   // row 3 is not stored

    HeightHistogramBar bar = laidOutBar(0, bins);
    bar.addValue(middleOfBin(60));  // cleared first
    bar.countHeights(rows, 3, 2, -6.0);

    std::vector<int> expected(bins, 0);
    expected[10] = 1;  // row 0: its one height (its invalid one is below the floor)
    expected[11] = 2;  // row 1: two heights, the width
    expected[12] = 2;  // row 2, the last stored row: cut at the width too
    EXPECT_EQ(bar.binCounts(), expected);
}

TEST(HeightHistogramBarTest, CountingABatchBinsAsAddingOneHeightAtATime) {
    // Heights on and beside every bin edge, where rounding decides the bin, and the ends.
    const double limits[][2] = {{-6, 6}, {0, 12}, {-5.5, 8.25}, {-0.3, 0.7}};
    for (const auto& limit : limits) {
        SCOPED_TRACE(limit[0]);
        const double lower = limit[0];
        const double upper = limit[1];
        std::vector<double> heights;
        for (int edge = -2; edge <= bins + 2; ++edge) {
            const double onEdge = lower + (upper - lower) * edge / bins;
            heights.insert(heights.end(),
                           {std::nextafter(onEdge, -1e9), onEdge, std::nextafter(onEdge, 1e9)});
        }
        heights.insert(heights.end(), {-9999.0, std::nan(""), 1e300, -1e300});

        HeightHistogramBar oneByOne = laidOutBar(lower, upper);
        for (const double height : heights) oneByOne.addValue(height);
        HeightHistogramBar batch = laidOutBar(lower, upper);
        batch.countHeights({heights}, 1, static_cast<int>(heights.size()), lower);
        EXPECT_EQ(batch.binCounts(), oneByOne.binCounts());
    }
}

// Heights where counting can go wrong: on the bin edges of lower..upper and the doubles beside
// them, beyond both ends, on the floor and just below it, NaN, both infinities, the invalid
// height, the largest doubles, minus zero and the smallest subnormal.
std::vector<double> awkwardHeights(double lower, double upper, double floor) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    std::vector<double> heights;
    for (int edge = -2; edge <= bins + 2; ++edge) {
        const double onEdge = lower + (upper - lower) * edge / bins;
        heights.insert(heights.end(), {std::nextafter(onEdge, -infinity), onEdge,
                                       std::nextafter(onEdge, infinity)});
    }
    heights.insert(heights.end(),
                   {std::nextafter(floor, -infinity), floor, -9999.0, std::nan(""), infinity,
                    -infinity, std::numeric_limits<double>::max(),
                    std::numeric_limits<double>::lowest(), -0.0,
                    std::numeric_limits<double>::denorm_min()});
    return heights;
}

// The plain count: one height at a time, the rows' first `width` heights, none below the floor.
std::vector<int> countedOneByOne(const std::vector<std::vector<double>>& rows, int width,
                                 double lower, double upper, double floor) {
    HeightHistogramBar bar = laidOutBar(lower, upper);
    bar.clearHistogram();
    for (const std::vector<double>& row : rows) {
        for (std::size_t p = 0; p < row.size() && static_cast<int>(p) < width; ++p) {
            if (row[p] >= floor) bar.addValue(row[p]);
        }
    }
    return bar.binCounts();
}

TEST(HeightHistogramBarTest, EveryCountingVariantCountsAwkwardRowsAsThePlainCount) {
    struct Case {
        const char* name;
        double lower, upper, floor;
    };
    const Case cases[] = {
        {"the device's range, its minimum the floor", -6, 6, -6},
        {"a floor above the lower limit", -5.5, 8.25, -2.0},
        {"a floor below the lower limit", -0.3, 0.7, -9999.0},
        {"equal limits", 2, 2, 2},
        {"inverted limits", 6, -6, -6},
    };
    // 300 points: two whole vectorised blocks and a part of one; rows of every length from
    // none to past the width, enough of them for several parts over the cores, each starting
    // elsewhere in the heights so that every height meets every lane.
    constexpr int rowCount = 200;
    const int widths[] = {300, 0, -5};
    const int variants = HeightHistogramBar::runnableCountingVariants();
    ASSERT_GE(variants, 1);
    for (const Case& c : cases) {
        const std::vector<double> heights = awkwardHeights(c.lower, c.upper, c.floor);
        std::vector<std::vector<double>> rows(rowCount);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            rows[r].resize(r * 37 % 341);
            for (std::size_t p = 0; p < rows[r].size(); ++p)
                rows[r][p] = heights[(r * 7 + p) % heights.size()];
        }
        for (const int width : widths) {
            const std::vector<int> expected =
                countedOneByOne(rows, width, c.lower, c.upper, c.floor);
            for (int variant = 0; variant < variants; ++variant) {
                SCOPED_TRACE(testing::Message() << c.name << ", width " << width << ", variant "
                                                << variant << " of " << variants);
                HeightHistogramBar::useCountingVariant(variant);
                HeightHistogramBar whole = laidOutBar(c.lower, c.upper);
                whole.countHeights(rows, rowCount, width, c.floor);
                EXPECT_EQ(whole.binCounts(), expected);
                // In two calls, as the dialog adds a chunk of rows at a time.
                HeightHistogramBar inParts = laidOutBar(c.lower, c.upper);
                inParts.clearHistogram();
                inParts.addHeights(rows, 0, 23, width, c.floor);
                inParts.addHeights(rows, 23, rowCount, width, c.floor);
                EXPECT_EQ(inParts.binCounts(), expected);
            }
        }
    }
    HeightHistogramBar::useCountingVariant(variants - 1);
}

}  // namespace
