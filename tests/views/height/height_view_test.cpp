// The height view's form, its buttons, and a tick that closes a finished export's indicator
// while no sensor is connected; the profile's X grid, the batch lines, the chart's zoom, A/B and
// scroll controls, the range dialog, batch starts at changing sizes and the 3D button's
// refusals. Addresses 127.0.140.1 to 127.0.140.29.
#include "views/height/height_view.h"
#include "views/height/height_x_table.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "app/wait_loading_dialog.h"
#include "settings_in_temp_folder.h"
#include "support/client_fixture.h"
#include "support/modal_answer.h"
#include "support/temp_dir.h"
#include "views/3d/height_mesh_builder.h"
#include "views/height/cv_mat_conversion.h"
#include "views/height/height_cahrt_view.h"
#include "views/height/height_display_image.h"
#include "views/height/height_gray.h"

namespace {

std::string address(int last) { return "127.0.140." + std::to_string(last); }

// An ASSERT here returns only from this helper, so a missing button is reported by name and the
// calling test continues with its next step.
void clickButton(HeightView& view, const char* name) {
    auto* button = view.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

struct axis_ranges {
    double xLower, xUpper, yLower, yUpper;
};

// Collects all four axis bounds so one case can compare the whole visible window of the chart at
// once.
axis_ranges rangesOf(const HeightCahrtView& chart) {
    return {chart.xAxis->range().lower, chart.xAxis->range().upper, chart.yAxis->range().lower,
            chart.yAxis->range().upper};
}

// EXPECT_DOUBLE_EQ allows a few units in the last place, so bounds reached through zoom and scroll
// arithmetic compare equal to the written numbers.
void expectRanges(const HeightCahrtView& chart, const axis_ranges& expected, const char* what) {
    const axis_ranges shown = rangesOf(chart);
    EXPECT_DOUBLE_EQ(shown.xLower, expected.xLower) << what;
    EXPECT_DOUBLE_EQ(shown.xUpper, expected.xUpper) << what;
    EXPECT_DOUBLE_EQ(shown.yLower, expected.yLower) << what;
    EXPECT_DOUBLE_EQ(shown.yUpper, expected.yUpper) << what;
}

// The chart starts on columns 0..4095 and rows 0..-3000; a zoom step takes 100 columns or
// 500 rows off both ends.
constexpr axis_ranges fullRanges{0, 4095, -3000, 0};

TEST(HeightView, ButtonColumnShowsItsToolTipsAndHidesTheZoomButtons) {
    HeightView view;
    const struct {
        const char* name;
        const char* tip;
        bool visible;
    } buttons[] = {
        {"pushButton_y_zoom_in", "Z轴放大", false},
        {"pushButton_y_zoom_out", "Z轴缩小", false},
        {"pushButton_x_zoom_in", "X轴放大", false},
        {"pushButton_x_zoom_out", "X轴缩小", false},
        {"pushButton_xy_zoom_reset", "重置XZ轴", true},
        {"pushButton_ABLine", "横光标", true},
        {"pushButton_abline_hide", "隐藏光标", true},
        {"pushButton_abline_both", "选择双光标", false},
        {"pushButton_outcsv", "导出csv,tiff,pcd,ply", true},
        {"pushButton_height_set", "高度范围设置", true},
        {"pushButton_3d", "3d模型", true},
    };
    // isVisible is false for every widget until its window is shown, so the view is shown before
    // the visible flags are compared.
    view.show();
    for (const auto& b : buttons) {
        auto* button = view.findChild<QPushButton*>(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.tip)) << b.name;
        EXPECT_EQ(button->isVisible(), b.visible) << b.name;
        EXPECT_EQ(button->size(), QSize(30, 30)) << b.name;
    }
    EXPECT_EQ(view.button3d()->objectName(), "pushButton_3d");
}

// The view records are reset, so no batch is stored and each of the two buttons must refuse with
// exactly one message box.
TEST(HeightView, WithoutDataTheRangeAndExportButtonsRefuse) {
    reset_view_records(LinelaserClient::instance());
    HeightView view;
    for (const char* name : {"pushButton_height_set", "pushButton_outcsv"}) {
        // A fresh answerer for each button makes boxes() hold only the box raised by that button's
        // click.
        modal_answerer answers(modal_answer::button(QMessageBox::Ok));
        view.findChild<QPushButton*>(name)->click();
        ASSERT_EQ(answers.boxes().size(), 1u) << name;
        EXPECT_EQ(answers.boxes()[0].text, "没有数据!") << name;
        EXPECT_EQ(answers.boxes()[0].title, "提示") << name;
    }
}

TEST(HeightView, TheTickClosesAFinishedExportWhilePausedAndDisconnected) {
    LinelaserClient& client = LinelaserClient::instance();
    ASSERT_FALSE(client.isConnected());
    keep_settings_in_temp_folder();
    // Three rows of four points at 1 mm give the export something to write.
    fill_batch_store(client, 3, 4, [](int, int) { return 1.0; });
    temp_dir dir;
    HeightView view;
    view.setActive(false);
    // The answerer answers the file dialog with a path in the temporary folder, which is where the
    // existence check below looks.
    modal_answerer answers(
        modal_answer::file(QString::fromStdString((dir.path() / "h.csv").string())));
    view.findChild<QPushButton*>("pushButton_outcsv")->click();
    ASSERT_TRUE(view.exportControl().running());
    EXPECT_TRUE(view.exportControl().indicator()->isVisible());
    // qWaitFor keeps calling the tick, with events processed between calls, for up to 20 s until
    // running() turns false. The view is inactive and no sensor is connected, so the tick runs
    // only for the export.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            view.slot_ShowVedio();
            return !view.exportControl().running();
        },
        20000))
        << "the indicator stayed up";
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "h.csv"));
    // The stored rows are cleared because the single client instance carries them into later
    // tests.
    reset_view_records(client);
}

