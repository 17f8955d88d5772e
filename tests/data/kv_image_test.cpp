/*
 * Checks how KvImage builds its cv::Mat from raw bytes and which of its extra fields survive each
 * way of copying it. The helpers make counting bytes, flatten any Mat into a byte vector for
 * comparison, and build a 2x3 gray image whose extra fields all differ from their defaults. Each
 * test can then see which fields a copy, move, clone, copyTo or ROI view carries, and which fall
 * back to the defaults the tests expect: empty name, tag 1, userInt 0 and a zero userPoint.
 */
#include "corvane/kv_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace {

using kv::common::KvImage;

// Values start at 1, so no pixel is zero and a copied byte can't pass for untouched memory;
// uint8_t wraps after 255, which the largest call here (40) never reaches.
std::vector<std::uint8_t> countingBytes(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
    return bytes;
}

std::vector<std::uint8_t> pixelBytes(const cv::Mat& image) {
    // A non-continuous Mat, such as an ROI, has gaps between its rows, so it is cloned into one
    // block before its bytes are read in order. total()*elemSize() is then rows*cols*channels,
    // e.g. 2*3*3 = 18 for CV_8UC3.
    const cv::Mat continuous = image.isContinuous() ? image : image.clone();
    return {continuous.data, continuous.data + continuous.total() * continuous.elemSize()};
}

KvImage imageWithExtras() {
    const std::vector<std::uint8_t> bytes = countingBytes(6);
    // Two rows of three one-channel pixels holding 1..6; each extra set below differs from the
    // value a reset field would show.
    KvImage image(bytes.data(), 2, 3);
    image.name = "scan";
    image.tag = 5;
    image.userFloat1 = 1.5f;
    image.userFloat2 = -2.5f;
    image.userPoint = cv::Point(7, 8);
    image.userInt = 9;
    return image;
}

TEST(KvImageRawConstructors, TakeRowsTimesColsTimesChannelsBytes) {
    const std::vector<std::uint8_t> bytes = countingBytes(40);
    const struct {
        int channels;
        int type;  // -1: empty image
    } cases[] = {{1, CV_8UC1}, {2, CV_8UC2}, {3, CV_8UC3}, {4, CV_8UC4}, {0, -1}, {5, -1}};
    // Channels 1 to 4 map to CV_8UC1..CV_8UC4 and take the first 2*3*channels bytes, e.g. 24 for
    // four channels; a count of 0 or 5 yields an empty image rather than an error.
    for (const auto& c : cases) {
        const KvImage image(bytes.data(), 2, 3, c.channels);
        if (c.type < 0) {
            EXPECT_TRUE(image.image.empty()) << c.channels;
            continue;
        }
        EXPECT_EQ(image.image.type(), c.type);
        EXPECT_EQ(image.image.rows, 2);
        EXPECT_EQ(image.image.cols, 3);
        const std::vector<std::uint8_t> expected(bytes.begin(), bytes.begin() + 6 * c.channels);
        EXPECT_EQ(pixelBytes(image.image), expected) << c.channels;
        EXPECT_NE(image.image.data, bytes.data()) << "pixels must be copied";
        EXPECT_EQ(image.tag, 1);
        EXPECT_EQ(image.userInt, 0);
    }

    // Without a channel count the constructor reads one channel, the first 6 bytes.
    const KvImage gray(bytes.data(), 2, 3);
    EXPECT_EQ(gray.image.type(), CV_8UC1);
    EXPECT_EQ(pixelBytes(gray.image), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 6));
}

TEST(KvImageRawConstructors, ThreePlanesInterleaveIntoChannelsInOrder) {
    const std::uint8_t plane0[] = {10, 11};
    const std::uint8_t plane1[] = {20, 21};
    const std::uint8_t plane2[] = {30, 31};
    // Each plane supplies one channel, so pixel (0,c) becomes (plane0[c], plane1[c], plane2[c]).
    const KvImage image(plane0, plane1, plane2, 1, 2);
    ASSERT_EQ(image.image.type(), CV_8UC3);
    EXPECT_EQ(image.image.at<cv::Vec3b>(0, 0), cv::Vec3b(10, 20, 30));
    EXPECT_EQ(image.image.at<cv::Vec3b>(0, 1), cv::Vec3b(11, 21, 31));
}

