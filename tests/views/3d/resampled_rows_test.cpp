/*
 * Compares ResampledRows, which resamples a height grid read through ImageRows by separate X and Y
 * factors, with OpenCV's bilinear cv::resize. It also checks that copying any block of rows gives
 * the matching rows of the whole result, and that invalid heights are averaged like any other.
 * ScaledHeightMap must shrink the grid and widen the pitches by its scale, or keep the source grid
 * when the scale is tiny or not positive.
 */
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <vector>

#include "views/3d/height_map_scaling.h"
#include "views/3d/resampled_rows.h"

namespace {

// Seeded from the size, so each size gets the same uniform heights in [-5, 5) on every run.
cv::Mat sampleMap(int rows, int cols) {
    cv::Mat heights(rows, cols, CV_32F);
    cv::RNG random(rows * 31 + cols);
    random.fill(heights, cv::RNG::UNIFORM, -5.0, 5.0);
    return heights;
}

cv::Mat resampled(const HeightRows& rows) {
    cv::Mat out(rows.rows(), rows.cols(), CV_32F);
    // copyRows writes count · cols floats from the given pointer; the guard skips it when the
    // result has no cells.
    if (!out.empty()) rows.copyRows(0, rows.rows(), out.ptr<float>(0));
    return out;
}

// OpenCV's bilinear resize is the reference: the display used to be made with it.
TEST(ResampledRows, AgreesWithOpenCvsBilinearResize) {
    struct Case {
        int rows, cols;
        double fx, fy;
    } cases[] = {
        {8, 6, 0.5, 0.5},   {9, 7, 0.5, 0.5},  {40, 60, 0.3, 0.7}, {33, 17, 0.01 * 37, 0.5},
        {12, 10, 1.0, 1.0}, {7, 40, 0.5, 1.0}, {5, 5, 1.7, 2.3},   {100, 3, 0.26, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rows << "x" << c.cols << " by " << c.fx << ", " << c.fy);
        const cv::Mat source = sampleMap(c.rows, c.cols);
        cv::Mat expected;
        // An empty cv::Size makes OpenCV derive the output size from the factors, and the ASSERT
        // below needs ResampledRows to derive the same size.
        cv::resize(source, expected, cv::Size(), c.fx, c.fy, cv::INTER_LINEAR);
        const ImageRows rows(source);
        const cv::Mat actual = resampled(ResampledRows(rows, c.fx, c.fy));
        ASSERT_EQ(actual.size(), expected.size());
        EXPECT_LT(cv::norm(actual, expected, cv::NORM_INF), 1e-5);
    }
}

TEST(ResampledRows, AnyBlockOfRowsComesOutAsInTheWhole) {
    const cv::Mat source = sampleMap(50, 30);
    const ImageRows rows(source);
    const ResampledRows half(rows, 0.43, 0.61);
    const cv::Mat whole = resampled(half);
    for (int first : {0, 3, 10, half.rows() - 2})
        for (int count : {1, 2, 7}) {
            // Blocks that would run past the last row are skipped; every other block must match
            // the whole exactly, with a norm of 0.
            if (first + count > half.rows()) continue;
            std::vector<float> block(static_cast<std::size_t>(count) * half.cols());
            half.copyRows(first, count, block.data());
            EXPECT_EQ(cv::norm(cv::Mat(count, half.cols(), CV_32F, block.data()),
                               whole.rowRange(first, first + count), cv::NORM_INF),
                      0.0)
                << first << " + " << count;
        }
}

TEST(ResampledRows, InvalidHeightsAreInterpolatedLikeOthers) {
    cv::Mat source = (cv::Mat_<float>(2, 2) << -9999.0f, 1.0f, 2.0f, 3.0f);
    const ImageRows rows(source);
    const cv::Mat half = resampled(ResampledRows(rows, 0.5, 0.5));
    ASSERT_EQ(half.size(), cv::Size(1, 1));
    // At 0.5 the single output cell sits at the centre of the 2 × 2 block and averages all four:
    // (-9999 + 1 + 2 + 3) / 4 = -2498.25.
    EXPECT_FLOAT_EQ(half.at<float>(0, 0), (-9999.0f + 1.0f + 2.0f + 3.0f) / 4.0f);
}

TEST(ScaledHeightMap, ScalesTheGridAndThePitchesOrKeepsTheMapBelowEpsilon) {
    const cv::Mat source = sampleMap(8, 6);
    const ImageRows rows(source);
    const HeightMapFrame frame{0.1f, 0.2f, -3.0f, 7.0f, -9999.0f};
    // Scale 0.5 halves 8 × 6 to 4 × 3 and doubles both pitches, 0.1 to 0.2 and 0.2 to 0.4; the
    // height range and the invalid marker pass through unchanged.
    const ScaledHeightMap half(rows, frame, 0.5f);
    EXPECT_EQ(half.grid().rows(), 4);
    EXPECT_EQ(half.grid().cols(), 3);
    EXPECT_FLOAT_EQ(half.frame().xPitch, 0.2f);
    EXPECT_FLOAT_EQ(half.frame().yPitch, 0.4f);
    EXPECT_EQ(half.frame().zmin, -3.0f);
    EXPECT_EQ(half.frame().zmax, 7.0f);
    EXPECT_EQ(half.frame().invalid, -9999.0f);
    for (float scale : {0.0f, 1e-8f, -0.5f}) {
        SCOPED_TRACE(scale);
        const ScaledHeightMap kept(rows, frame, scale);
        // Below the epsilon the map keeps the very same grid object, which is why the grids are
        // compared by address.
        EXPECT_EQ(&kept.grid(), &rows);
        EXPECT_EQ(kept.frame().xPitch, frame.xPitch);
        EXPECT_EQ(kept.frame().yPitch, frame.yPitch);
    }
    // 2 rows at 0.2 round to none.
    const cv::Mat flat = sampleMap(2, 100);
    const ImageRows flatRows(flat);
    EXPECT_TRUE(ScaledHeightMap(flatRows, frame, 0.2f).empty());
    EXPECT_FALSE(half.empty());
}

}  // namespace
