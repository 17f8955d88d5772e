// The gray-image page: rebuilt from the stored intensity rows only when its stack brings it
// to the front, and only from three rows on.
#include "views/height/light_gray_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <cmath>

#include "app/pic_label.h"
#include "support/mouse_input.h"
#include "support/widget_render.h"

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

    // `rows` full-width rows of the given intensities, the page shown in a window of its size.
    template <typename Intensity>
    bool showPage(int rows, const Intensity& intensityOf) {
        fill_batch_store(
            client, rows, client.profileWidth(), [](int, int) { return 0.0; }, intensityOf);
        form.resize(617, 592);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) return false;
        pages.setCurrentIndex(LightGrayForm::pageIndex);
        return true;
    }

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

// A full batch shows as an overview; zoomed in as far as one screen pixel per intensity and
// beyond, the page shows every intensity as it was stored.
TEST_F(LightGrayFormTest, ZoomedPastTheOverviewTheIntensitiesShowAsStored) {
    const int rows = 6000;
    const int width = client.profileWidth();
    // Every row differs from the next, which the overview's pixels (three rows each) average
    // away; along a row, runs of 8 equal intensities.
    const auto blocky = [](int row, int point) {
        return static_cast<std::uint8_t>((row * 37 + point / 8 * 11) % 256);
    };
    ASSERT_TRUE(showPage(rows, blocky));
    EXPECT_EQ(form.picture().fullSize(), QSize(width, rows));
    EXPECT_LE(form.image().height(), GrayBatchPicture::overviewSide);

    PicLabel* label = form.findChild<PicLabel*>();
    ASSERT_NE(label, nullptr);
    while (label->visibleSourcePixels().height() < 2 * label->visibleSource().height())
        label->OnZoomInImage();
    // The page draws the part in view a moment after the last step: the points checked show
    // their intensities once it has, and never before, as the overview averages them.
    int checked = 0;
    const auto mismatches = [&](bool report) {
        const QImage shown = renderWidget(*label);
        const QRectF visible = label->visibleSource();
        const QRectF drawn(QPointF(0, 0), QSizeF(label->size()));
        int wrong = 0;
        checked = 0;
        for (int y = 20; y < shown.height() - 20; y += 37)
            for (int x = 20; x < shown.width() - 20; x += 41) {
                const double row = visible.y() + (y + 0.5) / drawn.height() * visible.height();
                const double point = visible.x() + (x + 0.5) / drawn.width() * visible.width();
                // Away from the edges of rows and runs, where rounding may pick the neighbour.
                if (std::fmod(row, 1.0) < 0.25 || std::fmod(row, 1.0) > 0.75 ||
                    std::fmod(point, 8.0) < 1.0 || std::fmod(point, 8.0) > 7.0)
                    continue;
                const int expected = blocky(static_cast<int>(row), static_cast<int>(point));
                if (qGray(shown.pixel(x, y)) != expected) ++wrong;
                if (report) {
                    EXPECT_EQ(qGray(shown.pixel(x, y)), expected) << x << ", " << y;
                }
                ++checked;
            }
        return wrong;
    };
    if (!QTest::qWaitFor([&] { return mismatches(false) == 0; }, 10000)) mismatches(true);
    EXPECT_GT(checked, 20);
}

// Every point's intensity differs from its neighbours' along the row, down the rows and
// diagonally, so a detail drawn one point or row off shows other grays.
std::uint8_t unlikeNeighbours(int row, int point) {
    return static_cast<std::uint8_t>((row * 37 + point * 11) % 256);
}

// The screen pixels of `shown` whose centre does not show the intensity of the row and point
// under it: how many, and the first few as "x, y: gray, expected". `visible` is the part of the
// full image the label shows, lying wholly inside it. Centres within 1/64 of a point or row of a
// cell's edge are left out: the painter steps through a picture in 16.16 fixed point, which
// moves a centre by up to about 1/100 of a point across the label.
struct MisplacedGrays {
    int count = 0;
    int checked = 0;
    QStringList first;
};

MisplacedGrays misplacedGrays(const QImage& shown, const QRectF& visible) {
    MisplacedGrays result;
    const auto nearEdge = [](double at) {
        const double within = at - std::floor(at);
        return within < 1.0 / 64 || within > 1.0 - 1.0 / 64;
    };
    for (int y = 0; y < shown.height(); ++y) {
        const double row = visible.y() + (y + 0.5) * visible.height() / shown.height();
        if (nearEdge(row)) continue;
        for (int x = 0; x < shown.width(); ++x) {
            const double point = visible.x() + (x + 0.5) * visible.width() / shown.width();
            if (nearEdge(point)) continue;
            ++result.checked;
            const int gray = qGray(shown.pixel(x, y));
            const int expected = unlikeNeighbours(static_cast<int>(row), static_cast<int>(point));
            if (gray == expected) continue;
            if (++result.count <= 5)
                result.first << QStringLiteral("%1, %2: %3, expected %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(gray)
                                    .arg(expected);
        }
    }
    return result;
}

// Zoomed to four screen pixels per point and row and beyond, the detail puts each intensity
// under the screen pixels that its point covers, out to the first and last row and point in
// view; also panned, where the view's edges cut the cells elsewhere.
TEST_F(LightGrayFormTest, ZoomedDetailShowsEachPointsIntensityUnderItsScreenPixels) {
    const int rows = 6000;  // beyond the overview's side: only the detail shows single rows
    const int width = client.profileWidth();
    ASSERT_TRUE(showPage(rows, unlikeNeighbours));
    ASSERT_LT(form.image().height(), rows);
    PicLabel* label = form.findChild<PicLabel*>();
    ASSERT_NE(label, nullptr);

    struct ZoomedView {
        const char* what;
        int pixelsPerPoint;  // at least
        QPoint drag;
    };
    const ZoomedView views[] = {
        {"four pixels per point, centred", 4, {}},
        {"four pixels per point, panned", 4, {-137, 89}},
        {"nine pixels per point, panned", 9, {61, -45}},
    };
    for (const ZoomedView& view : views) {
        SCOPED_TRACE(view.what);
        label->resetView();
        while (label->visibleSourcePixels().width() <
                   view.pixelsPerPoint * label->visibleSource().width() ||
               label->visibleSourcePixels().height() <
                   view.pixelsPerPoint * label->visibleSource().height())
            label->OnZoomInImage();
        const QPoint from(300, 300);
        press(*label, from);
        dragTo(*label, from + view.drag);
        release(*label, from + view.drag);
        // Inside the image, the part in view spans the whole label.
        const QRectF visible = label->visibleSource();
        ASSERT_TRUE(QRectF(QPointF(1, 1), QSizeF(width - 2, rows - 2)).contains(visible));

        // The page draws the detail a moment after the last step of the view.
        MisplacedGrays misplaced;
        const bool placed = QTest::qWaitFor(
            [&] {
                misplaced = misplacedGrays(renderWidget(*label), visible);
                return misplaced.count == 0;
            },
            10000);
        EXPECT_TRUE(placed) << misplaced.count << " of " << misplaced.checked
                            << " pixels misplaced: "
                            << misplaced.first.join(QStringLiteral("; ")).toStdString();
        EXPECT_GT(misplaced.checked, label->width() * label->height() * 9 / 10);
    }
}

}  // namespace
