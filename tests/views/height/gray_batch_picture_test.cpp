// The gray page's picture: an overview within 2,048 x 2,048 pixels of the stored intensities,
// and sharper pictures of parts of it read again from the batch while it is the same; both read
// a chunk of rows at a time, the same bits as one plain pass over the whole store, and a new
// batch begun between two chunks leaves the picture as it was.
#include "views/height/gray_batch_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/client/client_test_access.h"
#include "support/batch_lock_turns.h"
#include "support/client_fixture.h"

namespace {

constexpr int side = 4096;  // rows and points: twice the overview's side

std::uint8_t intensity(int row, int point) { return (3 * row + 5 * point + row * point) % 256; }

class GrayBatchPictureTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        fill_batch_store(
            LinelaserClient::instance(), side, side, [](int, int) { return 0.0; }, intensity);
    }
    static void TearDownTestSuite() { reset_view_records(LinelaserClient::instance()); }

    LinelaserClient& client = LinelaserClient::instance();
};

TEST_F(GrayBatchPictureTest, OverviewAveragesTheIntensitiesEachPixelCovers) {
    GrayBatchPicture picture;
    ASSERT_TRUE(picture.rebuild(client, side));
    EXPECT_EQ(picture.fullSize(), QSize(side, side));
    const QImage& overview = picture.overview();
    ASSERT_EQ(overview.size(),
              QSize(GrayBatchPicture::overviewSide, GrayBatchPicture::overviewSide));
    // Each overview pixel covers a 2 x 2 block.
    for (int y : {0, 1, 777, 2047})
        for (int x : {0, 3, 1000, 2047}) {
            const double mean = (intensity(2 * y, 2 * x) + intensity(2 * y, 2 * x + 1) +
                                 intensity(2 * y + 1, 2 * x) + intensity(2 * y + 1, 2 * x + 1)) /
                                4.0;
            EXPECT_NEAR(qGray(overview.pixel(x, y)), mean, 0.51) << x << ", " << y;
        }
}

TEST_F(GrayBatchPictureTest, DetailAtOnePixelPerIntensityShowsThemAsStored) {
    GrayBatchPicture picture;
    ASSERT_TRUE(picture.rebuild(client, side));
    const QRect cells(1234, 3001, 90, 40);
    const QImage detail = picture.detail(client, QRectF(cells), cells.size());
    ASSERT_EQ(detail.size(), cells.size());
    for (int y = 0; y < cells.height(); ++y)
        for (int x = 0; x < cells.width(); ++x)
            ASSERT_EQ(qGray(detail.pixel(x, y)), intensity(cells.y() + y, cells.x() + x))
                << x << ", " << y;

    // Half as many pixels: each the mean of two intensities across and two down.
    const QImage half = picture.detail(client, QRectF(cells), cells.size() / 2);
    ASSERT_EQ(half.size(), cells.size() / 2);
    const double mean = (intensity(3001, 1234) + intensity(3001, 1235) + intensity(3002, 1234) +
                         intensity(3002, 1235)) /
                        4.0;
    EXPECT_NEAR(qGray(half.pixel(0, 0)), mean, 0.51);
}

TEST_F(GrayBatchPictureTest, NoDetailOnceTheBatchIsAnotherOne) {
    GrayBatchPicture picture;
    ASSERT_TRUE(picture.rebuild(client, side));
    const QRectF part(0, 0, 50, 50);
    ASSERT_FALSE(picture.detail(client, part, QSize(50, 50)).isNull());
    // A new batch has begun.
    ClientTestAccess(client).changeBatchStore([](BatchStore& store) { store.storedRows = 10; });
    EXPECT_TRUE(picture.detail(client, part, QSize(50, 50)).isNull());
    // And has as many rows by now.
    ClientTestAccess(client).changeBatchStore([](BatchStore& store) {
        store.storedRows = side;
        store.batchNo += 1;
    });
    EXPECT_TRUE(picture.detail(client, part, QSize(50, 50)).isNull());
    ClientTestAccess(client).changeBatchStore([](BatchStore& store) { store.batchNo -= 1; });
    EXPECT_FALSE(picture.detail(client, part, QSize(50, 50)).isNull());
}

