// Heights to gray levels in both mappings, the mended bounds, whole rows converted alike at every
// point in every instruction set's variant, and conversion of rows that do not match the image's
// size.
#include "views/height/height_gray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(HeightToGray, BothMappingsAndTheirBounds) {
    const HeightGrayMapping automatic{false, 0.0, 0.0, -6.0, 6.0};
    const HeightGrayMapping fixed{true, -2.0, 2.0, -6.0, 6.0};
    const HeightGrayMapping empty{true, 1.0, 1.0, -6.0, 6.0};
    const HeightGrayMapping inverted{true, 2.0, -2.0, -6.0, 6.0};
    const struct {
        const char* name;
        HeightGrayMapping mapping;
        double mm;
        int gray;
    } cases[] = {
        // automatic: 0 mm is 138, +zMax 256 clamped, -zMax 20
        {"auto", automatic, 0.0, 138},
        {"auto", automatic, 1.5, 167},
        {"auto", automatic, 3.0, 197},
        {"auto", automatic, 6.0, 255},
        {"auto", automatic, -6.0, 20},
        {"auto", automatic, -9999.0, 20},
        {"auto", automatic, nan, 20},
        // fixed: low 20 (0 clamped), high 236, above zMax 255, at or below zMin 20
        {"fixed", fixed, -2.0, 20},
        {"fixed", fixed, 0.0, 118},
        {"fixed", fixed, 2.0, 236},
        {"fixed", fixed, 3.0, 255},
        {"fixed", fixed, -6.0, 20},
        {"fixed", fixed, 6.0001, 255},
        {"fixed", fixed, -9999.0, 20},
        {"fixed", fixed, nan, 20},
        // empty display range
        {"empty", empty, 1.0, 20},
        {"empty", empty, 0.5, 20},
        {"empty", empty, 1.5, 255},
        {"empty", empty, nan, 20},
        {"inverted", inverted, 2.0, 20},
        {"inverted", inverted, 2.5, 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(heightToGray(c.mm, c.mapping), c.gray) << c.name << " " << c.mm;
}

// The device's Z range decides before the display range: with the device range inside the
// display range, the device's ends are where the levels jump to 20 and 255.
TEST(HeightToGray, FixedMappingAtTheEdgesOfTheDeviceRange) {
    const HeightGrayMapping wide{true, -10.0, 10.0, -6.0, 6.0};     // (mm + 10) x 11.8
    const HeightGrayMapping topAtHigh{true, -2.0, 6.0, -6.0, 6.0};  // (mm + 2) x 29.5
    const HeightGrayMapping narrow{true, -2.0, 2.0, -6.0, 6.0};     // (mm + 2) x 59
    const HeightGrayMapping unit{true, 0.0, 1.0, -6.0, 6.0};        // mm x 236
    const struct {
        const char* name;
        HeightGrayMapping mapping;
        double mm;
        int gray;
    } cases[] = {
        {"wide, zMax", wide, 6.0, 188},
        {"wide, just below zMax", wide, 5.999, 188},
        {"wide, just above zMax", wide, 6.0001, 255},
        {"wide, between zMax and high", wide, 8.0, 255},
        {"wide, high", wide, 10.0, 255},
        {"wide, zMin", wide, -6.0, 20},
        {"wide, just above zMin", wide, -5.999, 47},
        {"wide, between low and zMin", wide, -8.0, 20},
        {"wide, 0 mm", wide, 0.0, 118},
        {"top at high, zMax", topAtHigh, 6.0, 236},
        {"top at high, above", topAtHigh, 6.0001, 255},
        {"narrow, between zMin and low", narrow, -3.0, 20},
        {"narrow, just above low", narrow, -1.9, 20},
        {"narrow, between high and zMax", narrow, 2.5, 255},
        // Truncated, not rounded.
        {"unit, 0.999", unit, 0.999, 235},
        {"unit, 0.5", unit, 0.5, 118},
        {"unit, 0.0999", unit, 0.0999, 23},
    };
    for (const auto& c : cases)
        EXPECT_EQ(heightToGray(c.mm, c.mapping), c.gray) << c.name << " " << c.mm;
}

// The mapping as it was first written, one value at a time with early returns.
std::uint8_t plainHeightToGray(double mm, const HeightGrayMapping& mapping) {
    if (std::isnan(mm)) return 20;
    double gray = 0.0;
    if (mapping.fixedRange) {
        if (mm <= mapping.zMin) return 20;
        if (mm > mapping.zMax) return 255;
        const double span = mapping.high - mapping.low;
        if (!(span > 0.0)) return mm <= mapping.low ? 20 : 255;
        gray = (mm - mapping.low) / span * 236.0;
    } else {
        gray = mm / mapping.zMax * 118.0 + 138.0;
    }
    if (!(gray >= 20.0)) gray = 20.0;
    return static_cast<std::uint8_t>(std::min(gray, 255.0));
}

// Runs one variant of the conversion loops for one test, and the widest again after it.
class ConvertHeightRowsVariant : public testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        if (GetParam() >= runnableGrayLoopVariants()) GTEST_SKIP() << "not runnable here";
        useGrayLoopVariant(GetParam());
    }
    void TearDown() override { useGrayLoopVariant(runnableGrayLoopVariants() - 1); }
};

