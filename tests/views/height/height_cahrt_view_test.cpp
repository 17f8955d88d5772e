#include "views/height/height_cahrt_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "support/mouse_input.h"
#include "support/qt_print.h"
#include "support/widget_render.h"
#include "views/height/height_x_table.h"

namespace {

// The default X table, built here from its definition: 4096 points 0.004 mm apart, centred.
QVector<double> defaultGrid() {
    QVector<double> x;
    for (int i = 0; i < 4096; ++i) x << i * 0.004 - 4095 * 0.004 / 2;
    return x;
}

// A chart of 800 x 600, laid out by a first replot, as the height view shows it. The X table
// is shared by every chart of the process: each test leaves the default one behind.
class HeightChartTest : public ::testing::Test {
  protected:
    HeightChartTest() {
        chart.resize(800, 600);
        chart.replot();
    }
    ~HeightChartTest() override { heightXTable() = HeightXTable(); }

    // The label the axis drew for a tick; a marker text when there was no such tick.
    static QString labelAt(QCPAxis* axis, double tick) {
        const QVector<double> ticks = axis->tickVector();
        for (int i = 0; i < ticks.size(); ++i) {
            if (std::abs(ticks[i] - tick) < 1e-6) return axis->tickVectorLabels().at(i);
        }
        return QStringLiteral("<no tick at %1>").arg(tick);
    }
    QString readout(const char* label) const { return chart.findChild<QLabel*>(label)->text(); }
    // The dashed grid graphs, in the order drawn: horizontal lines first.
    std::vector<QCPGraph*> gridGraphs() const {
        std::vector<QCPGraph*> found;
        for (int i = 0; i < chart.graphCount(); ++i) {
            if (chart.graph(i)->pen().style() == Qt::DashLine) found.push_back(chart.graph(i));
        }
        return found;
    }
    QCPItemPixmap* image() const {
        for (int i = 0; i < chart.itemCount(); ++i) {
            if (auto* pixmap = qobject_cast<QCPItemPixmap*>(chart.item(i))) return pixmap;
        }
        return nullptr;
    }
    QCPRange x() const { return chart.xAxis->range(); }
    QCPRange y() const { return chart.yAxis->range(); }