// A pixel's cover along one direction read plainly: the cells under [from, from + step), within
// the first `limit`, each with its share of the pixel, in the shares' float.
std::vector<std::pair<int, float>> plainCover(double from, double step, int limit) {
    const double to = std::min(from + step, static_cast<double>(limit));
    std::vector<std::pair<int, float>> cover;
    double total = 0.0;
    int cell = std::clamp(static_cast<int>(std::floor(from)), 0, limit - 1);
    do {
        const double overlap = std::min(cell + 1.0, to) - std::max<double>(cell, from);
        cover.emplace_back(cell, static_cast<float>(std::max(overlap, 0.0)));
        total += std::max(overlap, 0.0);
    } while (++cell < to && cell < limit);
    if (total <= 0.0) return {{cover.front().first, 1.0f}};
    for (auto& cellShare : cover) cellShare.second = static_cast<float>(cellShare.second / total);
    return cover;
}

// The part `source` of the stored intensities (rows x width) as `size` pixels, each the mean of
// what it covers, one pixel after the other in a single pass over the whole store.
QImage plainAverage(LinelaserClient& client, int rows, int width, const QRectF& source,
                    QSize size) {
    std::vector<std::vector<std::pair<int, float>>> down, across;
    for (int y = 0; y < size.height(); ++y) {
        const double step = source.height() / size.height();
        down.push_back(plainCover(source.y() + y * step, step, rows));
    }
    for (int x = 0; x < size.width(); ++x) {
        const double step = source.width() / size.width();
        across.push_back(plainCover(source.x() + x * step, step, width));
    }
    QImage out(size, QImage::Format_Grayscale8);
    client.readBatchStore([&](const BatchStore& store) {
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                float sum = 0.0f;
                for (const auto& [row, rowShare] : down[y]) {
                    const std::vector<std::uint8_t>& line = store.intensities[row];
                    float rowSum = 0.0f;
                    for (const auto& [point, pointShare] : across[x])
                        if (point < static_cast<int>(line.size()))
                            rowSum += pointShare * line[point];
                    sum += rowShare * rowSum;
                }
                out.scanLine(y)[x] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(sum, 0.0f, 255.0f)));
            }
    });
    return out;
}

// How many pixels of two gray images of one size differ, and where the first is.
std::string differingPixels(const QImage& image, const QImage& expected) {
    int count = 0;
    std::string first;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (image.constScanLine(y)[x] != expected.constScanLine(y)[x] && count++ == 0)
                first = " first at " + std::to_string(x) + ", " + std::to_string(y);
    return std::to_string(count) + first;
}

std::uint8_t variedIntensity(int row, int point) {
    return (131 * row + 29 * point + row * point) % 256;
}

// The client hands its stored rows out in chunks of 256.
class GrayBatchPictureChunksTest : public ::testing::Test {
  protected:
    void TearDown() override { reset_view_records(client); }

    // `rows` rows of `width` varied intensities, but every seventh row, which ends at two
    // thirds of the width, and row 3, which has none.
    void storeWithShortRows(int rows, int width) {
        fill_batch_store(
            client, rows, width, [](int, int) { return 0.0; }, variedIntensity);
        ClientTestAccess(client).changeBatchStore([&](BatchStore& store) {
            for (int r = 0; r < rows; r += 7) store.intensities[r].resize(width * 2 / 3);
            store.intensities[3].clear();
        });
    }

    LinelaserClient& client = LinelaserClient::instance();
};

