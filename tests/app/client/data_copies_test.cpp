// What the views copy out of the client: the latest profile, the camera image with its peak
// line, the image reset to the sensor's Z range, the batch rows, the height display range and
// the device facts. Addresses 127.0.22.180 to 127.0.22.199.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "client_traffic.h"
#include "own_client.h"
#include "support/client_fixture.h"
#include "support/setting_exchange.h"

namespace {

// Profile width in points; each copy writes at most this many X, Z or peak values, and the buffers
// that are longer check that nothing lands past it.
constexpr int points = 4096;
// Height that copyProfile reports for every point while the client is in batch mode.
constexpr double invalid_height = -9999.0;
// Peak value for every column before any camera image arrives and after resetImage.
constexpr float no_peak = -9999.0f;
constexpr double pitch_mm = 0.01;  // the emulator's X pitch register, 285 = 1000 units
// A value no copy produces, so a slot that still holds it was left untouched.
constexpr double filler = 42.0;

// Keeps the client's own X values and replaces only Z, so the X grid the tests check comes from
// the client, not from this helper.
void set_profile_z(LinelaserClient& client, double (*height)(int point)) {
    ClientTestAccess access(client);
    std::vector<double> z(points);
    for (int i = 0; i < points; ++i) z[i] = height(i);
    access.setProfile(access.profileX(), z);
}

// Distinct for each point (point 2 gives 0.002), so a copy shifted by one point fails the
// comparison.
double height_of(int point) { return point * 0.001; }

// The X grid: points 0.01 mm apart, centred on 0.
void expect_x_grid(const std::vector<double>& x, int count) {
    // Worked example: point 0 is (0 - 2047.5) * 0.01 = -20.475 mm and point 4095 is +20.475 mm, so
    // the grid is symmetric about 0 with no point exactly on it.
    for (int i = 0; i < count; ++i)
        ASSERT_NEAR(x[i], (i - (points - 1) / 2.0) * pitch_mm, 1e-9) << "point " << i;
}

// The batchMode register is 1 on connect, so the heights stored just before are not handed out;
// only the X grid is real.
TEST(CopyProfile, InBatchModeTheXGridAndOnlyInvalidHeights) {
    client_fixture fixture("127.0.22.180", {{clientRegisters::batchMode, 1}});
    ASSERT_EQ(fixture.connect(), 0);
    set_profile_z(fixture.client, height_of);
    std::vector<double> x(points, filler);
    std::vector<double> z(points, filler);
    EXPECT_TRUE(fixture.client.copyProfile(x.data(), z.data(), points));
    expect_x_grid(x, points);
    EXPECT_EQ(std::count(z.begin(), z.end(), invalid_height), points);
}

// Buffers 10 longer than the profile: the copy fills 4096 slots and the last 10 must keep the
// filler.
TEST(CopyProfile, InProfileModeTheHeightsAtMost4096) {
    client_fixture fixture("127.0.22.181");
    ASSERT_EQ(fixture.connect(), 0);
    set_profile_z(fixture.client, height_of);
    std::vector<double> x(points + 10, filler);
    std::vector<double> z(points + 10, filler);
    EXPECT_TRUE(fixture.client.copyProfile(x.data(), z.data(), points + 10));
    expect_x_grid(x, points);
    for (int i = 0; i < points; ++i) ASSERT_EQ(z[i], height_of(i)) << "point " << i;
    for (int i = points; i < points + 10; ++i) {
        EXPECT_EQ(x[i], filler) << "written beyond 4096 points";
        EXPECT_EQ(z[i], filler) << "written beyond 4096 points";
    }
}

// An unconnected client: counts of 0 and -5 write nothing yet still return true, and a count of 3
// then copies real heights, which batch mode would have replaced.
TEST(CopyProfile, CountsBelow1CopyNothingAndNoDeviceCountsAsProfileMode) {
    own_client client;
    set_profile_z(client, height_of);
    std::vector<double> x(3, filler);
    std::vector<double> z(3, filler);
    for (const int count : {0, -5}) {
        EXPECT_TRUE(client.copyProfile(x.data(), z.data(), count));
        EXPECT_EQ(x, std::vector<double>(3, filler)) << count;
        EXPECT_EQ(z, std::vector<double>(3, filler)) << count;
    }
    EXPECT_TRUE(client.copyProfile(x.data(), z.data(), 3));
    EXPECT_EQ(z, (std::vector<double>{height_of(0), height_of(1), height_of(2)}));
}

// The peak buffer is 4 longer than a profile and pre-set to 1.0, so the first 4096 must become
// no_peak and the last 4 must stay 1.0.
TEST(CopyImage, BeforeAnyImageABlack1024By2048ImageAndNoPeaks) {
    own_client client;
    cv::Mat image;
    std::vector<float> centres(points + 4, 1.0f);
    client.copyImage(&image, centres.data(), points + 4);

    EXPECT_EQ(image.rows, 1024);
    EXPECT_EQ(image.cols, 2048);
    EXPECT_EQ(image.type(), CV_8UC1);
    EXPECT_EQ(cv::countNonZero(image), 0);
    EXPECT_EQ(std::count(centres.begin(), centres.begin() + points, no_peak), points);
    EXPECT_EQ(std::count(centres.begin() + points, centres.end(), 1.0f), 4)
        << "written beyond 4096 peaks";

    // A copy: drawing on it leaves the client's image black.
    image.setTo(255);
    cv::Mat again;
    // A count of 0 asks for the image alone; only its pixels are checked here.
    client.copyImage(&again, centres.data(), 0);
    EXPECT_EQ(cv::countNonZero(again), 0);
}

// A camera image and peak line that no reset would leave.
void store_marked_image(LinelaserClient& client) {
    // 7 by 9 pixels of value 5 and peaks of 3.5, neither of which a reset produces, so a reset
    // that did nothing shows at once.
    ClientTestAccess(client).setCameraImage(cv::Mat(7, 9, CV_8UC1, cv::Scalar(5)),
                                            std::vector<float>(points, 3.5f));
}

// The {100, 128} case shows that a register value below 128 still gives 128 rows.
TEST(ResetImage, ABlackImageOfTheZRangesRowsAndNoPeaks) {
    struct reset_case {
        std::uint32_t sensor_rows;  // register 11; the Z range is its position in 1024..128
        int rows;
    };
    const std::vector<reset_case> cases = {
        {1024, 1024}, {512, 512}, {256, 256}, {128, 128}, {100, 128}};
    // Counts up over the five cases (182 to 186), so each case connects its own fixture on a fresh
    // address; the next test uses 127.0.22.187.
    int last_part = 182;
    for (const reset_case& c : cases) {
        SCOPED_TRACE("register 11 = " + std::to_string(c.sensor_rows));
        const std::string address = accessor_test_address(last_part++);
        client_fixture fixture(address.c_str(), {{clientRegisters::cameraRows, c.sensor_rows}});
        ASSERT_EQ(fixture.connect(), 0);
        // Stored after connecting, so resetImage starts from the marked image.
        store_marked_image(fixture.client);

        fixture.client.resetImage();
        cv::Mat image;
        std::vector<float> centres(points);
        fixture.client.copyImage(&image, centres.data(), points);
        EXPECT_EQ(image.rows, c.rows);
        EXPECT_EQ(image.cols, 2048);
        EXPECT_EQ(cv::countNonZero(image), 0);
        EXPECT_EQ(std::count(centres.begin(), centres.end(), no_peak), points);
    }
}

TEST(ResetImage, AnUnreadableZRangeChangesNothing) {
    client_fixture fixture("127.0.22.187");
    ASSERT_EQ(fixture.connect(), 0);
    store_marked_image(fixture.client);
    // Only the read of register 11 fails; resetImage then has no row count and must keep the
    // stored 9 by 7 image and its 3.5 peaks.
    fixture.sensor.inject(setting_exchange::failing(read_command, 11));

    fixture.client.resetImage();
    cv::Mat image;
    std::vector<float> centres(points);
    fixture.client.copyImage(&image, centres.data(), points);
    // cv::Size is width then height: 9 columns, 7 rows.
    EXPECT_EQ(image.size(), cv::Size(9, 7));
    // `image == 5` gives 255 where a pixel is 5, so all 63 pixels must still hold the mark.
    EXPECT_EQ(cv::countNonZero(image == 5), 7 * 9);
    EXPECT_EQ(std::count(centres.begin(), centres.end(), 3.5f), points);
}

// A batch of `rows` rows of 3 points: heights r + p / 10, intensities 10 r + p when given.
void store_batch(LinelaserClient& client, int rows, bool with_intensity) {
    // Row 2, for example, gets heights {2.0, 2.1, 2.2}, intensities {20, 21, 22} and record {3,
    // 20, 102}; intensities are written even when with_intensity is false, so only the flag says
    // whether a copy hands them out.
    ClientTestAccess(client).changeBatchStore([&](BatchStore& store) {
        for (int r = 0; r < rows; ++r) {
            store.heights[r] = {r + 0.0, r + 0.1, r + 0.2};
            store.intensities[r] = {std::uint8_t(10 * r), std::uint8_t(10 * r + 1),
                                    std::uint8_t(10 * r + 2)};
            store.rowInfo[r] = BatchRowInfo{r + 1, 10 * r, 100 + r};
        }
        store.storedRows = rows;
        // Set equal to the row count, so BatchCounts can be checked against the same number.
        store.lastFrameNumber = rows;
        store.intensityPresent = with_intensity ? 1 : 0;
    });
}

// The copy clamps its start: -3 becomes 0, 7 with 5 stored becomes 5, and a start of 3 before an
// end of 1 becomes 1; count is what is left between the clamped start and the smaller of end and
// stored rows.
TEST(CopyBatchRows, TheStoredRowsFromTheGivenRowOnWithTheirRecords) {
    const struct {
        const char* name;
        int first_row;
        int end_row;
        int first;  // the batch row the copy starts at
        int count;
    } cases[] = {
        {"whole batch", 0, BatchStore::maxRows, 0, 5},
        {"from a row", 2, BatchStore::maxRows, 2, 3},
        {"up to a row", 1, 3, 1, 2},
        {"from the last row", 4, BatchStore::maxRows, 4, 1},
        {"from beyond the stored rows", 7, BatchStore::maxRows, 5, 0},
        {"from a negative row", -3, BatchStore::maxRows, 0, 5},
        {"an end before the start", 3, 1, 1, 0},
    };
    own_client client;
    store_batch(client, 5, true);
    for (const auto& c : cases) {
        // storedRows always reports the whole batch (5), whatever part was asked for.
        const BatchRows rows = client.copyBatchRows(c.first_row, c.end_row);
        EXPECT_EQ(rows.firstRow, c.first) << c.name;
        EXPECT_EQ(rows.storedRows, 5) << c.name;
        EXPECT_EQ(rows.intensityPresent, 1) << c.name;
        ASSERT_EQ(rows.count(), c.count) << c.name;
        // heights, intensities and rowInfo are parallel: entry i of each belongs to batch row
        // firstRow + i.
        ASSERT_EQ(rows.intensities.size(), rows.heights.size()) << c.name;
        ASSERT_EQ(rows.rowInfo.size(), rows.heights.size()) << c.name;
        for (int i = 0; i < c.count; ++i) {
            const int r = c.first + i;
            EXPECT_EQ(rows.heights[i], (std::vector<double>{r + 0.0, r + 0.1, r + 0.2})) << c.name;
            EXPECT_EQ(rows.intensities[i][2], 10 * r + 2) << c.name;
            EXPECT_EQ(rows.rowInfo[i].frameNumber, r + 1) << c.name;
            EXPECT_EQ(rows.rowInfo[i].timeStamp, 100 + r) << c.name;
        }
    }
}

TEST(CopyBatchRows, IntensitiesOnlyWhenTheBatchHasThem) {
    own_client client;
    store_batch(client, 4, false);
    // A single argument copies from row 1 to the end: 3 of the 4 stored rows.
    const BatchRows rows = client.copyBatchRows(1);
    EXPECT_EQ(rows.intensityPresent, 0);
    ASSERT_EQ(rows.count(), 3);
    // The vectors are there, one per row, but empty, although the store holds intensity bytes.
    for (const std::vector<std::uint8_t>& row : rows.intensities) EXPECT_TRUE(row.empty());
}

// The chunks a pass over stored rows was handed: [first, end) each.
struct ChunksRead {
    std::vector<std::pair<int, int>> chunks;
    // A batch overwritten with -1.0 heights fails the check on its first row.
    bool storeSeenWhole = true;  // every row of each chunk held its stored heights

