/*
 * Drives the height-display dialog through its child widgets and the process-wide client, checking
 * the form as built, marker drags on the histogram bar, grab and cursor zones, automatic
 * placement, the restore and exit paths, histogram counting from the client's batch store, the two
 * ramps and the painted bar. The bar maps heights linearly onto rows 10 (upper limit) to 220
 * (lower limit), so a height h shows on row 220 - (h - lower) / (upper - lower) * 210. Markers
 * move only once setLimits has given a non-empty range, and mouse tests need showAndPaint first,
 * because the bar is laid out at its first paint.
 */
#include "views/height_range/d3d_set_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>

#include "app/client/client_test_access.h"
#include "app/client/linelaser_client.h"
#include "support/batch_lock_turns.h"
#include "support/client_fixture.h"
#include "support/widget_render.h"
#include "views/height_range/d3dheight_set.h"

namespace {

// QTest's move of Qt 5 only sets the cursor, which the offscreen platform does not turn into an
// event, so the move is sent directly. The bar drags by its own press and release, whatever
// buttons a move reports.
void moveMouse(QWidget* widget, QPoint to) {
    // The global position is derived from the same local point, so both coordinates the event
    // carries agree.
    QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// The dialog reads the process-wide client: each case starts from an empty batch, the
// device facts of a fresh client and the initial time-axis rows.
class D3dSetDialogTest : public testing::Test {
  protected:
    // Resetting before and after keeps rows stored by one case out of the next, since every dialog
    // reads the same client singleton.
    void SetUp() override { reset_view_records(LinelaserClient::instance()); }
    void TearDown() override { reset_view_records(LinelaserClient::instance()); }

    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning void;
    // the message names the missing object.
    template <typename T>
    static T* child(D3dSetDialog& dialog, const char* name) {
        T* found = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static d3dheight_set* bar(D3dSetDialog& dialog) {
        return child<d3dheight_set>(dialog, "widget_hset");
    }
    static double spinValue(D3dSetDialog& dialog, const char* name) {
        return child<QDoubleSpinBox>(dialog, name)->value();
    }
    static void click(D3dSetDialog& dialog, const char* name) {
        QTest::mouseClick(child<QAbstractButton>(dialog, name), Qt::LeftButton);
    }
    // Shows the dialog and waits for its first paint, which lays out the bar.
    static void showAndPaint(D3dSetDialog& dialog) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // repaint paints synchronously, so the layout that the marker rows depend on exists before
        // any mouse event is sent.
        bar(dialog)->repaint();
        ASSERT_TRUE(bar(dialog)->bar().laidOut());
    }
    // The bar's histogram columns are x 60 to 110.
    static constexpr int insideX = 80;
};

TEST_F(D3dSetDialogTest, FormAsBuilt) {
    D3dSetDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("高度图像显示设定"));
    // Size, minimum and maximum are equal, so the dialog cannot be resized.
    EXPECT_EQ(dialog.size(), QSize(250, 420));
    EXPECT_EQ(dialog.minimumSize(), QSize(250, 420));
    EXPECT_EQ(dialog.maximumSize(), QSize(250, 420));
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);

    struct Text {
        const char* name;
        const char* text;
    };
    const Text buttons[] = {{"pushButton_height_auto", "自动调整"},
                            {"pushButton_ok", "确定"},
                            {"pushButton_cancal", "还原"},
                            {"radioButton_auto_up", "上方优先"},
                            {"radioButton_auto_down", "下方优先"}};
    for (const Text& t : buttons)
        EXPECT_EQ(child<QAbstractButton>(dialog, t.name)->text(), QString::fromUtf8(t.text));
    const Text groups[] = {{"groupBox", "高度缩放设定(mm)"},
                           {"groupBox_3", "自动调整"},
                           {"groupBox_2", "时间轴取样（1-15000）"}};
    for (const Text& t : groups)
        EXPECT_EQ(child<QGroupBox>(dialog, t.name)->title(), QString::fromUtf8(t.text));
    const Text labels[] = {
        {"label", "上限"}, {"label_2", "下限"}, {"label_3", "上限"}, {"label_4", "下限"}};
    for (const Text& t : labels)
        EXPECT_EQ(child<QLabel>(dialog, t.name)->text(), QString::fromUtf8(t.text));

