/*
 * Tests for kvCloud, the grid holder of float heights z, 8-bit intensity a and three-channel
 * colour rgb, together with pitches, z bounds and an invalid value. They cover how each
 * constructor treats raw buffers, which it copies, and cv::Mat arguments, which z and a share.
 * They also cover copy and move, region views, and copyTo, which deep-copies the grids and, given
 * a mask, merges them into an existing target. The smallCloud fixture sets every metadata field so
 * each test can see which ones an operation carries over.
 */
#include "corvane/kv_cloud.h"
#include "support/same_grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using kv::common::kvCloud;

// A 2 x 3 cloud with distinct heights 1..6, intensities 11..16 and colours.
kvCloud smallCloud() {
    // The values run in row-major order, so cell (1, 2) holds z 6, a 16 and rgb (16, 17, 18).
    const float z[] = {1, 2, 3, 4, 5, 6};
    const std::uint8_t a[] = {11, 12, 13, 14, 15, 16};
    const std::uint8_t rgb[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    // This constructor takes rows before cols: 2 rows of 3.
    kvCloud cloud(z, rgb, a, 0.1f, 0.2f, -1.0f, 9.0f, 2, 3, -9999.0f);
    cloud.name = "small";
    // The metadata is set after construction so the tests can tell which operations carry name,
    // x0, y0 and userInt.
    cloud.x0 = 4.0f;
    cloud.y0 = 5.0f;
    cloud.userInt = 6;
    return cloud;
}

TEST(KvCloudConstruction, DefaultIsEmptyWithTheUsualInvalidValue) {
    const kvCloud cloud;
    EXPECT_EQ(cloud.name, "");
    EXPECT_TRUE(cloud.z.empty());
    EXPECT_TRUE(cloud.a.empty());
    EXPECT_TRUE(cloud.rgb.empty());
    EXPECT_EQ(cloud.invalid, -9999.0f);
    for (float scalar : {cloud.xpitch, cloud.ypitch, cloud.zmin, cloud.zmax, cloud.x0, cloud.y0})
        EXPECT_EQ(scalar, 0.0f);
    EXPECT_EQ(cloud.userInt, 0);
}

TEST(KvCloudConstruction, RawBuffersAreCopiedAndScalarsStored) {
    std::vector<float> z = {1, 2, 3, 4, 5, 6};
    std::vector<std::uint8_t> a = {7, 8, 9, 10, 11, 12};
    // The raw-pointer constructor copies the buffers: changing z[0] and a[0] afterwards leaves the
    // cloud's cell (0, 0) at 1 and 7.
    const kvCloud cloud(z.data(), a.data(), 0.5f, 0.25f, -2.0f, 8.0f, 2, 3, -1.0f);
    z[0] = 100;
    a[0] = 100;
    ASSERT_EQ(cloud.z.type(), CV_32FC1);
    ASSERT_EQ(cloud.a.type(), CV_8UC1);
    // cv::Size is (width, height), so 2 rows by 3 columns reads as Size(3, 2).
    EXPECT_EQ(cloud.z.size(), cv::Size(3, 2));
    EXPECT_EQ(cloud.z.at<float>(0, 0), 1.0f);
    EXPECT_EQ(cloud.z.at<float>(1, 2), 6.0f);
    EXPECT_EQ(cloud.a.at<std::uint8_t>(0, 0), 7);
    EXPECT_EQ(cloud.a.at<std::uint8_t>(1, 0), 10);
    EXPECT_EQ(cloud.xpitch, 0.5f);
    EXPECT_EQ(cloud.ypitch, 0.25f);
    EXPECT_EQ(cloud.zmin, -2.0f);
    EXPECT_EQ(cloud.zmax, 8.0f);
    EXPECT_EQ(cloud.invalid, -1.0f);
    EXPECT_TRUE(cloud.rgb.empty());
}

TEST(KvCloudConstruction, ColourBuffersFillChannelsRedGreenBlue) {
    const float z[] = {0, 0};
    const std::uint8_t a[] = {9, 9};
    const std::uint8_t r[] = {1, 2}, g[] = {3, 4}, b[] = {5, 6};
    // The packed buffer interleaves r, g, b for each cell.
    const std::uint8_t interleaved[] = {1, 3, 5, 2, 4, 6};

    const kvCloud planar(z, r, g, b, a, 1, 1, 0, 1, 1, 2, -9999);
    const kvCloud packed(z, interleaved, a, 1, 1, 0, 1, 1, 2, -9999);
    const kvCloud merged(cv::Mat(1, 2, CV_32F, cv::Scalar(0)),
                         cv::Mat(1, 2, CV_8U, const_cast<std::uint8_t*>(r)),
                         cv::Mat(1, 2, CV_8U, const_cast<std::uint8_t*>(g)),
                         cv::Mat(1, 2, CV_8U, const_cast<std::uint8_t*>(b)),
                         cv::Mat(1, 2, CV_8U, const_cast<std::uint8_t*>(a)), 1, 1, 0, 1, -9999);
    // All three constructors must give the same rgb grid, with red in channel 0.
    for (const kvCloud* cloud : {&planar, &packed, &merged}) {
        ASSERT_EQ(cloud->rgb.type(), CV_8UC3);
        EXPECT_EQ(cloud->rgb.at<cv::Vec3b>(0, 0), cv::Vec3b(1, 3, 5));
        EXPECT_EQ(cloud->rgb.at<cv::Vec3b>(0, 1), cv::Vec3b(2, 4, 6));
        EXPECT_EQ(cloud->a.at<std::uint8_t>(0, 1), 9);
    }
}

TEST(KvCloudConstruction, ConstantCellsFillEveryGrid) {
    const kvCloud cloud(2.5f, 1, 2, 3, 40, 0.1f, 0.2f, 0.0f, 5.0f, 3, 4, -9999.0f);
    EXPECT_EQ(cloud.z.size(), cv::Size(4, 3));
    // z != 2.5f yields a mask of mismatching cells, so a count of zero shows every cell holds 2.5.
    EXPECT_EQ(cv::countNonZero(cloud.z != 2.5f), 0);
    EXPECT_EQ(cloud.a.type(), CV_8UC1);
    EXPECT_EQ(cv::countNonZero(cloud.a != 40), 0);
    EXPECT_EQ(cloud.rgb.at<cv::Vec3b>(2, 3), cv::Vec3b(1, 2, 3));

    // Zero rows give an empty z grid.
    const kvCloud empty(1.0f, 0.1f, 0.1f, 0.0f, 1.0f, 0, 4, -9999.0f);
    EXPECT_TRUE(empty.z.empty());
}

TEST(KvCloudConstruction, MatricesAreSharedExceptPackedColour) {
    cv::Mat z(2, 2, CV_32F, cv::Scalar(1));
    cv::Mat a(2, 2, CV_8U, cv::Scalar(2));
    cv::Mat rgb(2, 2, CV_8UC3, cv::Scalar(3, 4, 5));
    // z and a share the caller's buffers, while the three-channel rgb gets a buffer of its own
    // with equal content.
    const kvCloud cloud(z, rgb, a, 1, 1, 0, 1, -9999);
    EXPECT_EQ(cloud.z.data, z.data);
    EXPECT_EQ(cloud.a.data, a.data);
    EXPECT_NE(cloud.rgb.data, rgb.data);
    EXPECT_TRUE(sameGrid(cloud.rgb, rgb));
}

TEST(KvCloudCopies, CopySharesGridsCopyToDoesNot) {
    const kvCloud source = smallCloud();

    // The copy constructor shares the grids: a write through copy shows in source, even though
    // source is const.
    kvCloud copy(source);
    EXPECT_EQ(copy.name, "small");
    EXPECT_EQ(copy.x0, 4.0f);
    EXPECT_EQ(copy.userInt, 6);
    copy.z.at<float>(0, 1) = 42.0f;
    EXPECT_EQ(source.z.at<float>(0, 1), 42.0f);

    kvCloud assigned;
    assigned = source;
    EXPECT_EQ(assigned.a.data, source.a.data);
    EXPECT_EQ(assigned.y0, 5.0f);

    kvCloud target;
    target.name = "target";
    target.userInt = 1;
    // copyTo deep-copies the grids, pitches and bounds but keeps the target's name, x0 and
    // userInt.
    source.copyTo(target);
    EXPECT_TRUE(sameGrid(target.z, source.z));
    EXPECT_TRUE(sameGrid(target.a, source.a));
    EXPECT_TRUE(sameGrid(target.rgb, source.rgb));
    EXPECT_EQ(target.xpitch, source.xpitch);
    EXPECT_EQ(target.zmax, source.zmax);
    EXPECT_EQ(target.name, "target");
    EXPECT_EQ(target.x0, 0.0f);
    EXPECT_EQ(target.userInt, 1);
    target.z.at<float>(1, 1) = -7.0f;
    EXPECT_NE(source.z.at<float>(1, 1), -7.0f);

    kvCloud zOnly(1.0f, 0.1f, 0.1f, 0.0f, 1.0f, 2, 3, -9999.0f);
    // zOnly has no a or rgb, so copying it empties those grids in the target.
    zOnly.copyTo(target);
    EXPECT_TRUE(target.a.empty()) << "an absent grid empties the target's";
    EXPECT_TRUE(target.rgb.empty());
}

TEST(KvCloudCopies, MoveAssignmentTakesGridsAndName) {
    kvCloud source = smallCloud();
    const std::uint8_t* zData = source.z.data;
    kvCloud target;
    // Moving carries the z buffer itself along with name, userInt and y0.
    target = std::move(source);
    EXPECT_EQ(target.z.data, zData);
    EXPECT_EQ(target.name, "small");
    EXPECT_EQ(target.userInt, 6);
    EXPECT_EQ(target.y0, 5.0f);
}

TEST(KvCloudRoi, ViewsEachPresentGridAndStartsAtCellZero) {
    const kvCloud source = smallCloud();
    // Rect(1, 1, 2, 1) covers row 1, columns 1 and 2, so the view sees z 5 and 6, and writing its
    // cell (0, 1) changes the source's cell (1, 2).
    kvCloud view(source, cv::Rect(1, 1, 2, 1));
    EXPECT_EQ(view.z.size(), cv::Size(2, 1));
    EXPECT_EQ(view.z.at<float>(0, 0), 5.0f);
    EXPECT_EQ(view.a.at<std::uint8_t>(0, 1), 16);
    EXPECT_EQ(view.rgb.at<cv::Vec3b>(0, 0), cv::Vec3b(13, 14, 15));
    view.z.at<float>(0, 1) = 60.0f;
    EXPECT_EQ(source.z.at<float>(1, 2), 60.0f);
    // The view starts with x0 and y0 at 0, an empty name and userInt 0, but keeps the source's
    // bounds.
    EXPECT_EQ(view.x0, 0.0f);
    EXPECT_EQ(view.y0, 0.0f);
    EXPECT_EQ(view.name, "");
    EXPECT_EQ(view.userInt, 0);
    EXPECT_EQ(view.zmin, source.zmin);

    const kvCloud zOnly(1.0f, 0.1f, 0.1f, 0.0f, 1.0f, 3, 3, -9999.0f);
    const kvCloud zOnlyView(zOnly, cv::Rect(1, 1, 2, 2));
    EXPECT_TRUE(zOnlyView.a.empty());
    EXPECT_TRUE(zOnlyView.rgb.empty());
}

TEST(KvCloudMerge, WidensRangeAndTakesMissingPitches) {
    const struct {
        float targetPitch, targetZmin, targetZmax;
        float expectedPitch, expectedZmin, expectedZmax;
    } cases[] = {
        // source: pitch 0.1, zmin 2, zmax 8
        {0.0f, 5.0f, 6.0f, 0.1f, 2.0f, 8.0f},
        {0.5f, 5.0f, 6.0f, 0.5f, 2.0f, 8.0f},
        {1e-8f, 1.0f, 9.0f, 0.1f, 1.0f, 9.0f},
        {-3.0f, 2.0f, 8.0f, 0.1f, 2.0f, 8.0f},
    };
    for (const auto& c : cases) {
        // The source has pitch 0.1, bounds 2 to 8 and invalid value -5; a target pitch of 0, 1e-8
        // or -3 counts as missing and becomes 0.1, while 0.5 is kept.
        const kvCloud source(1.0f, 0.1f, 0.1f, 2.0f, 8.0f, 2, 2, -5.0f);
        kvCloud target(0.0f, c.targetPitch, c.targetPitch, c.targetZmin, c.targetZmax, 2, 2,
                       -9999.0f);
        // The cast selects the pointer-mask overload; the bounds become the union, so 5..6 widens
        // to 2..8 and 1..9 stays, and the target takes the source's invalid value.
        source.copyTo(target, static_cast<const std::uint8_t*>(nullptr));
        EXPECT_EQ(target.xpitch, c.expectedPitch) << c.targetPitch;
        EXPECT_EQ(target.ypitch, c.expectedPitch) << c.targetPitch;
        EXPECT_EQ(target.zmin, c.expectedZmin) << c.targetZmin;
        EXPECT_EQ(target.zmax, c.expectedZmax) << c.targetZmax;
        EXPECT_EQ(target.invalid, -5.0f);
        EXPECT_EQ(cv::countNonZero(target.z != 1.0f), 0) << "a null mask copies every cell";
    }
}

TEST(KvCloudMerge, MaskedCellsTakeTheSourceOthersKeepTheTarget) {
    const kvCloud source = smallCloud();
    // The target starts with z 0, rgb (0, 0, 77) and a 99; mask bytes 1 and 255 both select a
    // cell, so only cells (0, 0) and (1, 2) take the source.
    kvCloud target(0.0f, 0, 0, 77, 99, 0.1f, 0.2f, 0.0f, 1.0f, 2, 3, -9999.0f);
    const std::uint8_t mask[] = {1, 0, 0, 0, 0, 255};
    source.copyTo(target, mask);
    EXPECT_EQ(target.z.at<float>(0, 0), 1.0f);
    EXPECT_EQ(target.z.at<float>(0, 1), 0.0f);
    EXPECT_EQ(target.z.at<float>(1, 2), 6.0f);
    EXPECT_EQ(target.a.at<std::uint8_t>(1, 2), 16);
    EXPECT_EQ(target.a.at<std::uint8_t>(1, 1), 99);
    EXPECT_EQ(target.rgb.at<cv::Vec3b>(0, 0), cv::Vec3b(1, 2, 3));
    EXPECT_EQ(target.rgb.at<cv::Vec3b>(0, 2), cv::Vec3b(0, 0, 77));

    kvCloud viaMat(0.0f, 0.1f, 0.2f, 0.0f, 1.0f, 2, 3, -9999.0f);
    // A cv::Mat mask over the same bytes must give the same z as the pointer mask.
    source.copyTo(viaMat, cv::Mat(2, 3, CV_8UC1, const_cast<std::uint8_t*>(mask)));
    EXPECT_TRUE(sameGrid(viaMat.z, target.z));
}

TEST(KvCloudMerge, AbsentSourceGridEmptiesTheTargetsInsteadOfFailing) {
    const kvCloud zOnly(3.0f, 0.1f, 0.1f, 0.0f, 5.0f, 2, 3, -9999.0f);
    kvCloud target = smallCloud();
    const std::uint8_t mask[] = {1, 1, 1, 0, 0, 0};
    // Masked cells take the source's 3, unmasked cell (1, 0) keeps smallCloud's 4, and a and rgb
    // are emptied because the source has none.
    zOnly.copyTo(target, mask);
    EXPECT_EQ(target.z.at<float>(0, 2), 3.0f);
    EXPECT_EQ(target.z.at<float>(1, 0), 4.0f);
    EXPECT_TRUE(target.a.empty());
    EXPECT_TRUE(target.rgb.empty());
}

}  // namespace
