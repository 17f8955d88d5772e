// The gray page's picture: an overview within 2,048 x 2,048 pixels of the stored intensities,
// and sharper pictures of parts of it read again from the batch while it is the same.
#include "views/height/gray_batch_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/client/client_test_access.h"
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

}  // namespace