TEST(HeightView, ChartControlsZoomScrollAndPlaceTheABLines) {
    using step = std::function<void(HeightView&)>;
    // Wraps a button click as a step so that clicks and direct slot calls can share one list.
    const auto click = [](const char* name) {
        return step([name](HeightView& view) { clickButton(view, name); });
    };
    const struct {
        const char* name;
        std::vector<step> steps;
        axis_ranges expected;
    } cases[] = {
        {"Z zoom in", {click("pushButton_y_zoom_in")}, {0, 4095, -2500, -500}},
        {"Z zoom in twice",
         {click("pushButton_y_zoom_in"), click("pushButton_y_zoom_in")},
         {0, 4095, -2000, -1000}},
        {"Z zoom in and out",
         {click("pushButton_y_zoom_in"), click("pushButton_y_zoom_out")},
         fullRanges},
        {"X zoom in", {click("pushButton_x_zoom_in")}, {100, 3995, -3000, 0}},
        {"X zoom in and out",
         {click("pushButton_x_zoom_in"), click("pushButton_x_zoom_out")},
         fullRanges},
        {"scroll right",
         {[](HeightView& v) { v.slot_ScroolWidget_X(200); }},
         {200, 4295, -3000, 0}},
        // The scroll bar counts rows downwards; the chart's rows are negative.
        {"scroll down",
         {[](HeightView& v) { v.slot_ScroolWidget_Y(100); }},
         {0, 4095, -3100, -100}},
        {"reset after zooms and scrolls",
         {click("pushButton_x_zoom_in"), click("pushButton_y_zoom_in"),
          [](HeightView& v) { v.slot_ScroolWidget_X(50); }, click("pushButton_xy_zoom_reset")},
         fullRanges},
    };
    // Each case builds a fresh view so no zoom or scroll carries over between cases. The steps run
    // in order before the four bounds are compared. For example, scroll right by 200 moves both X
    // bounds by 200 and keeps the span 4095.
    for (const auto& c : cases) {
        HeightView view;
        for (const step& s : c.steps) s(view);
        expectRanges(*view.chart(), c.expected, c.name);
    }
}