    EXPECT_EQ(bar(dialog)->geometry(), QRect(10, 20, 120, 231));
    // All four boxes share the -1000..1000 range with two decimals; the pair whose names contain
    // "range" is disabled and the min/max pair is editable.
    for (const char* name : {"doubleSpinBox_range_min", "doubleSpinBox_range_max",
                             "doubleSpinBox_min", "doubleSpinBox_max"}) {
        SCOPED_TRACE(name);
        const auto* box = child<QDoubleSpinBox>(dialog, name);
        EXPECT_EQ(box->minimum(), -1000.0);
        EXPECT_EQ(box->maximum(), 1000.0);
        EXPECT_EQ(box->decimals(), 2);
        const bool allowedRange = QByteArray(name).contains("range");
        EXPECT_EQ(box->isEnabled(), !allowedRange);
    }
    // The time-axis boxes hold 1..15000 even though their group is hidden.
    EXPECT_EQ(child<QSpinBox>(dialog, "spinBox_ymin")->value(), 1);
    EXPECT_EQ(child<QSpinBox>(dialog, "spinBox_ymax")->value(), 15000);
    EXPECT_TRUE(child<QGroupBox>(dialog, "groupBox_2")->isHidden());

    auto* up = child<QRadioButton>(dialog, "radioButton_auto_up");
    auto* down = child<QRadioButton>(dialog, "radioButton_auto_down");
    EXPECT_TRUE(up->isChecked());
    ASSERT_NE(up->group(), nullptr);
    EXPECT_EQ(up->group(), down->group());
    EXPECT_TRUE(up->group()->exclusive());
}

TEST_F(D3dSetDialogTest, DraggingMovesTheMarkersWithinTheBarAndFillsTheSpinBoxes) {
    D3dSetDialog dialog;
    dialog.setLimits(-6, 6);
    dialog.setCurrentRange(-2, 2);
    showAndPaint(dialog);
    d3dheight_set* widget = bar(dialog);
    QSignalSpy ranges(widget, &d3dheight_set::signal_now_range_change);
    // With limits -6..6, the range -2..2 puts max 2 on row 220 - 8 / 12 * 210 = 80 and min -2 on
    // row 220 - 4 / 12 * 210 = 150.
    ASSERT_EQ(widget->bar().upperMarkerRow(), 80);
    ASSERT_EQ(widget->bar().lowerMarkerRow(), 150);

    // A press and release without a move emits nothing.
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(insideX, 80));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(insideX, 80));
    EXPECT_EQ(ranges.count(), 0);

    // One row down: -6 + (220 - 81) / 210 * 12 = 1.942857..., shown with two decimals.
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(insideX, 80));
    moveMouse(widget, QPoint(insideX, 81));
    // Each accepted step emits one signal carrying (min, max): index 0 is the lower height and
    // index 1 the upper.
    ASSERT_EQ(ranges.count(), 1);
    EXPECT_NEAR(ranges[0][1].toFloat(), 1.942857f, 1e-5);
    EXPECT_NEAR(ranges[0][0].toFloat(), -2.0f, 1e-5);
    EXPECT_DOUBLE_EQ(spinValue(dialog, "doubleSpinBox_max"), 1.94);
    EXPECT_DOUBLE_EQ(spinValue(dialog, "doubleSpinBox_min"), -2.0);

    // The upper marker cannot reach or pass the lower one, nor leave the top of the bar.
    moveMouse(widget, QPoint(insideX, 150));
    moveMouse(widget, QPoint(insideX, 9));
    EXPECT_EQ(widget->bar().upperMarkerRow(), 81);
    // Row 10 is the top of the bar, so the upper marker shows the upper limit, 6.0.
    moveMouse(widget, QPoint(insideX, 10));
    EXPECT_EQ(widget->bar().upperMarkerRow(), 10);
    EXPECT_DOUBLE_EQ(spinValue(dialog, "doubleSpinBox_max"), 6.0);
    // Outside the histogram's columns the drag stops following, until the pointer returns.
    moveMouse(widget, QPoint(30, 40));
    EXPECT_EQ(widget->bar().upperMarkerRow(), 10);
    moveMouse(widget, QPoint(insideX, 40));
    EXPECT_EQ(widget->bar().upperMarkerRow(), 40);
    // After release, moves no longer drag, whether or not they land inside the columns.
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(insideX, 40));
    moveMouse(widget, QPoint(insideX, 60));
    EXPECT_EQ(widget->bar().upperMarkerRow(), 40) << "released: moving drags nothing";

    // The lower marker: never past the upper one, never below row 220.
    ranges.clear();
    // Row 152 is two rows from the lower marker on 150 and far from the upper one on 40, so this
    // press grabs the lower marker.
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(insideX, 152));
    // Row 221 lies below the bar and row 40 is the upper marker's row, so neither move is taken
    // and no signal is sent.
    moveMouse(widget, QPoint(insideX, 221));
    moveMouse(widget, QPoint(insideX, 40));
    EXPECT_EQ(widget->bar().lowerMarkerRow(), 150);
    EXPECT_EQ(ranges.count(), 0);
    moveMouse(widget, QPoint(insideX, 220));
    moveMouse(widget, QPoint(insideX, 41));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(insideX, 41));
    EXPECT_EQ(widget->bar().lowerMarkerRow(), 41);
    ASSERT_EQ(ranges.count(), 2);
    EXPECT_NEAR(ranges[0][0].toFloat(), -6.0f, 1e-5);  // row 220: the lower limit
    const double lowerAt41 = -6 + (220.0 - 41) / 210 * 12;
    EXPECT_NEAR(ranges[1][0].toFloat(), lowerAt41, 1e-5);
    // The spin box rounds to two decimals: -6 + 179 / 210 * 12 = 4.228571 shows as 4.23.
    EXPECT_NEAR(spinValue(dialog, "doubleSpinBox_min"), std::round(lowerAt41 * 100) / 100, 1e-9);
    // Row 40 gives 4.2857, and the 0.005 tolerance allows for the spin box's two-decimal rounding.
    EXPECT_NEAR(spinValue(dialog, "doubleSpinBox_max"), -6 + (220.0 - 40) / 210 * 12, 0.005);
}

