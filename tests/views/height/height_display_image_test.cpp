// The chart's picture of the height image: its size, band-wise updates that agree with one
// area-averaging of the whole image, pixel for pixel with the plain averaging, while leaving the
// other rows alone.
#include "views/height/height_display_image.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

cv::Mat randomImage(int rows, int cols) {
    cv::Mat image(rows, cols, CV_8UC1);
    cv::RNG random(rows + cols);
    random.fill(image, cv::RNG::UNIFORM, 0, 256);
    return image;
}

double largestDifference(const cv::Mat& a, const cv::Mat& b) {
    double largest = 0;
    cv::minMaxLoc(cv::abs(a - b), nullptr, &largest);
    return largest;
}

TEST(HeightDisplayImage, PictureIsTheImageCappedAtTheMaximumSide) {
    const struct {
        int rows, cols, pictureRows, pictureCols;
    } cases[] = {
        {10, 4096, 10, 2048},
        {30000, 4096, 2048, 2048},
        {2048, 2048, 2048, 2048},
        {3000, 1024, 2048, 1024},
    };
    for (const auto& c : cases) {
        HeightDisplayImage display;
        display.reset(c.rows, c.cols);
        EXPECT_EQ(display.picture().rows, c.pictureRows) << c.rows << " x " << c.cols;
        EXPECT_EQ(display.picture().cols, c.pictureCols) << c.rows << " x " << c.cols;
        EXPECT_EQ(cv::countNonZero(display.picture()), 0);
    }
}

TEST(HeightDisplayImage, BandsAddUpToOneAveragingOfTheWholeImage) {
    const struct {
        const char* name;
        int rows, cols;
        std::vector<int> bandEnds;
    } cases[] = {
        {"small image: a copy", 300, 1000, {2, 150, 300}},
        {"two rows a picture row", 4096, 3000, {1000, 2500, 4096}},
        {"bands of 400 rows, odd ratio", 30000, 4096, {400, 800, 1200, 20000, 29600, 30000}},
    };
    for (const auto& c : cases) {
        const cv::Mat image = randomImage(c.rows, c.cols);
        HeightDisplayImage display;
        display.reset(c.rows, c.cols);
        int first = 0;
        for (int end : c.bandEnds) {
            display.update(image, first, end);
            first = end;
        }
        cv::Mat whole;
        cv::resize(image, whole, display.picture().size(), 0, 0, cv::INTER_AREA);
        // Averages of the same pixels, rounded alike.
        EXPECT_LE(largestDifference(display.picture(), whole), 1.0) << c.name;
    }
}

// The picture as OpenCV's area averaging of the columns, in float, and the weighted image rows
// give it, written plainly for a whole image.
cv::Mat plainPicture(const cv::Mat& image, cv::Size size) {
    cv::Mat slab, narrow;
    image.convertTo(slab, CV_32F);
    cv::resize(slab, narrow, cv::Size(size.width, image.rows), 0, 0, cv::INTER_AREA);
    cv::Mat picture(size, CV_8UC1);
    const double scale = static_cast<double>(image.rows) / size.height;
    for (int d = 0; d < size.height; ++d) {
        const double top = d * scale;
        const double bottom = std::min((d + 1) * scale, static_cast<double>(image.rows));
        for (int c = 0; c < size.width; ++c) {
            double sum = 0.0;
            for (int r = static_cast<int>(top); r < bottom; ++r)
                sum += (std::min(r + 1.0, bottom) - std::max<double>(r, top)) *
                       narrow.at<float>(r, c);
            picture.at<std::uint8_t>(d, c) = cv::saturate_cast<std::uint8_t>(sum / (bottom - top));
        }
    }
    return picture;
}

TEST(HeightDisplayImage, EveryPixelAsThePlainAveragingGivesIt) {
    const struct {
        int rows, cols;
    } cases[] = {
        {9000, 4096},  // columns halved, several image rows a picture row
        {2500, 4096},  // fewer image rows than two a picture row
        {3000, 3000},  // columns narrowed by another ratio
        {500, 1000},   // a copy
    };
    for (const auto& c : cases) {
        const cv::Mat image = randomImage(c.rows, c.cols);
        HeightDisplayImage display;
        display.reset(c.rows, c.cols);
        for (int first = 0; first < c.rows; first += 700)
            display.update(image, first, std::min(c.rows, first + 700));
        const cv::Mat plain = plainPicture(image, display.picture().size());
        EXPECT_EQ(cv::countNonZero(display.picture() != plain), 0) << c.rows << " x " << c.cols;
    }
}

TEST(HeightDisplayImage, OnlyThePictureRowsOfTheNewRowsChange) {
    const cv::Mat image(30000, 4096, CV_8UC1, cv::Scalar(200));
    HeightDisplayImage display;
    display.reset(image.rows, image.cols);
    display.update(image, 15000, 15400);
    // Image rows 15000..15399 are picture rows 1024..1051 (2048 / 30000 of them).
    const cv::Mat& picture = display.picture();
    EXPECT_EQ(cv::countNonZero(picture.rowRange(0, 1024)), 0);
    EXPECT_EQ(cv::countNonZero(picture.rowRange(1024, 1051)), 27 * 2048);
    EXPECT_EQ(cv::countNonZero(picture.rowRange(1052, 2048)), 0);

    // An image of another size than the picture was made for is not read.
    display.update(cv::Mat(100, 4096, CV_8UC1, cv::Scalar(9)), 0, 100);
    EXPECT_EQ(cv::countNonZero(picture.rowRange(0, 1024)), 0);
}

}  // namespace