TEST(HeightView, ABButtonsShowHideAndLockTheLines) {
    HeightView view;
    view.resize(749, 735);
    view.show();
    // Reads the markers' state again on every call, so each check sees the result of the latest
    // click.
    const auto& ab = [&]() -> const qcustomplot_alline::ABStruct& {
        return view.chart()->abMarkers().current();
    };
    clickButton(view, "pushButton_x_zoom_in");  // columns 100..3995
    clickButton(view, "pushButton_ABLine");
    EXPECT_TRUE(ab().visible);
    EXPECT_DOUBLE_EQ(ab().a, 100 + 3895 / 3.0);  // a third into the visible columns
    EXPECT_DOUBLE_EQ(ab().b, 3995 - 3895 / 3.0);
    clickButton(view, "pushButton_abline_hide");
    EXPECT_FALSE(ab().visible);

    clickButton(view, "pushButton_ABLine");
    clickButton(view, "pushButton_xy_zoom_reset");
    EXPECT_FALSE(ab().visible) << "the reset hides the lines";
    expectRanges(*view.chart(), fullRanges, "reset");

    // The first click locks the lines, so the lines start unlocked and each click of the two-line
    // button toggles the lock.
    for (bool locked : {true, false, true}) {
        clickButton(view, "pushButton_abline_both");
        EXPECT_EQ(ab().locked, locked);
    }
}

// The client's X values are replaced by a grid that starts at -20 mm and steps by 0.01 mm, and
// updateProfileX must carry it into the chart's column labels. For example, column 2048 reads -20
// + 20.48 = 0.48.
TEST(HeightView, ProfileGridBecomesTheChartsColumnLabels) {
    LinelaserClient& client = LinelaserClient::instance();
    ASSERT_FALSE(client.isConnected());
    const int width = client.profileWidth();  // the chart's 4096 columns without a sensor
    ASSERT_EQ(width, 4096);
    ClientTestAccess access(client);
    // The old X values and the Z values are kept so the grid can be swapped back at the end; Z is
    // written back unchanged both times.
    const std::vector<double> before = access.profileX();
    const std::vector<double> z = access.profileZ();
    std::vector<double> grid(width);
    for (int i = 0; i < width; ++i) grid[i] = -20.0 + 0.01 * i;
    access.setProfile(grid, z);
    HeightView view;
    view.updateProfileX();
    for (int i : {0, 1, 2048, 4095})
        EXPECT_NEAR(view.chart()->xTableValue(i), -20.0 + 0.01 * i, 1e-12) << "column " << i;
    access.setProfile(before, z);
    // Every chart of the process labels its columns from this one table: the next test's
    // chart starts from the table as it is without a sensor.
    heightXTable() = HeightXTable();
}

// The view is given 700 lines and zoomed in X, then updateBatchLines runs. The lowest row becomes
// minus the batch size with a minimum of 10, and stays at -700 when the size is 0 or no sensor is
// connected. X returns to 0..4095 in every case.
TEST(HeightView, BatchLinesFollowTheBatchSizeAndTheAxesAlwaysReset) {
    const struct {
        const char* name;
        int lastAddress;  // 0: no sensor
        std::uint32_t batchSize;
        double lowestRow;
    } cases[] = {
        {"batch size 500", 1, 500, -500},
        {"batch size under 10 shows 10 lines", 2, 5, -10},
        {"batch size 0 keeps the lines", 3, 0, -700},
        {"no sensor keeps the lines", 0, 0, -700},
    };
    for (const auto& c : cases) {
        // A case with address 0 makes no fixture, so the client stays disconnected for that case.
        std::unique_ptr<client_fixture> fixture;
        if (c.lastAddress != 0) {
            // Register 293 is preset to the case's batch size on the sensor the fixture connects
            // to.
            fixture = std::make_unique<client_fixture>(
                address(c.lastAddress).c_str(), std::vector<register_preset>{{293, c.batchSize}});
            ASSERT_EQ(fixture->connect(), 0) << c.name;
        }
        HeightView view;
        view.chart()->setLines(700);
        // The X zoom shows that updateBatchLines also resets the X range to all columns.
        clickButton(view, "pushButton_x_zoom_in");
        view.updateBatchLines();
        expectRanges(*view.chart(), {0, 4095, c.lowestRow, 0}, c.name);
    }
}