std::string instructionSetName(const testing::TestParamInfo<int>& info) {
    const char* names[] = {"Default", "X86_64_V3", "X86_64_V4"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(InstructionSets, ConvertHeightRowsVariant, testing::Values(0, 1, 2),
                         instructionSetName);

// Whole rows are converted several values at a time: every point of rows of many lengths, each
// special height met at every position of a row, gets the plain mapping's level.
TEST_P(ConvertHeightRowsVariant, EveryPointGetsThePlainMappingsLevel) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const HeightGrayMapping mappings[] = {
        {false, 0.0, 0.0, -6.0, 6.0},   {false, 0.0, 0.0, -6.0, 0.0},  // automatic; zMax 0
        {false, 0.0, 0.0, -6.0, -3.0},  {true, -2.0, 2.0, -6.0, 6.0},  // negative zMax; fixed
        {true, -10.0, 10.0, -6.0, 6.0}, {true, 1.0, 1.0, -6.0, 6.0},   // device inside; empty
        {true, 2.0, -2.0, -6.0, 6.0},   {true, -2.0, 2.0, 6.0, -6.0},  // inverted; zMin > zMax
        {true, 0.0, nan, -6.0, 6.0},                                     // NaN range
    };
    const double special[] = {nan,  -inf, inf,   -9999.0, -6.0,  -5.9999, -2.0, -1.99,
                              0.0,  0.999, 1.0,  1.001,   2.0,   2.001,   5.9999, 6.0,
                              6.0001, 3.0, -3.0, 1e300,   -1e300};
    constexpr int specialCount = static_cast<int>(sizeof special / sizeof special[0]);
    std::vector<int> lengths(40);
    std::iota(lengths.begin(), lengths.end(), 1);
    lengths.push_back(4096);
    for (const HeightGrayMapping& mapping : mappings) {
        for (int length : lengths) {
            // One row per start in the list, so that each value visits every position.
            std::vector<std::vector<double>> heights(specialCount, std::vector<double>(length));
            for (int r = 0; r < specialCount; ++r)
                for (int p = 0; p < length; ++p)
                    heights[r][p] = p < specialCount ? special[(r + p) % specialCount]
                                                     : -8.0 + (p % 1601) * 0.01;
            cv::Mat image = cv::Mat::zeros(specialCount, length, CV_8UC1);
            convertHeightRows(heights, 0, specialCount, length, mapping, image);
            for (int r = 0; r < specialCount; ++r)
                for (int p = 0; p < length; ++p)
                    ASSERT_EQ(image.at<std::uint8_t>(r, p),
                              plainHeightToGray(heights[r][p], mapping))
                        << "height " << heights[r][p] << " at point " << p << " of " << length
                        << ", mapping fixed " << mapping.fixedRange << " " << mapping.low << ".."
                        << mapping.high << " device " << mapping.zMin << ".." << mapping.zMax;
        }
    }
}

// Heights where the level steps from one gray to the next, computed as k x zMax / 118 and
// low + k x span / 236, and the doubles beside them: a level computed with one rounding fewer (a
// fused multiply-add) lands on the other side of the step for some of them.
TEST_P(ConvertHeightRowsVariant, HeightsOnGrayLevelStepsGetThePlainMappingsLevel) {
    const HeightGrayMapping mappings[] = {
        {false, 0.0, 0.0, -6.0, 6.0},    {false, 0.0, 0.0, -7.3, 5.5},
        {false, 0.0, 0.0, -1.0, 0.37},   {true, -2.0, 2.0, -6.0, 6.0},
        {true, -1.3, 4.1, -6.0, 6.0},    {true, 0.25, 0.7, -6.0, 6.0},
    };
    for (const HeightGrayMapping& mapping : mappings) {
        std::vector<double> row;
        for (int k = -140; k <= 260; ++k) {
            const double step = mapping.fixedRange
                                    ? mapping.low + k * (mapping.high - mapping.low) / 236.0
                                    : (k - 138) * mapping.zMax / 118.0;
            double below = step;
            double above = step;
            row.push_back(step);
            for (int ulp = 0; ulp < 4; ++ulp) {
                below = std::nextafter(below, -std::numeric_limits<double>::infinity());
                above = std::nextafter(above, std::numeric_limits<double>::infinity());
                row.push_back(below);
                row.push_back(above);
            }
        }
        const int length = static_cast<int>(row.size());
        cv::Mat image = cv::Mat::zeros(1, length, CV_8UC1);
        convertHeightRows({row}, 0, 1, length, mapping, image);
        int unlike = 0;
        for (int p = 0; p < length; ++p) {
            if (image.at<std::uint8_t>(0, p) == plainHeightToGray(row[p], mapping)) continue;
            ++unlike;
            ADD_FAILURE() << "height " << std::hexfloat << row[p] << std::defaultfloat << " gives "
                          << int(image.at<std::uint8_t>(0, p)) << ", the plain mapping "
                          << int(plainHeightToGray(row[p], mapping)) << "; mapping fixed "
                          << mapping.fixedRange << " " << mapping.low << ".." << mapping.high
                          << " device " << mapping.zMin << ".." << mapping.zMax;
            if (unlike == 5) break;
        }
    }
}

TEST(ConvertHeightRows, StaysInsideRowsAndImage) {
    const HeightGrayMapping automatic{false, 0.0, 0.0, -6.0, 6.0};
    // Rows 2048 wide on a 4096-column image, one row shorter, fewer rows than asked for.
    std::vector<std::vector<double>> heights(4, std::vector<double>(2048, 0.0));
    heights[2].resize(10);
    cv::Mat image = cv::Mat::zeros(3, 4096, CV_8UC1);
    convertHeightRows(heights, 1, 6, 4096, automatic, image);

    EXPECT_EQ(image.at<std::uint8_t>(0, 0), 0);  // before the first row asked for
    EXPECT_EQ(image.at<std::uint8_t>(1, 0), 138);
    EXPECT_EQ(image.at<std::uint8_t>(1, 2047), 138);
    EXPECT_EQ(image.at<std::uint8_t>(1, 2048), 0);
    EXPECT_EQ(image.at<std::uint8_t>(2, 9), 138);
    EXPECT_EQ(image.at<std::uint8_t>(2, 10), 0);

    // A profile width narrower than the rows limits the columns too.
    cv::Mat narrow = cv::Mat::zeros(2, 8, CV_8UC1);
    convertHeightRows(heights, 0, 2, 4, automatic, narrow);
    EXPECT_EQ(narrow.at<std::uint8_t>(0, 3), 138);
    EXPECT_EQ(narrow.at<std::uint8_t>(0, 4), 0);
}

}  // namespace