TEST(KvImageCopies, CopySharesPixelsCloneDoesNot) {
    const KvImage source = imageWithExtras();

    KvImage copy(source);
    EXPECT_EQ(copy.name, "scan");
    EXPECT_EQ(copy.tag, 5);
    EXPECT_EQ(copy.userPoint, cv::Point(7, 8));
    EXPECT_EQ(copy.userInt, 9);
    // A write through the copy shows up in the source, so copy construction shares the Mat's pixel
    // data instead of duplicating it.
    copy.image.at<std::uint8_t>(1, 2) = 200;
    EXPECT_EQ(source.image.at<std::uint8_t>(1, 2), 200);

    KvImage assigned;
    assigned = source;
    EXPECT_EQ(assigned.image.data, source.image.data);
    EXPECT_EQ(assigned.name, "scan");

    // clone() duplicates the pixels and both user floats but resets name, tag, userPoint and
    // userInt.
    KvImage clone = source.clone();
    EXPECT_EQ(clone.name, "");
    EXPECT_EQ(clone.tag, 1);
    EXPECT_EQ(clone.userPoint, cv::Point(0, 0));
    EXPECT_EQ(clone.userInt, 0);
    EXPECT_EQ(clone.userFloat1, 1.5f);
    EXPECT_EQ(clone.userFloat2, -2.5f);
    EXPECT_EQ(pixelBytes(clone.image), pixelBytes(source.image));
    clone.image.at<std::uint8_t>(0, 0) = 99;
    EXPECT_NE(source.image.at<std::uint8_t>(0, 0), 99);
}

TEST(KvImageCopies, SelfAssignmentKeepsEverything) {
    KvImage image = imageWithExtras();
    const KvImage& same = image;
    // Assigning through a reference to the same object must leave every field and the pixels in
    // place.
    image = same;
    EXPECT_EQ(image.name, "scan");
    EXPECT_EQ(image.tag, 5);
    EXPECT_EQ(image.image.rows, 2);
}

TEST(KvImageCopies, MoveTakesNameAndPixelsAndCopiesTheRest) {
    KvImage source = imageWithExtras();
    const std::uint8_t* pixels = source.image.data;

    // The moved-to image keeps the very pixel buffer, seen by its unchanged address.
    KvImage moved(std::move(source));
    EXPECT_EQ(moved.name, "scan");
    EXPECT_EQ(moved.image.data, pixels);
    EXPECT_EQ(moved.tag, 5);
    EXPECT_EQ(moved.userPoint, cv::Point(7, 8));

    KvImage target;
    target = std::move(moved);
    EXPECT_EQ(target.name, "scan");
    EXPECT_EQ(target.image.data, pixels);
    EXPECT_EQ(target.userInt, 9);
}

TEST(KvImageCopyTo, CopiesPixelsAndUserFloatsOnly) {
    const KvImage source = imageWithExtras();
    KvImage target;
    target.name = "kept";
    target.tag = 3;
    // copyTo writes a separate pixel copy and the user floats into the target but leaves its name
    // and tag alone.
    source.copyTo(target);
    EXPECT_EQ(target.name, "kept");
    EXPECT_EQ(target.tag, 3);
    EXPECT_EQ(target.userFloat1, 1.5f);
    EXPECT_EQ(pixelBytes(target.image), pixelBytes(source.image));
    EXPECT_NE(target.image.data, source.image.data);
}

TEST(KvImageCopyTo, MaskedFormsCopyOnlyMarkedPixels) {
    const KvImage source = imageWithExtras();  // pixels 1..6
    // Only nonzero mask bytes copy: positions 0 and 5 take the source's 1 and 6, the other four
    // keep 50.
    std::uint8_t mask[] = {1, 0, 0, 0, 0, 255};
    const std::vector<std::uint8_t> original(6, 50);

    KvImage viaPointer(original.data(), 2, 3);
    source.copyTo(viaPointer, mask);
    EXPECT_EQ(pixelBytes(viaPointer.image), (std::vector<std::uint8_t>{1, 50, 50, 50, 50, 6}));

    KvImage viaMat(original.data(), 2, 3);
    source.copyTo(viaMat, cv::Mat(2, 3, CV_8UC1, mask));
    EXPECT_EQ(pixelBytes(viaMat.image), pixelBytes(viaPointer.image));

    KvImage unmasked(original.data(), 2, 3);
    // A null mask pointer copies every pixel, as the unmasked form does, and still carries the
    // user floats.
    source.copyTo(unmasked, static_cast<std::uint8_t*>(nullptr));
    EXPECT_EQ(pixelBytes(unmasked.image), pixelBytes(source.image));
    EXPECT_EQ(unmasked.userFloat2, -2.5f);
}

TEST(KvImageRoi, ViewSharesPixelsAndCarriesUserFloats) {
    const KvImage source = imageWithExtras();
    // Rect(1,0,2,2) covers columns 1 and 2 of both rows, so view pixel (r,c) is source pixel
    // (r,c+1).
    KvImage view(source, cv::Rect(1, 0, 2, 2));
    ASSERT_EQ(view.image.size(), cv::Size(2, 2));
    EXPECT_EQ(view.image.at<std::uint8_t>(1, 1), source.image.at<std::uint8_t>(1, 2));
    view.image.at<std::uint8_t>(0, 0) = 77;
    EXPECT_EQ(source.image.at<std::uint8_t>(0, 1), 77);
    EXPECT_EQ(view.name, "");
    EXPECT_EQ(view.tag, 1);
    EXPECT_EQ(view.userInt, 0);
    EXPECT_EQ(view.userFloat1, 1.5f);

    const KvImage empty;
    // A rectangle on an empty image yields an empty view instead of failing.
    EXPECT_TRUE(KvImage(empty, cv::Rect(0, 0, 5, 5)).image.empty());
}

}  // namespace