// The device's Z range -6..6 mm: the automatic mapping gives 0 mm gray 138.
void setSixMillimetreZRange(LinelaserClient& client) {
    DeviceInfo info;
    info.zMin = -6.0;
    info.zMax = 6.0;
    set_device_info(client, info);
}

// The range button on a stored batch: the dialog starts from the display range within the
// device's Z range, and even a cancelled dialog switches to the fixed mapping of its range,
// after which the next tick redraws every stored row.
TEST(HeightView, RangeDialogRedrawsTheBatchWithTheFixedMapping) {
    keep_settings_in_temp_folder();
    // With registers 138 and 293 both at 10 and batch mode on, the view builds its image with 10
    // rows, as checked below.
    client_fixture fixture(address(4).c_str(),
                           {{clientRegisters::batchMode, 1}, {138, 10}, {293, 10}});
    ASSERT_EQ(fixture.connect(), 0);
    LinelaserClient& client = fixture.client;
    setSixMillimetreZRange(client);
    ClientTestAccess access(client);
    // The test starts on the automatic mapping: the stored range is copied, its fixed flag is
    // cleared and the range is written back.
    HeightDisplayRange range = client.copyHeightRange();
    range.fixedRange = false;
    access.setHeightRange(range);
    const int width = client.profileWidth();
    fill_batch_store(client, 4, width, [](int row, int) { return row == 0 ? 0.0 : 3.0; });
    HeightView view;
    ASSERT_EQ(view.imageFeed().image().rows, 10);
    // One tick converts the four stored rows; the other six image rows stay black.
    view.slot_ShowVedio();
    ASSERT_EQ(view.imageFeed().converted(), 4);
    // Automatic mapping: v / 6 * 118 + 138.
    EXPECT_EQ(view.imageFeed().image().at<std::uint8_t>(0, 5), 138);
    EXPECT_EQ(view.imageFeed().image().at<std::uint8_t>(1, 5), 197);

    // A display range of -2..2 lies inside the device's -6..6, so the cancelled dialog keeps it as
    // the fixed range.
    range = client.copyHeightRange();
    range.low = -2.0;
    range.high = 2.0;
    access.setHeightRange(range);
    modal_answerer answers(modal_answer::cancel());
    clickButton(view, "pushButton_height_set");
    ASSERT_EQ(answers.boxes().size(), 1u);
    EXPECT_EQ(answers.boxes()[0].kind, "D3dSetDialog");
    EXPECT_TRUE(answers.problems().isEmpty()) << answers.problems().join('\n').toStdString();
    range = client.copyHeightRange();
    EXPECT_TRUE(range.fixedRange);
    EXPECT_DOUBLE_EQ(range.low, -2.0);
    EXPECT_DOUBLE_EQ(range.high, 2.0);
    // No row is converted and pixel (1, 5) is black again, so the image was rebuilt before any
    // redraw.
    EXPECT_EQ(view.imageFeed().converted(), 0);
    EXPECT_EQ(view.imageFeed().image().at<std::uint8_t>(1, 5), 0) << "the image was not cleared";
    // The next tick converts all four rows again from row 0. Row 0 gives (0 + 2) / 4 * 236 = 118,
    // and row 1 gives (3 + 2) / 4 * 236 = 295, which is clamped to 255.
    view.slot_ShowVedio();
    EXPECT_EQ(view.imageFeed().converted(), 4);
    // Fixed mapping [-2, 2]: (v + 2) / 4 * 236, above 255 clamped.
    EXPECT_EQ(view.imageFeed().image().at<std::uint8_t>(0, 5), 118);
    EXPECT_EQ(view.imageFeed().image().at<std::uint8_t>(1, 5), 255);

    // The automatic mapping is put back and the stored rows are cleared, so later tests start from
    // neither this range nor these rows.
    range.fixedRange = false;
    access.setHeightRange(range);
    reset_view_records(client);
}

