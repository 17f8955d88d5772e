// The height view's tick after its batch-mode test: which stored rows are converted, and when
// nothing is.
#include "views/height/height_image_feed.h"

#include <gtest/gtest.h>

#include "support/client_fixture.h"

namespace {

class HeightImageFeedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DeviceInfo info;
        info.zMin = -6.0;
        info.zMax = 6.0;
        set_device_info(client, info);  // automatic mapping: 0 mm is 138, 3 mm is 197
    }
    void TearDown() override { reset_view_records(client); }

    void store(int rows, double mm) {
        fill_batch_store(client, rows, width, [mm](int, int) { return mm; });
    }
    int pixel(int row) const { return feed.image().at<std::uint8_t>(row, 1); }

    static constexpr int width = 16;
    LinelaserClient& client = LinelaserClient::instance();
    HeightImageFeed feed;
};

TEST_F(HeightImageFeedTest, NothingIsConvertedOutsideABatchThatFitsTheImage) {
    const struct {
        const char* name;
        int imageRows;
        int batchPoints;  // register 138
        int stored;
        int convertedBefore;
        int convertedAfter;
    } cases[] = {
        {"register 138 above the image rows", 10, 11, 5, 3, 3},
        {"no stored rows", 10, 10, 0, 3, 3},
        {"one stored row: a new batch", 10, 10, 1, 3, 0},
        {"more rows than the batch size", 10, 8, 9, 3, 0},
        {"no row since the last tick", 10, 10, 3, 3, 3},
    };
    for (const auto& c : cases) {
        feed.reset(c.imageRows, width);
        if (c.convertedBefore > 0) {  // convert the first rows as an earlier tick did
            store(c.convertedBefore, 0.0);
            ASSERT_TRUE(feed.convertNewRows(client, c.imageRows, width)) << c.name;
        }
        store(c.stored, 3.0);
        EXPECT_FALSE(feed.convertNewRows(client, c.batchPoints, width)) << c.name;
        EXPECT_EQ(feed.converted(), c.convertedAfter) << c.name;
        for (int r = c.convertedBefore; r < c.imageRows; ++r)
            EXPECT_EQ(pixel(r), 0) << c.name << " row " << r;
    }
}

TEST_F(HeightImageFeedTest, OnlyRowsSinceTheLastTickAreConverted) {
    feed.reset(10, width);
    store(4, 0.0);
    ASSERT_TRUE(feed.convertNewRows(client, 10, width));
    EXPECT_EQ(feed.converted(), 4);
    EXPECT_EQ(pixel(3), 138);
    EXPECT_EQ(pixel(4), 0);

    // The rows already drawn are not read again, though the store now holds other heights.
    store(7, 3.0);
    ASSERT_TRUE(feed.convertNewRows(client, 10, width));
    EXPECT_EQ(feed.converted(), 7);
    EXPECT_EQ(pixel(0), 138);
    EXPECT_EQ(pixel(3), 138);
    EXPECT_EQ(pixel(4), 197);
    EXPECT_EQ(pixel(6), 197);
    EXPECT_EQ(pixel(7), 0);
}

TEST_F(HeightImageFeedTest, NarrowRowsOnAWideImageStayInside) {
    // Built for 4096 columns while the batch rows hold 2048 points (AddressSanitizer checks).
    feed.reset(12, 4096);
    fill_batch_store(client, 12, 2048, [](int, int) { return 0.0; });
    ASSERT_TRUE(feed.convertNewRows(client, 12, 4096));
    EXPECT_EQ(feed.image().at<std::uint8_t>(11, 2047), 138);
    EXPECT_EQ(feed.image().at<std::uint8_t>(11, 2048), 0);
}

}  // namespace
