// The height view's tick after its batch-mode test: which stored rows are converted, and when
// nothing is; images black at every reset, whatever images of other sizes left; a redraw of a
// full store with a new mapping; rows stored and a new batch begun while a pass reads the store;
// and a batch from the sensor emulator (127.0.140.40) drawn end to end.
#include "views/height/height_image_feed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <limits>
#include <thread>

#include <opencv2/core.hpp>

#include "emulator/scene.h"
#include "support/batch_lock_turns.h"
#include "support/client_fixture.h"
#include "views/height/height_gray.h"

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

// Images of changing sizes and widths, up, down and up again, each drawn in part: every reset is
// black, and the rows then drawn are what a fresh black image of the size gives, whatever the
// images before left.
TEST_F(HeightImageFeedTest, EveryResetIsBlackThenDrawsAsAFreshImage) {
    const struct {
        int lines, wide, drawn;
    } steps[] = {
        {300, 64, 300},  {1000, 64, 900},  {40, 64, 20},
        {1000, 64, 500}, {1500, 32, 1500}, {700, 64, 100},
    };
    double level = -5.0;  // each image its own heights, unlike any row an earlier one left
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.lines << " x " << step.wide);
        feed.reset(step.lines, step.wide);
        ASSERT_EQ(feed.image().size(), cv::Size(step.wide, step.lines));
        EXPECT_EQ(cv::countNonZero(feed.image()), 0);

        level += 1.5;
        fill_batch_store(client, step.drawn, step.wide,
                         [level](int row, int point) { return level + (row + point) % 5 * 0.1; });
        ASSERT_TRUE(feed.convertNewRows(client, step.lines, step.wide));
        cv::Mat fresh = cv::Mat::zeros(step.lines, step.wide, CV_8UC1);
        client.readBatchStore([&](const BatchStore& store) {
            convertHeightRows(store.heights, 0, step.drawn, step.wide, {false, 0.0, 0.0, -6.0, 6.0},
                              fresh);
        });
        EXPECT_EQ(cv::countNonZero(feed.image() != fresh), 0);
    }
}

// Heights that meet every branch of the mappings in turn: NaN, the invalid height, both ends of
// the device's range -6..6 mm and beyond, both ends of the display range -2..2 mm, and steps
// between; each row starts elsewhere in the list.
double variedHeight(int row, int point) {
    static const double heights[] = {
        std::numeric_limits<double>::quiet_NaN(), -9999.0, -6.5, -6.0, -5.9, -2.0, -1.99, -0.7,
        0.0, 0.3, 1.0, 1.999, 2.0, 2.01, 5.99, 6.0, 6.01, 40.0};
    constexpr int count = static_cast<int>(std::size(heights));
    return heights[(row * 7 + point) % count] + (row % 5) * 0.013;
}

// The image rows [first, end) whose points differ from the mapping's gray of variedHeight.
int rowsUnlikeTheMapping(const cv::Mat& image, int first, int end, int width,
                         const HeightGrayMapping& mapping) {
    int unlike = 0;
    for (int r = first; r < end; ++r) {
        bool alike = true;
        for (int p = 0; p < width; ++p)
            alike = alike &&
                    image.at<std::uint8_t>(r, p) == heightToGray(variedHeight(r, p), mapping);
        unlike += alike ? 0 : 1;
    }
    return unlike;
}

// As the view does after the height range dialog: the fixed range set, the image rebuilt black
// and every stored row converted again on the next tick.
TEST_F(HeightImageFeedTest, AHeightRangeSetOnAFullStoreRedrawsEveryRowWithTheNewMapping) {
    constexpr int rows = BatchStore::maxRows;
    constexpr int wide = 37;  // no multiple of a vector's width
    fill_batch_store(client, rows, wide, variedHeight);
    feed.reset(rows, wide);
    ASSERT_TRUE(feed.convertNewRows(client, rows, wide));
    EXPECT_EQ(rowsUnlikeTheMapping(feed.image(), 0, rows, wide, {false, 0.0, 0.0, -6.0, 6.0}), 0);

    client.setFixedHeightRange(-2.0, 2.0);
    feed.reset(rows, wide);
    ASSERT_TRUE(feed.convertNewRows(client, rows, wide));
    EXPECT_EQ(feed.converted(), rows);
    EXPECT_EQ(rowsUnlikeTheMapping(feed.image(), 0, rows, wide, {true, -2.0, 2.0, -6.0, 6.0}), 0);
}

// The pass's holds of the batch lock before its second chunk: the count of the stored rows and
// its first chunk.
constexpr int countAndFirstChunk = 2;