// qRgb sets alpha to 255, so a pixel counts only when it is opaque black.
bool allBlack(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != qRgb(0, 0, 0)) return false;
    return true;
}

// Returns the first pixmap item on the chart, the picture this test compares with the image, or
// null when the chart has none.
QCPItemPixmap* shownPicture(const HeightCahrtView& chart) {
    for (int i = 0; i < chart.itemCount(); ++i)
        if (auto* picture = qobject_cast<QCPItemPixmap*>(chart.item(i))) return picture;
    return nullptr;
}

// Batch starts at sizes up, down and up again on one view, each batch drawn in part: the view's
// image and the chart's picture are black at the start, and once rows are drawn they are what a
// fresh black image of the batch size (at least 10 rows) gives, whatever earlier batches left in
// the view.
TEST(HeightView, EachBatchStartAtAnotherSizeIsBlackThenDrawsAsAFreshImage) {
    client_fixture fixture(address(14).c_str(), {{clientRegisters::batchMode, 1}});
    ASSERT_EQ(fixture.connect(), 0);
    LinelaserClient& client = fixture.client;
    setSixMillimetreZRange(client);
    const HeightGrayMapping mapping{false, 0.0, 0.0, -6.0, 6.0};
    const int width = client.profileWidth();
    HeightView view;
    QCPItemPixmap* picture = shownPicture(*view.chart());
    ASSERT_NE(picture, nullptr);
    const struct {
        int batchSize;
        int drawn;
        int rows;  // of the image
    } batches[] = {{1000, 1000, 1000}, {3000, 3000, 3000}, {200, 150, 200},
                   {4, 3, 10},         {3000, 2000, 3000}, {1000, 700, 1000}};
    double level = -5.5;  // each batch its own heights, unlike any row an earlier one left
    for (const auto& batch : batches) {
        SCOPED_TRACE(batch.batchSize);
        // Both registers take the batch size before the batch state changes, so the new batch is
        // built at that size.
        for (std::uint32_t reg : {138u, 293u})
            fixture.set_device_register(reg, static_cast<std::uint32_t>(batch.batchSize));
        // State 1 starts a batch and rebuilds the image at its size; a size under 10 still gives
        // 10 rows, as the {4, 3, 10} entry expects.
        view.slot_laser_batch_state(1);
        const cv::Mat& image = view.imageFeed().image();
        ASSERT_EQ(image.rows, batch.rows);
        ASSERT_EQ(image.cols, width);
        EXPECT_EQ(cv::countNonZero(image), 0);
        EXPECT_TRUE(allBlack(picture->pixmap().toImage()));
        // The picture spans columns up to 4095 and rows down to minus the image rows, for example
        // -200 for the 200-row batch.
        EXPECT_EQ(picture->bottomRight->coords(), QPointF(4095, -batch.rows));

        level += 1.5;
        fill_batch_store(client, batch.drawn, width,
                         [level](int row, int point) { return level + (row + point) % 7 * 0.1; });
        view.slot_ShowVedio();
        ASSERT_EQ(view.imageFeed().converted(), batch.drawn);
        // The expected image comes from the same conversion applied to a zeroed image of the
        // batch's rows, so any pixel left by an earlier, larger batch shows up as a difference.
        cv::Mat fresh = cv::Mat::zeros(batch.rows, width, CV_8UC1);
        client.readBatchStore([&](const BatchStore& store) {
            convertHeightRows(store.heights, 0, batch.drawn, width, mapping, fresh);
        });
        EXPECT_EQ(cv::countNonZero(image != fresh), 0);
        // A fresh display image is fed the same rows, so stale pixels in the view's own display
        // image would make the two pictures differ.
        HeightDisplayImage freshDisplay;
        freshDisplay.reset(batch.rows, width);
        freshDisplay.update(fresh, 0, batch.drawn);
        EXPECT_TRUE(picture->pixmap().toImage() ==
                    CVS::cvMatToQPixmap(freshDisplay.picture()).toImage());
        EXPECT_EQ(picture->bottomRight->coords(), QPointF(4095, -batch.rows));
    }
    reset_view_records(client);
}