    std::function<void(const BatchStore&, int, int)> reader() {
        return [this](const BatchStore& store, int first, int end) {
            chunks.emplace_back(first, end);
            for (int r = first; r < end; ++r)
                storeSeenWhole = storeSeenWhole && store.heights[r].size() == 3 &&
                                 store.heights[r][0] == r + 0.0;
        };
    }
};

// With 1000 rows stored, the whole batch arrives in at least two chunks, an empty range or an end
// past the stored rows calls the reader never, and only the latter returns false.
TEST(ReadBatchRows, ChunksCoverTheAskedRowsInOrderWhileTheyAreStored) {
    const struct {
        const char* name;
        int first_row;
        int end_row;
        bool whole;
        int first;  // the row the first chunk starts at; its end is end_row
        int least_chunks;
    } cases[] = {
        {"whole batch", 0, 1000, true, 0, 2},
        {"a range within", 300, 700, true, 300, 1},
        {"from a negative row", -3, 5, true, 0, 1},
        {"an empty range", 400, 400, true, 0, 0},
        {"an end beyond the stored rows", 900, 1001, false, 0, 0},
    };
    own_client client;
    store_batch(client, 1000, false);
    for (const auto& c : cases) {
        ChunksRead read;
        // readBatchRows returns whether every asked row was handed to the reader.
        EXPECT_EQ(client.readBatchRows(c.first_row, c.end_row, read.reader()), c.whole) << c.name;
        EXPECT_TRUE(read.storeSeenWhole) << c.name;
        ASSERT_GE(static_cast<int>(read.chunks.size()), c.least_chunks) << c.name;
        // With no chunks expected, `first` in the case is not used.
        if (c.least_chunks == 0) {
            EXPECT_TRUE(read.chunks.empty()) << c.name;
            continue;
        }
        // Chunks must be non-empty and contiguous, starting at the case's first row and ending
        // exactly at end_row.
        int next = c.first;
        for (const auto& [first, end] : read.chunks) {
            EXPECT_EQ(first, next) << c.name;
            EXPECT_LT(first, end) << c.name;
            next = end;
        }
        EXPECT_EQ(next, c.end_row) << c.name;
    }
}

// A thread that asks for the batch lock while a pass reads its first chunk takes it before the
// second chunk; the pass then goes on only while the store still holds its batch's rows.
TEST(ReadBatchRows, AThreadWaitingForTheLockGoesBetweenTwoChunks) {
    const struct {
        const char* name;
        std::function<void(BatchStore&)> change;
        bool whole;
    } cases[] = {
        {"rows added to the batch", [](BatchStore& store) { store.storedRows = 1010; }, true},
        {"a new batch as long as the old",
         [](BatchStore& store) {
             // storedRows stays at 1000, so only batchNo and the overwritten heights tell this
             // batch from the old one; a pass that went on would see -1.0 and clear
             // storeSeenWhole.
             ++store.batchNo;
             for (int r = 0; r < 1000; ++r) store.heights[r] = {-1.0, -1.0, -1.0};
         },
         false},
        {"the rows dropped", [](BatchStore& store) { store.storedRows = 0; }, false},
    };
    for (const auto& c : cases) {
        own_client client;
        store_batch(client, 1010, false);
        // 1010 rows hold data but only 1000 count as stored, so raising storedRows to 1010 exposes
        // real rows; batchNo 7 is the value the pass starts with.
        ClientTestAccess(client).changeBatchStore([](BatchStore& store) {
            store.storedRows = 1000;
            store.batchNo = 7;
        });
        ChunksRead read;
        std::thread other;
        int chunksBeforeOther = -1;
        const bool whole = client.readBatchRows(
            0, 1000, [&, reader = read.reader()](const BatchStore& store, int first, int end) {
                reader(store, first, end);
                // Only the first chunk starts the thread; later chunks just record.
                if (other.joinable()) return;
                other = std::thread([&] {
                    ClientTestAccess(client).changeBatchStore([&](BatchStore& changed) {
                        chunksBeforeOther = static_cast<int>(read.chunks.size());
                        c.change(changed);
                    });
                });
                // Returning only once the thread waits on the batch lock forces the pass to let it
                // in before the second chunk, so chunksBeforeOther must be 1.
                EXPECT_TRUE(wait_for_batch_lock_waiters(client, 1)) << c.name;
            });
        // Joined after readBatchRows returns, because the thread was started inside the reader.
        other.join();
        EXPECT_EQ(whole, c.whole) << c.name;
        EXPECT_EQ(chunksBeforeOther, 1) << c.name;
        EXPECT_TRUE(read.storeSeenWhole) << c.name;
        if (!c.whole) {
            // When the store changed under it, the pass ends after the one chunk it had read.
            EXPECT_EQ(read.chunks.size(), 1u) << c.name;
        }
    }
}

TEST(BatchCounts, StoredRowsAndLastFrameTogetherAndClearedRows) {
    own_client client;
    store_batch(client, 6, true);
    const BatchCounts counts = client.batchCounts();
    EXPECT_EQ(counts.storedRows, 6);
    EXPECT_EQ(counts.lastFrameNumber, 6);

    // clearBatchRows drops the stored rows but not the last frame number.
    client.clearBatchRows();
    EXPECT_EQ(client.batchCounts().storedRows, 0);
    EXPECT_EQ(client.batchCounts().lastFrameNumber, 6) << "the last frame stays until a new row";
    EXPECT_EQ(client.copyBatchRows(0).count(), 0);
}

TEST(HeightRange, EachSetterChangesOnlyItsOwnFields) {
    own_client client;
    HeightDisplayRange start;
    start.low = -1.0;
    start.high = 1.0;
    start.low3d = -2.0;
    start.high3d = 2.0;
    // rowFirst and rowLast are left at HeightDisplayRange's defaults (1 and 30000), which the
    // first setter must not touch.
    ClientTestAccess(client).setHeightRange(start);

    client.setFixedHeightRange(-0.5, 0.75);
    HeightDisplayRange range = client.copyHeightRange();
    EXPECT_EQ(range.low, -0.5);
    EXPECT_EQ(range.high, 0.75);
    EXPECT_TRUE(range.fixedRange);
    EXPECT_EQ(range.low3d, -2.0);
    EXPECT_EQ(range.high3d, 2.0);
    EXPECT_EQ(range.rowFirst, 1);
    EXPECT_EQ(range.rowLast, 30000);

    // Arguments: 3D low and high, then the first and last row.
    client.set3dHeightRange(-3.0, 4.0, 20, 400);
    range = client.copyHeightRange();
    EXPECT_EQ(range.low3d, -3.0);
    EXPECT_EQ(range.high3d, 4.0);
    EXPECT_EQ(range.rowFirst, 20);
    EXPECT_EQ(range.rowLast, 400);
    EXPECT_EQ(range.low, -0.5) << "the image's range stays";
    EXPECT_EQ(range.high, 0.75);
}

// After connect, the client's height display range starts from the device's Z limits; halfWidth is
// 4096 * 0.01 / 2 = 20.48 mm.
TEST(DeviceFacts, AConnectionsFactsAndAddressAsCopies) {
    client_fixture fixture("127.0.22.188");
    ASSERT_EQ(fixture.connect(), 0);
    const DeviceInfo info = fixture.client.copyDeviceInfo();
    EXPECT_DOUBLE_EQ(info.xPitch, pitch_mm);
    EXPECT_NEAR(info.halfWidth, points * pitch_mm / 2, 1e-9);
    EXPECT_EQ(fixture.client.addressText(), fixture.address());
    const HeightDisplayRange range = fixture.client.copyHeightRange();
    EXPECT_EQ(range.low, info.zMin);
    EXPECT_EQ(range.high3d, info.zMax);
}

}  // namespace