    HeightCahrtView chart;
};

TEST_F(HeightChartTest, LabelsColumnsInMillimetresAndRowsAsPositiveNumbers) {
    chart.resetAxes();
    chart.replot();
    EXPECT_EQ(labelAt(chart.xAxis, 0), "-8.190");
    EXPECT_EQ(labelAt(chart.xAxis, 4095), "8.190");
    EXPECT_EQ(labelAt(chart.xAxis, 4095.0 / 2), "-0.002");  // column 2047
    EXPECT_EQ(labelAt(chart.yAxis, -1500), "1500");
    EXPECT_EQ(labelAt(chart.yAxis, -3000), "3000");
    EXPECT_EQ(labelAt(chart.yAxis, 0), "0");
    EXPECT_EQ(chart.xAxis->tickVector().size(), 9);  // 8 columns, 10 rows
    EXPECT_EQ(chart.yAxis->tickVector().size(), 11);

    // Ticks past the last column read its value.
    chart.scrollX(1000);
    chart.replot();
    EXPECT_EQ(labelAt(chart.xAxis, 5095), "8.190");

    // A grid that starts at exactly 0 is labelled in whole numbers.
    QVector<double> indices;
    for (int i = 0; i < 4096; ++i) indices << i * 0.004;
    chart.setXTable(indices);
    chart.resetAxes();
    chart.replot();
    EXPECT_EQ(labelAt(chart.xAxis, 0), "0");
    EXPECT_EQ(labelAt(chart.xAxis, 4095), "16");
}

TEST_F(HeightChartTest, DrawsItsDashedGridOverTheVisibleRanges) {
    chart.replotGrid();
    const auto grid = gridGraphs();
    ASSERT_EQ(grid.size(), 18u);
    const double rows[] = {-300, -600, -900, -1200, -1500, -1800, -2100, -2400, -2700, -3000};
    for (int k = 0; k < 10; ++k) {
        const auto data = grid[k]->data();
        ASSERT_EQ(data->size(), 2);
        EXPECT_EQ(data->at(0)->value, rows[k]);
        EXPECT_EQ(data->at(1)->value, rows[k]);
        EXPECT_EQ(data->at(0)->key, 0);
        EXPECT_EQ(data->at(1)->key, 4095);
    }
    const double columns[] = {3584, 3073, 2562, 2051, 1540, 1029, 518, 7};
    for (int k = 0; k < 8; ++k) {
        const auto data = grid[10 + k]->data();
        ASSERT_EQ(data->size(), 2);
        EXPECT_EQ(data->at(0)->key, columns[k]);
        EXPECT_EQ(data->at(1)->key, columns[k]);
        EXPECT_EQ(grid[10 + k]->pen().color(), QColor(50, 50, 50, 200));
    }
    // Redrawn, not added again, for a new range.
    chart.setRanges(0, 800, -100, 0);
    chart.replotGrid();
    ASSERT_EQ(gridGraphs().size(), 18u);
    EXPECT_EQ(gridGraphs()[0]->data()->at(0)->value, -10);
    EXPECT_EQ(gridGraphs()[10]->data()->at(0)->key, 700);
}

TEST_F(HeightChartTest, ShowsTheABLinesAThirdInWithTheirReadOutInMillimetres) {
    chart.showABLines(0, 0);
    EXPECT_EQ(chart.abMarkers().current().a, 1365);
    EXPECT_EQ(chart.abMarkers().current().b, 2730);
    EXPECT_TRUE(chart.abMarkers().current().visible);
    EXPECT_FALSE(chart.abMarkers().current().horizontal);
    // Columns 1365 and 2730 of the default table.
    EXPECT_EQ(readout("label_t_10"), "光标A(X)");
    EXPECT_EQ(readout("label_t_11"), "-2.730");
    EXPECT_EQ(readout("label_t_20"), "光标B(X)");
    EXPECT_EQ(readout("label_t_21"), "2.730");
    EXPECT_EQ(readout("label_t_30"), "光标B-A");
    EXPECT_EQ(readout("label_t_31"), "5.460");
    EXPECT_TRUE(chart.findChild<QWidget*>("widget_text_4")->isHidden());
    EXPECT_FALSE(chart.abReadout().isHidden());
    EXPECT_EQ(chart.abReadout().geometry(), QRect(800 - 225, 600 - 100, 200, 70));

    chart.show();  // a hidden widget receives its resizes only when shown
    chart.resize(1000, 700);
    EXPECT_EQ(chart.abReadout().geometry(), QRect(775, 600, 200, 70));

    chart.hideABLines();
    EXPECT_TRUE(chart.abReadout().isHidden());
    EXPECT_FALSE(chart.abMarkers().current().visible);
    chart.resize(900, 700);  // hidden lines leave the read-out hidden
    EXPECT_TRUE(chart.abReadout().isHidden());
}

TEST_F(HeightChartTest, DraggingALineUpdatesTheReadOut) {
    chart.showABLines(0, 0);
    chart.setABLocked(true);
    const QPoint a(qRound(chart.xAxis->coordToPixel(1365)), 300);
    const QPoint target(qRound(chart.xAxis->coordToPixel(2048)), 300);
    press(chart, a);
    dragTo(chart, target);
    release(chart, target);
    const double column = chart.xAxis->pixelToCoord(target.x());
    const QVector<double> grid = defaultGrid();
    EXPECT_EQ(readout("label_t_11"), QString::number(grid[int(column)], 'f', 3));
    EXPECT_EQ(readout("label_t_21"), QString::number(grid[int(column + 1365)], 'f', 3));
}

TEST_F(HeightChartTest, TakesSensorXGridsOfAnyLengthForLabelsAndReadOut) {
    const QVector<double> before = defaultGrid();
    QVector<double> zeros(4096, 0.0);
    QVector<double> one{1.5};
    chart.setXTable(zeros);
    chart.setXTable(one);
    EXPECT_EQ(chart.xTableValue(4095), heightXTable().entry(4095));
    EXPECT_NEAR(chart.xTableValue(4095), before[4095], 1e-12);
    EXPECT_EQ(chart.xTableValue(4096), 0.0);

    QVector<double> full;
    for (int i = 0; i < 4096; ++i) full << (i - 2048) * 0.005;
    chart.setXTable(full);
    EXPECT_EQ(chart.xTableValue(4095), full[4095]);

    // Binned to 2048 points of 0.008 mm: column c reads point c / 2.
    QVector<double> half;
    for (int i = 0; i < 2048; ++i) half << (i - 1023.5) * 0.008;
    chart.setXTable(half);
    chart.resetAxes();
    chart.replot();
    EXPECT_EQ(labelAt(chart.xAxis, 4095), QString::number(half[2047], 'f', 3));
    EXPECT_EQ(labelAt(chart.xAxis, 0), QString::number(half[0], 'f', 3));
    chart.showABLines(0, 0);
    EXPECT_EQ(readout("label_t_11"), QString::number(half[682], 'f', 3));
    EXPECT_EQ(readout("label_t_21"), QString::number(half[1365], 'f', 3));
}

TEST_F(HeightChartTest, ZoomStepsStopAtTheirLimitsAndReportEachStep) {
    chart.setLines(30000);
    chart.resetAxes();
    QSignalSpy xSteps(&chart, &HeightCahrtView::signal_rangChangeX);
    QSignalSpy ySteps(&chart, &HeightCahrtView::signal_rangChangeY);

    for (int i = 0; i < 7; ++i) chart.zoomInX();
    EXPECT_EQ(xSteps.size(), 5);
    EXPECT_EQ(x(), QCPRange(500, 3595));
    EXPECT_EQ(xSteps.last().at(0).toPointF(), QPointF(500, 3595));
    EXPECT_EQ(xSteps.last().at(1).toDouble(), 0.0);
    EXPECT_EQ(xSteps.last().at(2).toDouble(), 4095.0);
    // The ticks keep dividing the visible range into 8 columns.
    chart.replot();
    const QVector<double> ticks = chart.xAxis->tickVector();
    ASSERT_EQ(ticks.size(), 9);
    EXPECT_DOUBLE_EQ(ticks.first(), 500);
    EXPECT_DOUBLE_EQ(ticks[1], 500 + 3095.0 / 8);
    EXPECT_DOUBLE_EQ(ticks.last(), 3595);

    for (int i = 0; i < 7; ++i) chart.zoomOutX();
    EXPECT_EQ(xSteps.size(), 10);
    EXPECT_EQ(x(), QCPRange(0, 4095));

    for (int i = 0; i < 12; ++i) chart.zoomInY();
    EXPECT_EQ(ySteps.size(), 10);
    // Ten steps of 500 rows off each end of 30000 rows leave 10000.
    EXPECT_EQ(y(), QCPRange(-25000, -5000));
    EXPECT_EQ(ySteps.last().at(1).toDouble(), -30000.0);
    for (int i = 0; i < 12; ++i) chart.zoomOutY();
    EXPECT_EQ(ySteps.size(), 20);
    EXPECT_EQ(y(), QCPRange(-30000, 0));
}

TEST_F(HeightChartTest, ZoomingOutPastTheFirstColumnStartsAtIt) {
    chart.zoomInX();
    chart.scrollX(50);  // [50, 3945]
    chart.zoomOutX();
    EXPECT_EQ(x().lower, 0);
    EXPECT_LE(x().upper, 4095);
}

TEST_F(HeightChartTest, ALeftDoubleClickResetsBothAxes) {
    chart.setLines(5000);
    chart.zoomInX();
    chart.zoomInY();
    chart.scrollY(-200);
    const QCPRange zoomedX = x();
    const QCPRange zoomedY = y();

    doubleClick(chart, {400, 300}, Qt::RightButton);
    EXPECT_EQ(x(), zoomedX);
    EXPECT_EQ(y(), zoomedY);

    QSignalSpy resets(&chart, &HeightCahrtView::signal_rangChangeY);
    doubleClick(chart, {400, 300}, Qt::LeftButton);
    EXPECT_EQ(x(), QCPRange(0, 4095));
    EXPECT_EQ(y(), QCPRange(-5000, 0));
    ASSERT_EQ(resets.size(), 1);
    EXPECT_EQ(resets[0].at(0).toPointF(), QPointF(-5000, 0));
}

TEST_F(HeightChartTest, StretchesTheImageOverAllColumnsAndTheGivenRows) {
    QCPItemPixmap* item = image();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->topLeft->coords(), QPointF(0, 0));
    EXPECT_EQ(item->bottomRight->coords(), QPointF(4095, -30000));