// The 3D button needs batch mode and stored rows before it asks for the render mode.
TEST(HeightView, ThreeDButtonRefusesWithoutABatch) {
    keep_settings_in_temp_folder();
    const struct {
        const char* name;
        int lastAddress;
        std::uint32_t batchMode;
        int rows;
        const char* text;
    } cases[] = {
        {"batch mode off, no rows", 10, 0, 0, "没有开启批处理!"},
        {"batch mode off, rows stored", 11, 0, 5, "没有开启批处理!"},
        {"batch mode on, no rows", 12, 1, 0, "没有数据!"},
    };
    // The mesh edge threshold is read before the cases so that each refusal can be shown to leave
    // it unchanged.
    const float threshold = meshEdgeThreshold();
    for (const auto& c : cases) {
        client_fixture fixture(address(c.lastAddress).c_str(),
                               {{clientRegisters::batchMode, c.batchMode}});
        ASSERT_EQ(fixture.connect(), 0) << c.name;
        // Stored rows are cleared before a case fills its own and again after it, so no rows cross
        // between cases or tests.
        reset_view_records(fixture.client);
        if (c.rows > 0)
            fill_batch_store(fixture.client, c.rows, fixture.client.profileWidth(),
                             [](int, int) { return 1.0; });
        HeightView view;
        // The answerer presses OK on the one notice a refusal raises.
        modal_answerer answers(modal_answer::button(QMessageBox::Ok));
        clickButton(view, "pushButton_3d");
        ASSERT_EQ(answers.boxes().size(), 1u) << c.name;
        const modal_box& box = answers.boxes()[0];
        EXPECT_EQ(box.kind, "QMessageBox") << c.name;
        EXPECT_EQ(box.title, "提示") << c.name;
        EXPECT_EQ(box.text, QString::fromUtf8(c.text)) << c.name;
        // The refusal is a plain notice with only an OK button, which is also its default.
        EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok)) << c.name;
        EXPECT_EQ(box.defaultButton, QMessageBox::Ok) << c.name;
        // No cloud window is opened, so the refusal happens before any rendering.
        EXPECT_EQ(view.currentCloudWindow(), nullptr) << c.name;
        EXPECT_EQ(meshEdgeThreshold(), threshold) << c.name;
        reset_view_records(fixture.client);
    }
}

TEST(HeightView, CancelledRenderDialogChangesNothing) {
    keep_settings_in_temp_folder();
    client_fixture fixture(address(13).c_str(), {{clientRegisters::batchMode, 1}});
    ASSERT_EQ(fixture.connect(), 0);
    fill_batch_store(fixture.client, 5, fixture.client.profileWidth(),
                     [](int, int) { return 1.0; });
    const float threshold = meshEdgeThreshold();
    // Batch mode is on and five rows are stored, so the click reaches the render dialog, which the
    // answerer cancels.
    meshEdgeThreshold() = 0.75f;  // not the render dialog's fineness
    HeightView view;
    modal_answerer answers(modal_answer::cancel());
    clickButton(view, "pushButton_3d");
    ASSERT_EQ(answers.boxes().size(), 1u);
    EXPECT_EQ(answers.boxes()[0].kind, "select_vtk_dialg");
    EXPECT_FLOAT_EQ(meshEdgeThreshold(), 0.75f);
    EXPECT_EQ(view.currentCloudWindow(), nullptr);
    // The threshold is shared by the whole process, so the test puts back the value it found.
    meshEdgeThreshold() = threshold;
    reset_view_records(fixture.client);
}

}  // namespace