TEST_F(D3dSetDialogTest, APressNearBothMarkersGrabsTheUpperOne) {
    D3dSetDialog dialog;
    // With 210 millimetres over 210 rows, max 120 sits on row 100 and min 117 on row 103, three
    // rows apart.
    dialog.setLimits(0, 210);          // one millimetre per row: row y stands for 220 - y
    dialog.setCurrentRange(117, 120);  // upper marker on row 100, lower on row 103
    showAndPaint(dialog);
    d3dheight_set* widget = bar(dialog);
    ASSERT_EQ(widget->bar().upperMarkerRow(), 100);
    ASSERT_EQ(widget->bar().lowerMarkerRow(), 103);

    struct Case {
        int pressRow;
        HeightHistogramBar::Drag grabbed;
    };
    // The cases show that the upper marker is taken whenever the press is within three rows of it,
    // even on the lower marker's own row 103; otherwise the lower marker within three rows;
    // otherwise nothing.
    const Case cases[] = {{101, HeightHistogramBar::Drag::upper},
                          {103, HeightHistogramBar::Drag::upper},  // 3 from both
                          {104, HeightHistogramBar::Drag::lower},
                          {106, HeightHistogramBar::Drag::lower},
                          {107, HeightHistogramBar::Drag::none},
                          {97, HeightHistogramBar::Drag::upper},
                          {96, HeightHistogramBar::Drag::none}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressRow);
        QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(insideX, c.pressRow));
        EXPECT_EQ(widget->bar().drag(), c.grabbed);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(insideX, c.pressRow));
        // Every release ends the drag, whichever marker was taken.
        EXPECT_EQ(widget->bar().drag(), HeightHistogramBar::Drag::none);
    }
    // Left of the histogram a press grabs nothing, even on a marker's row.
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(59, 100));
    EXPECT_EQ(widget->bar().drag(), HeightHistogramBar::Drag::none);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(59, 100));
}

