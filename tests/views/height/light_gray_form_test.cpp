// The gray-image page: rebuilt from the stored intensity rows only when its stack brings it
// to the front, and only from three rows on.
#include "views/height/light_gray_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QStackedWidget>

#include "support/client_fixture.h"

namespace {

class LightGrayFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int i = 0; i < 6; ++i) pages.addWidget(new QLabel(&pages));
        form.setHomePage(&pages);
    }
    void TearDown() override { reset_view_records(client); }

    static std::uint8_t intensity(int row, int point) { return (7 * row + point) % 251; }

    LinelaserClient& client = LinelaserClient::instance();
    QStackedWidget pages;
    LightGrayForm form;
};

TEST_F(LightGrayFormTest, TwoRowsLeaveThePageUnchanged) {
    fill_batch_store(
        client, 2, 64, [](int, int) { return 0.0; }, intensity);
    pages.setCurrentIndex(LightGrayForm::pageIndex);
    EXPECT_TRUE(form.image().isNull());
}

TEST_F(LightGrayFormTest, ThreeRowsBecomeAGrayImageOfTheProfileWidth) {
    // Rows shorter than the profile width leave the rest of their pixels black.
    const int stored_width = 2048;
    fill_batch_store(
        client, 3, stored_width, [](int, int) { return 0.0; }, intensity);
    pages.setCurrentIndex(LightGrayForm::pageIndex);

    const QImage image = form.image().toImage();
    ASSERT_EQ(image.size(), QSize(client.profileWidth(), 3));
    for (int r = 0; r < 3; ++r)
        for (int c : {0, 1, 700, stored_width - 1})
            EXPECT_EQ(qGray(image.pixel(c, r)), intensity(r, c)) << r << "," << c;
    ASSERT_GT(client.profileWidth(), stored_width);
    for (int r = 0; r < 3; ++r)
        for (int c : {stored_width, client.profileWidth() - 1})
            EXPECT_EQ(qGray(image.pixel(c, r)), 0) << r << "," << c;
}

TEST_F(LightGrayFormTest, OtherPagesDoNotRebuild) {
    fill_batch_store(
        client, 3, 16, [](int, int) { return 0.0; }, intensity);
    pages.setCurrentIndex(LightGrayForm::pageIndex);
    const qint64 first = form.image().cacheKey();

    fill_batch_store(
        client, 5, 16, [](int, int) { return 0.0; }, intensity);
    pages.setCurrentIndex(1);
    pages.setCurrentIndex(3);
    EXPECT_EQ(form.image().cacheKey(), first);
    EXPECT_EQ(form.image().height(), 3);

    pages.setCurrentIndex(LightGrayForm::pageIndex);
    EXPECT_EQ(form.image().height(), 5);
}

}  // namespace
