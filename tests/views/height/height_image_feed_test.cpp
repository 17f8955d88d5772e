// The height view's tick after its batch-mode test: which stored rows are converted, and when
// nothing is; and a batch from the sensor emulator (127.0.140.40) drawn end to end.
#include "views/height/height_image_feed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "emulator/scene.h"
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

// A batch read from the sensor as the height view's tick draws it: the scene's step (-2 mm left
// of X = 0, +3 mm right of it, both inside the device's Z range) shows as a darker and a
// brighter gray in every row, neither black nor white.
TEST(HeightImageFeedFromSensor, AStepOfTheSceneShowsAsTwoGraysInEveryRow) {
    constexpr int rows = 20;
    client_fixture fixture("127.0.140.40", {{clientRegisters::batchMode, 1}, {138, rows}});
    emulator::scene step;
    ASSERT_TRUE(emulator::scene::from_name("step", &step));
    fixture.sensor.state().set_scene(step);
    fixture.sensor.state().set_batch_capacity(1);  // the read from the start finds this batch
    ASSERT_EQ(fixture.connect(), 0);
    LinelaserClient& client = fixture.client;
    fixture.sensor.clear_traffic();
    ASSERT_EQ(client.startBatchThread(), 1);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A batch that follows the thread's first look at the trigger counter is a new trigger.
    const auto counterRead = [&] {
        for (const emulator::traffic_entry& entry : fixture.sensor.traffic())
            if (entry.command == 161 && entry.reg == clientRegisters::batchCounter) return true;
        return false;
    };
    while (!counterRead() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    fixture.sensor.state().add_batch({0, rows, true, true, 0});
    int stored = 0;
    while (stored < rows && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        client.readBatchStore([&](const BatchStore& store) { stored = store.storedRows; });
    }
    ASSERT_EQ(stored, rows);
    EXPECT_TRUE(client.stopAcquisition());

    const int width = client.profileWidth();
    ASSERT_EQ(width, 4096);
    HeightImageFeed feed;
    feed.reset(rows, width);
    ASSERT_TRUE(feed.convertNewRows(client, rows, width));
    ASSERT_EQ(feed.converted(), rows);
    const cv::Mat& image = feed.image();
    const int left = image.at<std::uint8_t>(0, 1000);
    const int right = image.at<std::uint8_t>(0, 3000);
    EXPECT_GT(left, 0);
    EXPECT_LT(left, right);
    EXPECT_LT(right, 255);
    // Columns well away from the step and from the far end, where the sensor sees the surface.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 2000; ++c)
            ASSERT_EQ(image.at<std::uint8_t>(r, c), left) << r << ", " << c;
        for (int c = 2100; c < 4000; ++c)
            ASSERT_EQ(image.at<std::uint8_t>(r, c), right) << r << ", " << c;
    }
}
}  // namespace