TEST_F(HeightImageFeedTest, RowsStoredWhileAPassRunsAreConvertedOnTheNextTickOnce) {
    constexpr int rows = 1000;  // several chunks
    constexpr int wide = 64;
    constexpr int added = 300;
    fill_batch_store(client, rows + added, wide, [](int r, int) { return r < rows ? 0.0 : 3.0; });
    ClientTestAccess(client).changeBatchStore([](BatchStore& store) { store.storedRows = rows; });
    feed.reset(rows + added, wide);

    ASSERT_TRUE(runPassWithChangeAfterTurns(
        client, [&] { return feed.convertNewRows(client, rows + added, wide); },
        countAndFirstChunk, [](BatchStore& store) { store.storedRows = rows + added; }));
    EXPECT_EQ(feed.converted(), rows);
    EXPECT_EQ(cv::countNonZero(feed.image().rowRange(0, rows) == 138), rows * wide);
    EXPECT_EQ(cv::countNonZero(feed.image().rowRange(rows, rows + added)), 0);

    // The rows drawn before are not read again, though the store now holds other heights.
    ClientTestAccess(client).changeBatchStore([](BatchStore& store) {
        for (int r = 0; r < rows; ++r) std::fill(store.heights[r].begin(), store.heights[r].end(), -3.0);
    });
    ASSERT_TRUE(feed.convertNewRows(client, rows + added, wide));
    EXPECT_EQ(feed.converted(), rows + added);
    EXPECT_EQ(cv::countNonZero(feed.image().rowRange(0, rows) == 138), rows * wide);
    EXPECT_EQ(cv::countNonZero(feed.image().rowRange(rows, rows + added) == 197), added * wide);
}

TEST_F(HeightImageFeedTest, ANewBatchBetweenTwoChunksLeavesNoRowOfTheOldBatchInTheImage) {
    constexpr int rows = 1000;  // several chunks
    constexpr int wide = 64;
    const struct {
        const char* name;
        int newRows;
    } cases[] = {
        {"a short new batch", 5},
        {"a new batch as long as the old", rows},
    };
    for (const auto& c : cases) {
        fill_batch_store(client, rows, wide, [](int, int) { return 0.0; });  // gray 138
        feed.reset(rows, wide);
        EXPECT_FALSE(runPassWithChangeAfterTurns(
            client, [&] { return feed.convertNewRows(client, rows, wide); }, countAndFirstChunk,
            [&c](BatchStore& store) {
                ++store.batchNo;
                store.storedRows = c.newRows;
                for (int r = 0; r < c.newRows; ++r)
                    std::fill(store.heights[r].begin(), store.heights[r].end(), 3.0);  // 197
            }))
            << c.name;

        ASSERT_TRUE(feed.convertNewRows(client, rows, wide)) << c.name;
        EXPECT_EQ(feed.converted(), c.newRows) << c.name;
        EXPECT_EQ(cv::countNonZero(feed.image().rowRange(0, c.newRows) == 197), c.newRows * wide)
            << c.name;
        EXPECT_EQ(cv::countNonZero(feed.image().rowRange(c.newRows, rows)), 0) << c.name;
    }
}

// A pass cut short later than its first chunk, or one that began where an earlier tick stopped:
// what the pass drew goes, not only its last chunk, and the new batch is drawn from its first row
// (rows of earlier ticks stay until the new batch reaches them, as at any new batch).
TEST_F(HeightImageFeedTest, APassCutShortAnywhereLeavesNoRowOfTheOldBatchOnceTheNewIsDrawn) {
    constexpr int rows = 1000;  // chunks end at 256, 512, 768 and 1000
    constexpr int wide = 64;
    const struct {
        const char* name;
        int drawnBefore;  // rows an earlier tick converted
        int chunksBeforeChange;
        int newRows;
    } cases[] = {
        {"from the first row, after the second chunk", 0, 2, 5},
        {"from the first row, after the third chunk", 0, 3, 5},
        {"from row 300, after its first chunk", 300, 1, rows},
        {"from row 300, after its second chunk", 300, 2, rows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        feed.reset(rows, wide);
        const auto storeLevel = [&](int stored) {
            fill_batch_store(client, stored, wide, [](int, int) { return 0.0; });  // gray 138
        };
        if (c.drawnBefore > 0) {
            storeLevel(c.drawnBefore);
            ASSERT_TRUE(feed.convertNewRows(client, rows, wide));
        }
        storeLevel(rows);
        EXPECT_FALSE(runPassWithChangeAfterTurns(
            client, [&] { return feed.convertNewRows(client, rows, wide); },
            1 + c.chunksBeforeChange, [&c](BatchStore& store) {
                ++store.batchNo;
                store.storedRows = c.newRows;
                for (int r = 0; r < c.newRows; ++r)
                    std::fill(store.heights[r].begin(), store.heights[r].end(), 3.0);  // 197
            }));

        ASSERT_TRUE(feed.convertNewRows(client, rows, wide));
        EXPECT_EQ(feed.converted(), c.newRows);
        EXPECT_EQ(cv::countNonZero(feed.image().rowRange(0, c.newRows) == 197), c.newRows * wide);
        EXPECT_EQ(cv::countNonZero(feed.image().rowRange(c.newRows, rows)), 0);
    }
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