TEST_F(D3dSetDialogTest, TheResizeCursorShowsWithinTwoPixelsOfAMarker) {
    D3dSetDialog dialog;
    dialog.setLimits(-6, 6);
    dialog.setCurrentRange(-2, 2);  // rows 80 and 150
    showAndPaint(dialog);
    d3dheight_set* widget = bar(dialog);
    struct Case {
        int row;
        Qt::CursorShape cursor;
    };
    // Rows 78 and 82 are two from the marker on 80 and give the resize cursor; 77 and 83 are three
    // away and do not. Row 115 lies midway between the markers.
    const Case cases[] = {{78, Qt::SizeVerCursor},  {82, Qt::SizeVerCursor},
                          {83, Qt::ArrowCursor},    {77, Qt::ArrowCursor},
                          {148, Qt::SizeVerCursor}, {115, Qt::ArrowCursor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Moves carry no button here, so the cursor follows hover alone.
        moveMouse(widget, QPoint(insideX, c.row));
        EXPECT_EQ(widget->cursor().shape(), c.cursor);
    }
}

TEST_F(D3dSetDialogTest, AutomaticPlacementFollowsThePriorityButtons) {
    // Two peaks of stored heights, 4.0 and -3.0, each in one bin of -6..6.
    LinelaserClient& client = LinelaserClient::instance();
    // Four rows of 100 points: rows 0 and 1 hold 4.0 and rows 2 and 3 hold -3.0, 200 heights each.
    fill_batch_store(client, 4, 100, [](int row, int) { return row < 2 ? 4.0 : -3.0; });
    D3dSetDialog dialog;
    dialog.setLimits(-6, 6);
    dialog.setCurrentRange(-6, 6);
    const std::vector<int>& lengths = bar(dialog)->bar().barLengths();
    // One bin per bar row, 210 in all.
    ASSERT_EQ(lengths.size(), 210u);
    // Height 4.0 lies 10 / 12 of the way up -6..6: (1 - 10 / 12) * 210 = 35.
    const int upperBin = static_cast<int>((1 - 10.0 / 12) * 210);
    // Height -3.0 lies 3 / 12 of the way up: (1 - 3 / 12) * 210 = 157.5, truncated to 157.
    const int lowerBin = static_cast<int>((1 - 3.0 / 12) * 210);
    // Both peaks hold equal counts, so both are normalised to the full 50 pixels.
    ASSERT_EQ(lengths[static_cast<std::size_t>(upperBin)], 50);
    ASSERT_EQ(lengths[static_cast<std::size_t>(lowerBin)], 50);

    struct Case {
        const char* radio;
        int peakBin;
    };
    const Case cases[] = {{"radioButton_auto_down", lowerBin}, {"radioButton_auto_up", upperBin}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        // The priority is chosen before the automatic button is pressed; the placement reads the
        // checked radio button.
        click(dialog, c.radio);
        click(dialog, "pushButton_height_auto");
        // The empty bins on either side of the one-bin peak, on row bin + 10.
        EXPECT_EQ(bar(dialog)->bar().upperMarkerRow(), c.peakBin - 1 + 10);
        EXPECT_EQ(bar(dialog)->bar().lowerMarkerRow(), c.peakBin + 1 + 10);
        double min = 0;
        double max = 0;
        dialog.currentRange(&min, &max);
        // The lower peak gives an upper marker on row 166: -6 + 54 / 210 * 12 = -2.914.
        const double expectedMax = -6 + (220.0 - (c.peakBin - 1 + 10)) / 210 * 12;
        const double expectedMin = -6 + (220.0 - (c.peakBin + 1 + 10)) / 210 * 12;
        EXPECT_NEAR(max, expectedMax, 0.005);
        EXPECT_NEAR(min, expectedMin, 0.005);
    }
}

TEST_F(D3dSetDialogTest, RestoreTakesTheLimitsAndTheClampedRowsAndCloses) {
    LinelaserClient& client = LinelaserClient::instance();
    HeightDisplayRange range = client.copyHeightRange();
    // The client stores rows 7..30000, and the dialog's row range is expected to clamp the last to
    // 15000.
    range.rowFirst = 7;  // rowLast stays at its initial 30000
    ClientTestAccess(client).setHeightRange(range);
    D3dSetDialog dialog;
    // -5.5 and 8.25 are exact in binary, so the exact comparisons below hold after float-to-double
    // conversion.
    dialog.setLimits(-5.5f, 8.25f);
    dialog.setCurrentRange(-1, 1);
    // The zero-time timer fires once exec's event loop is running, since exec does not return
    // until the dialog closes.
    QTimer::singleShot(0, &dialog, [&] { click(dialog, "pushButton_cancal"); });
    dialog.exec();
    EXPECT_FALSE(dialog.isVisible());
    double min = 0;
    double max = 0;
    dialog.currentRange(&min, &max);
    EXPECT_EQ(min, -5.5);
    EXPECT_EQ(max, 8.25);
    std::uint16_t ymin = 0;
    std::uint16_t ymax = 0;
    dialog.getYRange(&ymin, &ymax);
    EXPECT_EQ(ymin, 7);
    EXPECT_EQ(ymax, 15000);
}

TEST_F(D3dSetDialogTest, EveryWayOutKeepsTheChosenRange) {
    struct Case {
        const char* name;
        // Capture-free lambdas convert to this plain function pointer.
        void (*leave)(D3dSetDialog&);
    };
    const Case cases[] = {
        {"OK", [](D3dSetDialog& d) { click(d, "pushButton_ok"); }},
        {"title bar", [](D3dSetDialog& d) { d.close(); }},
        {"Escape", [](D3dSetDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D3dSetDialog dialog;
        dialog.setLimits(-6, 6);
        dialog.setCurrentRange(-2, 2);
        // The drag runs inside exec's loop, after the dialog is shown and painted.
        QTimer::singleShot(0, &dialog, [&] {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            d3dheight_set* widget = bar(dialog);
            widget->repaint();
            QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(insideX, 80));
            // Row 115 is midway between 10 and 220: -6 + 105 / 210 * 12 = 0.0.
            moveMouse(widget, QPoint(insideX, 115));  // the middle: 0.0
            QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(insideX, 115));
            c.leave(dialog);
        });
        dialog.exec();
        EXPECT_FALSE(dialog.isVisible());
        // Starting both outputs at 1, which matches neither expected value, shows that
        // currentRange writes both.
        double min = 1;
        double max = 1;
        dialog.currentRange(&min, &max);
        EXPECT_EQ(min, -2.0);
        // Escape and the title bar close keep the dragged range just as OK does.
        EXPECT_EQ(max, 0.0);
    }
}

TEST_F(D3dSetDialogTest, CurrentRangeBeforeTheLimitsMovesNothing) {
    LinelaserClient& client = LinelaserClient::instance();
    fill_batch_store(client, 3, 10, [](int, int) { return 1.0; });
    D3dSetDialog dialog;
    QSignalSpy ranges(bar(dialog), &d3dheight_set::signal_now_range_change);
    // The 3D profile dialog's order: range first, limits after.
    dialog.setCurrentRange(-2, 2);
    EXPECT_EQ(bar(dialog)->bar().upperMarkerRow(), 20);
    EXPECT_EQ(bar(dialog)->bar().lowerMarkerRow(), 80);
    // Nor does the automatic placement, which has no histogram yet.
    click(dialog, "pushButton_height_auto");
    EXPECT_EQ(ranges.count(), 0);
    double min = 0;
    double max = 0;
    dialog.currentRange(&min, &max);
    EXPECT_EQ(min, -2.0);
    EXPECT_EQ(max, 2.0);

    // setLimits does not re-place the markers from the range given earlier, even after layout.
    dialog.setLimits(-6, 6);
    showAndPaint(dialog);
    EXPECT_EQ(bar(dialog)->bar().upperMarkerRow(), 20) << "setLimits leaves the markers";
}

TEST_F(D3dSetDialogTest, TheHistogramCountsEveryStoredRowWithinTheProfileWidth) {
    // Three rows of 4100 points, one height per row (1.0, 2.0, 3.0), an invalid point in
    // each, and four points past the 4096 of a profile in a height of their own (5.0).
    LinelaserClient& client = LinelaserClient::instance();
    // Each row counts 4096 points less the invalid one, 4095 heights.
    fill_batch_store(client, 3, 4100, [](int row, int point) {
        if (point == 7) return -9999.0;
        return point >= 4096 ? 5.0 : row + 1.0;
    });
    D3dSetDialog dialog;
    // Heights 1.0, 2.0 and 3.0 land in bins 87, 70 and 52: for 1.0, (1 - 7 / 12) * 210 = 87.5,
    // truncated.
    const auto binOf = [](double v) { return static_cast<std::size_t>((1 - (v + 6) / 12) * 210); };
    dialog.setLimits(-6, 6);
    std::vector<int> expected(210, 0);
    for (const double height : {1.0, 2.0, 3.0}) expected[binOf(height)] = 4095;
    EXPECT_EQ(bar(dialog)->bar().binCounts(), expected);

    // With no rows stored the histogram stays as it was.
    client.clearBatchRows();
    // With no rows stored, the new limits neither recount nor rebin the old counts.
    dialog.setLimits(-12, 12);
    EXPECT_EQ(bar(dialog)->bar().binCounts(), expected);
}

TEST_F(D3dSetDialogTest, TheHistogramCountsOneBatchWhenTheStoreChangesDuringThePass) {
    // 1,000 rows of 1.0 mm, several of the client's chunks of 256 rows, and 300 rows of
    // 3.0 mm stored after them; a new batch is 3.0 mm throughout.
    constexpr int oldRows = 1000;
    constexpr int chunkRows = 256;
    constexpr int width = 64;
    const auto newBatch = [](int rows) {
        // A new batch is marked by a bumped batch number and new heights in its first rows.
        return [rows](BatchStore& store) {
            ++store.batchNo;
            store.storedRows = rows;
            for (int r = 0; r < rows; ++r)
                std::fill(store.heights[r].begin(), store.heights[r].end(), 3.0);
        };
    };
    struct Case {
        const char* name;
        int passTurns;  // 1: after the pass's count of the stored rows; 2: after its first chunk
        std::function<void(BatchStore&)> change;
        int rowsOf1mm, rowsOf3mm;
    };
    // The cases expect the pass to count the number of rows stored when it starts; a new batch
    // seen after the first 256-row chunk stops it with that chunk counted, and a new batch seen
    // before it is counted whole if it is as long as the old, and otherwise leaves the old
    // histogram.
    const Case cases[] = {
        {"rows added after the first chunk", 2,
         [](BatchStore& store) { store.storedRows = oldRows + 300; }, oldRows, 0},
        {"a new batch as long as the old after the first chunk", 2, newBatch(oldRows), chunkRows,
         0},
        {"a short new batch after the first chunk", 2, newBatch(5), chunkRows, 0},
        {"the rows dropped after the first chunk", 2,
         [](BatchStore& store) { store.storedRows = 0; }, chunkRows, 0},
        {"a new batch as long as the old before the first chunk", 1, newBatch(oldRows), 0,
         oldRows},
        // The histogram stays as the whole old batch left it.
        {"a short new batch before the first chunk", 1, newBatch(5), oldRows, 0},
    };
    const auto binOf = [](double v) { return static_cast<std::size_t>((1 - (v + 6) / 12) * 210); };
    LinelaserClient& client = LinelaserClient::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows 1000..1299 already hold 3.0, but only the first 1000 are marked stored, so growing
        // storedRows later exposes them.
        fill_batch_store(client, oldRows + 300, width,
                         [](int row, int) { return row < oldRows ? 1.0 : 3.0; });
        ClientTestAccess(client).changeBatchStore(
            [](BatchStore& store) { store.storedRows = oldRows; });
        D3dSetDialog dialog;
        dialog.setLimits(-6, 6);
        std::vector<int> expected(210, 0);
        expected[binOf(1.0)] = oldRows * width;
        ASSERT_EQ(bar(dialog)->bar().binCounts(), expected) << "a pass left alone counts all rows";

        // setLimits starts the counting pass, and the change is applied after the given number of
        // turns of it.
        runPassWithChangeAfterTurns(client, [&] { dialog.setLimits(-6, 6); }, c.passTurns,
                                    c.change);

        expected[binOf(1.0)] = c.rowsOf1mm * width;
        expected[binOf(3.0)] = c.rowsOf3mm * width;
        EXPECT_EQ(bar(dialog)->bar().binCounts(), expected);
        // The fullest bin is 1.0's whenever any of its rows were counted.
        const int fullest = c.rowsOf1mm > 0 ? binOf(1.0) : binOf(3.0);
        EXPECT_EQ(bar(dialog)->bar().barLengths()[fullest], 50) << "normalised";
    }
}

