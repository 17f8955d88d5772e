/*
 * Tests OutLineChartView2, whose X and Z axis ranges start at minus to plus the limits passed to
 * setXLimits and setZLimits. Zooming works in levels, each trimming one step from each end of the
 * range and emitting signal_rangChangeX or signal_rangChangeY with the new (lower, upper). A step
 * that would leave no span is refused, as is a step past the allowed levels. New limits take
 * effect at the next setData, which resets both levels. The A/B marker readouts and a warning-free
 * lifecycle are checked as well.
 */
#include "views/profile/out_line_chart_view2.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

#include "support/message_capture.h"
#include "support/qt_print.h"

namespace {

// A chart of 800 x 600 laid out by a first replot, with the limits each test sets.
class ProfileChartTest : public ::testing::Test {
  protected:
    // The limits are set before the chart is created, so the new chart starts from them. The
    // resize and first replot give the axes their layout.
    void build(double xLimit, double zLimit) {
        setZLimits(zLimit);
        setXLimits(xLimit);
        // Any chart from an earlier build is destroyed and replaced.
        chart = std::make_unique<OutLineChartView2>();
        chart->resize(800, 600);
        chart->replot();
    }
    QCPRange x() const { return chart->xAxis->range(); }
    // yAxis carries the Z heights.
    QCPRange z() const { return chart->yAxis->range(); }
    // The readout is a QLabel found among the chart's children by its object name.
    QString readout(const char* label) const { return chart->findChild<QLabel*>(label)->text(); }