// Batches of more rows than the overview's side, no multiple of a chunk, so that pixels' covers
// span the chunks' ends.
TEST_F(GrayBatchPictureChunksTest, ReadInChunksEachPixelIsThePlainWholeStoreAverageBitForBit) {
    const struct {
        const char* what;
        int rows;
        int width;
        QRectF detail;  // none: the overview
        QSize size;
    } cases[] = {
        {"overview, rows and points both shared between pixels", 2100, 2100, {}, {2048, 2048}},
        {"overview, points halved", 2100, 4096, {}, {2048, 2048}},
        {"overview, points as they are", 2300, 2000, {}, {2000, 2048}},
        // Two cells under each pixel, but not the next two of a halving.
        {"overview, 1.5 points and rows per pixel", 3072, 3072, {}, {2048, 2048}},
        {"detail, 4/3 points and rows per pixel", 2100, 2100, {300, 600, 1200, 1200},
         {900, 900}},
        {"detail from inside a point and a row", 2100, 2100, {100.25, 300.5, 1900, 1700},
         {600, 560}},
        {"detail finer than the intensities", 2100, 2100, {10, 100.5, 40, 300}, {97, 700}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeWithShortRows(c.rows, c.width);
        GrayBatchPicture picture;
        ASSERT_TRUE(picture.rebuild(client, c.width));
        const QImage image = c.detail.isNull() ? picture.overview()
                                               : picture.detail(client, c.detail, c.size);
        ASSERT_EQ(image.size(), c.size);
        const QRectF source = c.detail.isNull() ? QRectF(0, 0, c.width, c.rows) : c.detail;
        EXPECT_EQ(differingPixels(image, plainAverage(client, c.rows, c.width, source, c.size)),
                  "0");
    }
}

// Up to overviewSide squared points, whatever their shape, the overview is the image as it is;
// beyond, it is brought within overviewSide columns and rows.
TEST_F(GrayBatchPictureChunksTest, OverviewIsOneToOneUpToOverviewSideSquaredPoints) {
    const struct {
        const char* what;
        int rows;
        int width;
        QSize shown;
    } cases[] = {
        {"tall and narrow, 11 chunks and a part", 3000, 700, {700, 3000}},
        {"overviewSide squared points, square", 2048, 2048, {2048, 2048}},
        {"overviewSide squared points, wide", 1024, 4096, {4096, 1024}},
        {"overviewSide squared points, tall", 4096, 1024, {1024, 4096}},
        {"a row more", 1025, 4096, {2048, 1025}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeWithShortRows(c.rows, c.width);
        GrayBatchPicture picture;
        ASSERT_TRUE(picture.rebuild(client, c.width));
        ASSERT_EQ(picture.fullSize(), QSize(c.width, c.rows));
        ASSERT_EQ(picture.overview().size(), c.shown);
        EXPECT_EQ(differingPixels(picture.overview(),
                                  plainAverage(client, c.rows, c.width,
                                               QRectF(0, 0, c.width, c.rows), c.shown)),
                  "0");
    }
}

// The rebuild takes the batch lock for the row count, then for each chunk; a new batch begins
// after its first chunk or before its last.
TEST_F(GrayBatchPictureChunksTest, ANewBatchWhileTheRebuildReadsLeavesThePictureAsItWas) {
    constexpr int shownRows = 600;
    constexpr int rows = 1500;  // 6 chunks
    constexpr int width = 64;
    const auto other = [](int row, int point) -> std::uint8_t { return (row + point) % 200 + 50; };
    const struct {
        const char* what;
        int turns;
        int newRows;
        bool sameNumber;  // begun under the number of the batch before it
    } cases[] = {
        {"a short new batch after the first chunk", 2, 5, false},
        {"a new batch as long, after the first chunk", 2, rows, false},
        {"a new batch as long, before the last chunk", 6, rows, false},
        {"a new batch as long under the same number", 2, rows, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fill_batch_store(
            client, shownRows, width, [](int, int) { return 0.0; }, variedIntensity);
        GrayBatchPicture picture;
        ASSERT_TRUE(picture.rebuild(client, width));
        const QImage shown = picture.overview().copy();

        fill_batch_store(
            client, rows, width, [](int, int) { return 0.0; }, variedIntensity);
        ClientTestAccess(client).changeBatchStore([](BatchStore& store) { ++store.batchNo; });
        EXPECT_FALSE(runPassWithChangeAfterTurns(
            client, [&] { return picture.rebuild(client, width); }, c.turns,
            [&](BatchStore& store) {
                store.batchNo += c.sameNumber ? 0 : 1;
                store.storedRows = c.newRows;
                for (int r = 0; r < c.newRows; ++r) {
                    for (int p = 0; p < width; ++p) store.intensities[r][p] = other(r, p);
                    store.rowInfo[r].frameNumber = rows + 1 + r;
                }
            }));
        EXPECT_EQ(picture.fullSize(), QSize(width, shownRows));
        EXPECT_EQ(differingPixels(picture.overview(), shown), "0");
        EXPECT_TRUE(picture.detail(client, QRectF(0, 0, width, 10), QSize(width, 10)).isNull());

        // The next rebuild shows the new batch alone.
        ASSERT_TRUE(picture.rebuild(client, width));
        ASSERT_EQ(picture.fullSize(), QSize(width, c.newRows));
        int unlike = 0;
        for (int r = 0; r < c.newRows; ++r)
            for (int p = 0; p < width; ++p)
                unlike += qGray(picture.overview().pixel(p, r)) != other(r, p);
        EXPECT_EQ(unlike, 0);
    }
}

}  // namespace