TEST_F(D3dSetDialogTest, TheRampsAreEmbeddedAndTheColourModeSwitchesThem) {
    const QImage gray(QStringLiteral(":/res/res/imgs/gray.png"));
    ASSERT_EQ(gray.size(), QSize(50, 255));
    EXPECT_TRUE(gray.isGrayscale());
    for (int y = 0; y < 255; ++y) {
        // The grey ramp runs from 255 at the top to 0 at the bottom, one level per row, and is the
        // same in every column.
        ASSERT_EQ(qGray(gray.pixel(0, y)), 255 - y) << y;
        ASSERT_EQ(gray.pixel(49, y), gray.pixel(0, y)) << y;
    }

    const QImage colour(QStringLiteral(":/res/res/img2/img-jianbian.png"));
    ASSERT_EQ(colour.size(), QSize(30, 204));
    EXPECT_EQ(colour.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(colour.pixelColor(29, 203), QColor(0, 0, 255));
    // Top to bottom: red, yellow, green, cyan, blue, each colour near a quarter step further.
    const QColor stops[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // The stops sit on rows 0, 50, 101, 152 and 203.
        EXPECT_TRUE(colourNear(colour.pixelColor(15, i * 203 / 4), stops[i], 5));
    }

    D3dSetDialog dialog;
    // Mode 0 uses the grey ramp, white at the top; mode 1 uses the colour ramp, red at the top.
    EXPECT_EQ(bar(dialog)->gradient().toImage().pixelColor(0, 0), QColor(255, 255, 255));
    dialog.setColorMode(1);
    EXPECT_EQ(bar(dialog)->gradient().toImage().pixelColor(0, 0), QColor(255, 0, 0));
    dialog.setColorMode(0);
    EXPECT_EQ(bar(dialog)->gradient().toImage().pixelColor(0, 0), QColor(255, 255, 255));
}

TEST_F(D3dSetDialogTest, PaintsGradientFanMarkersAndBins) {
    // Limits 0..210: bin i holds the heights just below 210 - i. Bin 50 gets the most heights
    // (a 50-pixel bar), bin 120 a tenth of them (5 pixels, drawn 10 long).
    LinelaserClient& client = LinelaserClient::instance();
    // 100 heights of 159.5 fall in bin 210 - 159.5 = 50.5, truncated to 50, and 10 heights of 89.5
    // fall in bin 120.
    fill_batch_store(client, 1, 110, [](int, int point) { return point < 100 ? 159.5 : 89.5; });
    set_device_info(client, DeviceInfo{QString(), 0.0, 210.0, 0.0, 200.0, 8.0});
    D3dSetDialog dialog;
    dialog.setLimits(0, 210);
    // On 0..210, max 180 shows on row 40 and min 40 on row 180.
    dialog.setCurrentRange(40, 180);  // markers on rows 40 and 180
    const QImage picture = renderWidget(*bar(dialog));
    const std::vector<int>& lengths = bar(dialog)->bar().barLengths();
    ASSERT_EQ(lengths[50], 50);
    // 10 / 100 * 50 = 5, plus 0.99, truncates to 5.
    ASSERT_EQ(lengths[120], 5);

    const QColor orange(255, 128, 0);
    const QColor binBlue(0, 0, 200);
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::white)) << "the frame";
    EXPECT_TRUE(colourNear(picture.pixelColor(25, 11), QColor(255, 255, 255), 3));
    EXPECT_TRUE(colourNear(picture.pixelColor(25, 218), QColor(0, 0, 0), 20));
    EXPECT_EQ(picture.pixelColor(60, 100), QColor(Qt::green)) << "the histogram's frame";
    EXPECT_EQ(picture.pixelColor(100, 100), QColor(Qt::white)) << "the histogram's face";
    for (const int row : {40, 180}) {
        EXPECT_EQ(picture.pixelColor(56, row), orange) << row;
        EXPECT_EQ(picture.pixelColor(109, row), orange) << row;
    }
    // Bin 50 is drawn on row 60, and its full 50 pixels reach column 109.
    EXPECT_EQ(picture.pixelColor(109, 60), binBlue) << "the fullest bin reaches the end";
    // Bin 120 is drawn on row 130; its 5 pixels are drawn 10 long, from column 60 to about 70, so
    // column 72 stays white.
    EXPECT_EQ(picture.pixelColor(69, 130), binBlue) << "a short bin is drawn twice as long";
    EXPECT_EQ(picture.pixelColor(72, 130), QColor(Qt::white));
    // Row 90 shows bin 80, which holds nothing.
    EXPECT_EQ(picture.pixelColor(100, 90), QColor(Qt::white)) << "an empty bin";
    // The fan: from the gradient's corners to the markers' left ends.
    const QRect fan = areaOf(picture, [](QColor c) { return c == QColor(Qt::black); });
    // The fan's black pixels span columns 40..54 over the bar's rows 10..220.
    EXPECT_EQ(fan, QRect(QPoint(40, 10), QPoint(54, 220)));  // the markers start at 55
}

}  // namespace