    std::unique_ptr<OutLineChartView2> chart;
};

TEST_F(ProfileChartTest, StepZoomTakesOneStepOffEachEndPerLevelUpToTheAllowedLevels) {
    // The initial range is -16000..16000, 32000 wide. Level n leaves 32000 - 2000n, so level 6 is
    // 20000 wide.
    build(16000, 15000);  // steps 1000 and 1000
    QSignalSpy xSteps(chart.get(), &OutLineChartView2::signal_rangChangeX);
    for (int level = 1; level <= 6; ++level) {
        const double upper = x().upper;
        // Each level drops upper by one step of 1000, and lower rises by the same amount.
        chart->zoomInX();
        EXPECT_EQ(chart->xZoomLevel(), level);
        EXPECT_DOUBLE_EQ(x().size(), 32000 - level * 1000 * 2) << level;
        EXPECT_DOUBLE_EQ(x().upper, upper - 1000) << level;
    }
    // X allows six levels, so a seventh call changes nothing and emits nothing.
    chart->zoomInX();  // past the levels
    EXPECT_EQ(chart->xZoomLevel(), 6);
    ASSERT_EQ(xSteps.size(), 6);
    EXPECT_EQ(xSteps.last().at(0).toPointF(), QPointF(x().lower, x().upper));
    // The caption divides each span by 8 divisions: X at 20000 / 8 = 2500, and Z, still unzoomed,
    // at 30000 / 8 = 3750.
    EXPECT_EQ(chart->caption(), "X:[2500.00mm/div]\nZ:[3750.00mm/div]");  // 20000/8, 30000/8

    // Zooming out retraces the same sizes and never leaves the limits.
    for (int level = 5; level >= 0; --level) {
        chart->zoomOutX();
        EXPECT_DOUBLE_EQ(x().size(), 32000 - level * 1000 * 2) << level;
        EXPECT_GE(x().lower, -16000);
        EXPECT_LE(x().upper, 16000);
    }
    chart->zoomOutX();  // already at level 0
    // Six zoom-ins plus six zoom-outs give 12 signals; the extra call at level 0 added none.
    EXPECT_EQ(xSteps.size(), 12);
    EXPECT_EQ(x(), QCPRange(-16000, 16000));

    QSignalSpy zSteps(chart.get(), &OutLineChartView2::signal_rangChangeY);
    // Z stops at five levels, giving 30000 - 10000 = 20000.
    for (int i = 0; i < 7; ++i) chart->zoomInZ();
    EXPECT_EQ(chart->zZoomLevel(), 5);
    EXPECT_EQ(zSteps.size(), 5);
    EXPECT_DOUBLE_EQ(z().size(), 30000 - 5 * 1000 * 2);
}

TEST_F(ProfileChartTest, AStepThatWouldLeaveNoSpanIsRefused) {
    // Millimetre limits give the step 500: with 1200 mm either side two steps fit, a third
    // would leave 2400 - 3000 < 0.
    build(1200, 1200);
    QSignalSpy xSteps(chart.get(), &OutLineChartView2::signal_rangChangeX);
    for (int i = 0; i < 6; ++i) chart->zoomInX();
    // After two steps of 500 on each end, 2400 - 2000 = 400 remains.
    EXPECT_EQ(chart->xZoomLevel(), 2);
    EXPECT_EQ(xSteps.size(), 2);
    EXPECT_DOUBLE_EQ(x().size(), 400);
    for (int i = 0; i < 6; ++i) chart->zoomInZ();
    EXPECT_EQ(chart->zZoomLevel(), 2);
    EXPECT_DOUBLE_EQ(z().size(), 400);
    // 400 / 8 = 50 for both axes.
    EXPECT_EQ(chart->caption(), "X:[50.00mm/div]\nZ:[50.00mm/div]");

    // The limits a real sensor gives: no step fits at all.
    setXLimits(8.0);
    // resetRanges applies the new ±8 limit immediately and returns to level 0.
    chart->resetRanges();
    chart->zoomInX();
    EXPECT_EQ(chart->xZoomLevel(), 0);
    EXPECT_EQ(x(), QCPRange(-8, 8));
}

TEST_F(ProfileChartTest, ANewZLimitResetsBothRangesAtTheNextProfile) {
    build(16000, 15000);
    // The first profile takes the limits as they stand, so the zoom afterwards starts from ±16000.
    chart->setData({-1, 0, 1}, {0.5, 0.25, 0});  // the first profile meets the limits
    chart->zoomInX();
    chart->zoomInZ();
    chart->setData({-1, 0, 1}, {0.5, 0.25, 0});  // unchanged limits: the zoom stays
    EXPECT_EQ(chart->xZoomLevel(), 1);

    setZLimits(9.9);
    setXLimits(8.0);
    QSignalSpy resets(chart.get(), &OutLineChartView2::signal_rangChangeY);
    // Only this setData sees the changed limits, so only it resets both levels, emitting once on Y
    // with the new ±9.9.
    chart->setData({-1, 0, 1}, {0.5, 0.25, 0});
    EXPECT_EQ(chart->xZoomLevel(), 0);
    EXPECT_EQ(chart->zZoomLevel(), 0);
    EXPECT_EQ(x(), QCPRange(-8, 8));
    EXPECT_EQ(z(), QCPRange(-9.9, 9.9));
    ASSERT_EQ(resets.size(), 1);
    EXPECT_EQ(resets[0].at(0).toPointF(), QPointF(-9.9, 9.9));
    EXPECT_EQ(chart->graph(0)->data()->at(0)->key, -1);  // the profile leads the width
    EXPECT_EQ(chart->graph(0)->data()->at(0)->value, 0.5);
    // Tick labels are computed at replot, so one is needed before reading them: nine ticks from -8
    // to 8 means a tick every 2.
    chart->replot();
    EXPECT_EQ(chart->xAxis->tickVectorLabels().first(), "-8.00");  // two decimals
    EXPECT_EQ(chart->xAxis->tickVectorLabels().last(), "8.00");
    EXPECT_EQ(chart->xAxis->tickVector().size(), 9);
}

TEST_F(ProfileChartTest, XLinesReadOutTheProfileHeightAtEachLine) {
    build(8.0, 6.6);
    QVector<double> xs, zs;
    for (int i = -8; i <= 8; ++i) {
        xs << i;
        zs << 2.0 * i;
    }
    chart->setData(xs, zs);
    // The readout shows each line's own X with the height of the first profile point at or beyond
    // it. The line at -2.5 reads point -2 (z = -4); the line at 3 reads point 3 (z = 6).
    chart->showXLines(-2.5, 3);
    // The first points at or beyond the lines: x = -2 and x = 3.
    EXPECT_EQ(readout("label_t_10"), "光标A(X,Z)");
    EXPECT_EQ(readout("label_t_11"), "(-2.500, -4.000)");
    EXPECT_EQ(readout("label_t_21"), "(3.000, 6.000)");
    EXPECT_FALSE(chart->abReadout().isHidden());
    // In the 800 × 600 chart the readout sits 25 px from the right edge (800 - 575 - 200) and 30
    // px from the bottom (600 - 500 - 70).
    EXPECT_EQ(chart->abReadout().geometry(), QRect(575, 500, 200, 70));

    // Locking applies to whichever pair of lines is showing.
    chart->setABLocked(true);  // the Z lines are hidden: the X lines lock
    EXPECT_TRUE(chart->xMarkers().current().locked);
    chart->hideABLines();
    EXPECT_TRUE(chart->abReadout().isHidden());
    EXPECT_FALSE(chart->xMarkers().current().visible);

    chart->showZLines(1.5, -0.5);
    // With Z lines showing, the readout switches to the Z-only caption form.
    EXPECT_EQ(readout("label_t_10"), "光标A(Z)");
    EXPECT_EQ(readout("label_t_31"), "2.000");
    chart->setABLocked(true);
    EXPECT_TRUE(chart->zMarkers().current().locked);
}

TEST_F(ProfileChartTest, ConstructsResizesAndClosesWithoutWarnings) {
    // Messages from Qt are collected from here on, including those raised while the chart is
    // destroyed at the end.
    message_capture messages;
    build(8.0, 6.6);
    chart->show();
    chart->resize(1000, 700);
    chart->setData({-1, 0, 1}, {0.5, 0.25, 0});
    chart->panX(1.5);
    // Panning keeps the 16-wide span and moves both ends: upper 8 + 1.5 = 9.5, lower 9.5 - 16 =
    // -6.5.
    EXPECT_DOUBLE_EQ(x().upper, 9.5);
    EXPECT_DOUBLE_EQ(x().lower, 9.5 - 16);
    chart->close();
    // The chart is destroyed while the capture is still active, so warnings at destruction count
    // too.
    chart.reset();
    EXPECT_EQ(messages.takenFromTheApplication(), QStringList());
}

}  // namespace