    // Before any picture a change to fewer rows has nothing to crop: the span stays.
    chart.setBackgroundImage(QPixmap(), 1200);
    chart.setLines(1000);
    EXPECT_TRUE(item->pixmap().isNull());
    EXPECT_EQ(item->bottomRight->coords(), QPointF(4095, -1200));

    QPixmap picture(64, 32);
    picture.fill(Qt::gray);
    chart.setBackgroundImage(picture, 1200);
    EXPECT_EQ(item->pixmap().size(), QSize(64, 32));
    EXPECT_EQ(item->bottomRight->coords(), QPointF(4095, -1200));
    EXPECT_EQ(gridGraphs().size(), 18u);  // the grid comes with the image

    // A null picture keeps the last one; the row count still applies.
    chart.setBackgroundImage(QPixmap(), 800);
    EXPECT_EQ(item->pixmap().size(), QSize(64, 32));
    EXPECT_EQ(item->bottomRight->coords(), QPointF(4095, -800));
}

// The chart's rows set anew under a shown picture, as the height view does when the batch size
// changes: the picture never spans more than the view's height, which it would be scaled to at
// every replot; one of fewer rows than the chart's stays until the next picture comes.
TEST_F(HeightChartTest, APictureNeverSpansMoreThanTheViewWhenTheRowCountChanges) {
    // A picture whose rows all differ, so that what stays of it shows which rows stayed.
    const auto rowsApart = [](int rows) {
        QImage picture(2048, rows, QImage::Format_RGB32);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(y % 256, y / 256, x % 256));
        return QPixmap::fromImage(picture);
    };
    const struct {
        const char* name;
        int pictureRows;  // of the picture, spanning `shownLines` rows
        int shownLines;
        int lines;
        int keptRows;        // of the picture that stay, from its top
        double spannedRows;  // by what stays: the kept rows' share of the rows first spanned
    } cases[] = {
        // 68.3 picture rows over the rows shown; 69 span 30000 * 69 / 2048 rows.
        {"to fewer rows", 2048, 30000, 1000, 69, 1010.7421875},
        {"to a few rows fewer", 2000, 2000, 1999, 1999, 1999},
        // A picture of one row looks the same over any span: it takes the rows shown.
        {"a one-row picture to fewer rows", 1, 30000, 1000, 1, 1000},
        {"to more rows", 1000, 1000, 30000, 1000, 1000},
        {"a one-row picture to more rows", 1, 1000, 30000, 1, 1000},
        {"to as many rows", 2000, 2000, 2000, 2000, 2000},
    };
    QCPItemPixmap* item = image();
    ASSERT_NE(item, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPixmap picture = rowsApart(c.pictureRows);
        chart.setLines(c.shownLines);
        chart.resetAxes();
        chart.setBackgroundImage(picture, c.shownLines);
        chart.setLines(c.lines);
        chart.resetAxes();
        chart.replotGrid();
        const QRectF spanned(item->topLeft->pixelPosition(), item->bottomRight->pixelPosition());
        // Never more than the view and one picture row, and over every row shown.
        EXPECT_LE(std::abs(spanned.height()),
                  chart.axisRect()->height() * (1.0 + 1.0 / c.keptRows) + 1.0);
        EXPECT_LE(item->bottomRight->coords().y(), -std::min(c.lines, c.shownLines));
        EXPECT_DOUBLE_EQ(item->bottomRight->coords().y(), -c.spannedRows);
        EXPECT_EQ(item->pixmap().toImage(), picture.copy(0, 0, 2048, c.keptRows).toImage());

        // The next picture spans the rows it is given.
        chart.setBackgroundImage(picture, c.lines);
        EXPECT_EQ(item->pixmap().cacheKey(), picture.cacheKey());
        EXPECT_EQ(item->bottomRight->coords(), QPointF(4095, -c.lines));
    }
}

TEST_F(HeightChartTest, SetsAndFitsItsDataGraph) {
    chart.setGraphData({10, 30, 20}, {-5, -1, -9});
    EXPECT_EQ(chart.graph(0)->data()->size(), 3);
    EXPECT_EQ(chart.graph(0)->data()->at(0)->key, 10);  // sorted by key
    chart.fitRanges();
    EXPECT_EQ(x(), QCPRange(10, 30));
    EXPECT_EQ(y(), QCPRange(-9, -1));
    chart.setGraphData({}, {});
    chart.fitRanges();  // nothing to fit: the ranges stay
    EXPECT_EQ(x(), QCPRange(10, 30));
}

TEST_F(HeightChartTest, RendersTheHeightImageUnderItsGridAndABLines) {
    // A scan of 1000 rows: heights rising from left to right (dark to bright), with a round
    // bright bump in the middle.
    QImage heights(512, 250, QImage::Format_Grayscale8);
    for (int row = 0; row < heights.height(); ++row) {
        for (int column = 0; column < heights.width(); ++column) {
            const double bump = std::hypot(column - 256, (row - 125) * 2.0) < 60 ? 80 : 0;
            const int gray = std::min(255, int(column * 160 / 511 + bump));
            heights.setPixelColor(column, row, QColor(gray, gray, gray));
        }
    }
    chart.setLines(1000);
    chart.resetAxes();
    chart.setBackgroundImage(QPixmap::fromImage(heights), 1000);
    chart.showABLines(0, 0);
    const QImage picture = renderWidget(chart);
    if (const char* path = std::getenv("CORVANE_SAVE_PICTURES")) {
        picture.save(QString::fromLocal8Bit(path) + QStringLiteral("/height_chart.png"));
    }
    const QRect plotArea = chart.axisRect()->rect();
    const int midRow = plotArea.center().y();
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(Qt::black));  // outside the axes
    const QColor left = picture.pixelColor(plotArea.left() + 20, plotArea.top() + 40);
    const QColor right = picture.pixelColor(plotArea.right() - 20, plotArea.top() + 40);
    EXPECT_LT(left.red(), right.red());
    EXPECT_EQ(left.red(), left.blue());  // gray
    // The bump at the centre is brighter than the ramp around it.
    const int centreColumn = qRound(chart.xAxis->coordToPixel(2048));
    const int centreRow = qRound(chart.yAxis->coordToPixel(-450));  // between grid lines
    EXPECT_GT(picture.pixelColor(centreColumn + 20, centreRow).red(),
              picture.pixelColor(centreColumn + 20, plotArea.top() + 40).red() + 40);
    // Both marker lines in cyan from top to bottom (smoothed over neighbouring pixels).
    for (const double column : {1365.0, 2730.0}) {
        const int x = qRound(chart.xAxis->coordToPixel(column));
        const auto cyanNear = [&](int y) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor c = picture.pixelColor(x + dx, y);
                if (c.green() > c.red() + 60 && c.blue() > c.red() + 60) return true;
            }
            return false;
        };
        EXPECT_TRUE(cyanNear(plotArea.top() + 30)) << column;
        EXPECT_TRUE(cyanNear(midRow)) << column;
    }
    // The read-out panel lies over the bottom right corner, tinted blue.
    const QColor underPanel = picture.pixelColor(800 - 225 + 100, 600 - 100 + 4);
    EXPECT_GT(underPanel.blue(), underPanel.red());
}

}  // namespace
