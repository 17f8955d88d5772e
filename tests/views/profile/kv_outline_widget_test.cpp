#include "views/profile/kv_outline_widget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>

#include "support/client_fixture.h"
#include "support/mouse_input.h"
#include "support/qt_print.h"
#include "support/widget_render.h"

namespace {

// Pixels of the plot at 600 x 400 with the sensor's default ranges: X -8 to 8 mm over pixels
// 60 to 585, Z -6.6 to 6.6 mm over pixels 370 up to 15.
int pixelOfX(double x) { return static_cast<int>(60 + 525 * (x + 8) / 16); }
int pixelOfZ(double z) { return static_cast<int>(370 - 355 * (z + 6.6) / 13.2); }

void wheel(QWidget& w, int angle) {
    const QPoint at(300, 200);
    QWheelEvent event(at, w.mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&w, &event);
}

// A profile of 17 points at whole millimetres from -8 to 8 with Z = slope × X.
QVector<double> wholeMillimetres() {
    QVector<double> x;
    for (int i = -8; i <= 8; ++i) x << i;
    return x;
}
QVector<double> sloped(double slope) {
    QVector<double> z;
    for (const double x : wholeMillimetres()) z << slope * x;
    return z;
}

// The client's device facts at their defaults, before the widget reads them.
struct default_device {
    default_device() { set_device_info(LinelaserClient::instance(), DeviceInfo{}); }
};

// A profile plot of 600 x 400 with a fresh A/B record, as the profile sub-window holds it.
class KvOutlineWidgetTest : public ::testing::Test {
  protected:
    KvOutlineWidgetTest() {
        KvOutlineWidget::sharedAbRecord = {};
        widget.resize(600, 400);
        QCoreApplication::sendPostedEvents();
    }
    ~KvOutlineWidgetTest() override { KvOutlineWidget::sharedAbRecord = {}; }

    const PlotCanvas& canvas() const { return widget.plotCanvas(); }
    QString label(const char* name) const {
        return widget.abPanel().findChild<QLabel*>(name)->text();
    }
    bool rowHidden(int n) const {
        return widget.abPanel()
            .findChild<QWidget*>(QStringLiteral("widget_text_%1").arg(n))
            ->isHidden();
    }

    default_device device;
    KvOutlineWidget widget;
};

TEST_F(KvOutlineWidgetTest, TakesItsRangesFromTheSensor) {
    EXPECT_EQ(canvas().image().size(), QSize(600, 400));
    EXPECT_TRUE(canvas().yUp());
    EXPECT_EQ(canvas().plotLeft(), 60);
    EXPECT_EQ(canvas().plotTop(), 15);
    EXPECT_EQ(canvas().plotRight(), 585);
    EXPECT_EQ(canvas().plotBottom(), 370);
    EXPECT_EQ(canvas().viewX(), QVector2D(-8, 8));
    EXPECT_EQ(canvas().limitX(), QVector2D(-8, 8));
    EXPECT_EQ(canvas().viewY(), QVector2D(-6.6f, 6.6f));
    EXPECT_EQ(canvas().limitY(), QVector2D(-6.6f, 6.6f));
    EXPECT_TRUE(widget.abPanel().isHidden());
    EXPECT_TRUE(widget.hasMouseTracking());

    // The forms reset the axes after the sensor changed: Z widened by 10 % at both ends.
    DeviceInfo sensor;
    sensor.halfWidth = 10;
    sensor.zMin = 2;
    sensor.zMax = 5;
    set_device_info(LinelaserClient::instance(), sensor);
    wheel(widget, 120);
    widget.applyAxisLimits();
    EXPECT_EQ(canvas().viewX(), QVector2D(-10, 10));
    EXPECT_EQ(canvas().limitX(), QVector2D(-10, 10));
    EXPECT_EQ(canvas().viewY(), QVector2D(2.2f, 5.5f));
    EXPECT_EQ(canvas().limitY(), QVector2D(2.2f, 5.5f));
}

TEST_F(KvOutlineWidgetTest, EachWheelNotchZoomsByOneAndAHalf) {
    const struct {
        std::vector<int> angles;
        QVector2D viewX, viewY;
    } cases[] = {
        {{120}, {-8 / 1.5f, 8 / 1.5f}, {-4.4f, 4.4f}},
        {{120, 120}, {-8 / 2.25f, 8 / 2.25f}, {-6.6f / 2.25f, 6.6f / 2.25f}},
        // Wider than the limits: the views become the limits.
        {{-120}, {-8, 8}, {-6.6f, 6.6f}},
        {{120, -120}, {-8, 8}, {-6.6f, 6.6f}},
        // Half a notch.
        {{60}, {-8 / 1.2247449f, 8 / 1.2247449f}, {-6.6f / 1.2247449f, 6.6f / 1.2247449f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angles.size() == 1 ? c.angles[0] : 1000 * c.angles[0] + c.angles[1]);
        widget.applyAxisLimits();
        for (const int angle : c.angles) wheel(widget, angle);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(canvas().viewX()[i], c.viewX[i], 1e-4);
            EXPECT_NEAR(canvas().viewY()[i], c.viewY[i], 1e-4);
        }
    }
}

TEST_F(KvOutlineWidgetTest, DraggingOnEmptyPlotPansWithThePointer) {
    press(widget, {300, 100});
    dragTo(widget, {310, 100});  // 10 pixels right: the view moves left
    const float xShift = -10 * 16.0f / 525;
    EXPECT_NEAR(canvas().viewX().x(), -8 + xShift, 1e-5);
    EXPECT_NEAR(canvas().viewX().y(), 8 + xShift, 1e-5);
    EXPECT_EQ(canvas().viewY(), QVector2D(-6.6f, 6.6f));

    dragTo(widget, {310, 90});  // 10 pixels up: the profile follows, the view moves down
    const float yShift = -10 * 13.2f / 355;
    EXPECT_NEAR(canvas().viewY().x(), -6.6f + yShift, 1e-5);
    EXPECT_NEAR(canvas().viewX().x(), -8 + xShift, 1e-5);

    // Released, the pointer only hovers.
    release(widget, {310, 90});
    hover(widget, {400, 200});
    EXPECT_NEAR(canvas().viewX().x(), -8 + xShift, 1e-5);
    EXPECT_NEAR(canvas().viewY().x(), -6.6f + yShift, 1e-5);

    // Other buttons neither pan nor pick.
    send(widget, QEvent::MouseButtonPress, {300, 100}, Qt::RightButton, Qt::RightButton);
    send(widget, QEvent::MouseMove, {350, 100}, Qt::NoButton, Qt::RightButton);
    EXPECT_NEAR(canvas().viewX().x(), -8 + xShift, 1e-5);
}

TEST_F(KvOutlineWidgetTest, HoveringShowsWhatCanBeDraggedByTheCursor) {
    widget.setProfileData(wholeMillimetres(), sloped(0.5));
    widget.showCorrectionAreas({true, 9.0, -6, -4.5, 4, 6});
    widget.showAbLinesX(true);  // at -4 and 4
    widget.showAbLinesY(true);  // at -3.3 and 3.3
    const struct {
        const char* what;
        QPoint at;
        Qt::CursorShape cursor;
        bool selects;
    } cases[] = {
        {"band's left edge", {pixelOfX(-6), 200}, Qt::SizeHorCursor, true},
        {"band's right edge", {pixelOfX(-4.5), 150}, Qt::SizeHorCursor, true},
        {"band's inside", {pixelOfX(-5.2), 200}, Qt::ArrowCursor, true},
        // The band's top is its smaller Z, on the plot's bottom edge.
        {"band's top", {pixelOfX(5), 370}, Qt::SizeVerCursor, true},
        {"vertical line", {pixelOfX(4), 250}, Qt::SizeHorCursor, true},
        {"horizontal line", {pixelOfX(1), pixelOfZ(3.3)}, Qt::SizeVerCursor, true},
        // Lines are picked before bands.
        {"vertical line in a band", {pixelOfX(4), 120}, Qt::SizeHorCursor, true},
        {"empty plot", {pixelOfX(1), 100}, Qt::ArrowCursor, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hover(widget, c.at);
        EXPECT_EQ(widget.cursor().shape(), c.cursor);
        EXPECT_EQ(canvas().selectedShape() != nullptr, c.selects);
    }
}

TEST_F(KvOutlineWidgetTest, DraggingAShapeReportsTheShapesAtEveryMove) {
    widget.setProfileData(wholeMillimetres(), sloped(0.5));
    widget.showCorrectionAreas({true, 9.0, -6, -4.5, 4, 6});
    widget.showAbLinesX(true);  // red at -4, purple at 4
    QSignalSpy bands(&widget, &OutlineWidget::slopeCorrectionLimitChanged);
    QSignalSpy linesX(&widget, &OutlineWidget::lineXSlopeCorrectionLimitChanged);
    QSignalSpy linesY(&widget, &OutlineWidget::lineYSlopeCorrectionLimitChanged);

    // The red line, 20 pixels to the right in two moves: X -4 + 20 × 16 / 525 = -3.39 mm,
    // nearest to the point at -3 mm (index 5).
    press(widget, {pixelOfX(-4), 200});
    dragTo(widget, {pixelOfX(-4) + 10, 200});
    dragTo(widget, {pixelOfX(-4) + 20, 202});
    release(widget, {pixelOfX(-4) + 20, 202});
    ASSERT_EQ(linesX.size(), 2);
    const QList<QVariant> last = linesX.last();
    EXPECT_EQ(last[0].toInt(), 5);
    EXPECT_NEAR(last[1].toFloat(), -4 + 20 * 16.0f / 525, 1e-4);
    EXPECT_EQ(last[2].toInt(), 12);
    EXPECT_EQ(last[3].toFloat(), 4.0f);
    EXPECT_EQ(canvas().viewX(), QVector2D(-8, 8));  // dragged, not panned
    // The bands did not move; their edges are reported with the nearest points.
    ASSERT_EQ(bands.size(), 2);
    const QList<QVariant> edges = bands.last();
    const QList<QVariant> expected = {2, -6.0f, 3, -5.0f, 12, 4.0f, 14, 6.0f};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(edges[i], expected[i]) << i;
    EXPECT_EQ(linesY.size(), 0);  // no Z cursors

    // Panning with the lines shown reports them too.
    press(widget, {pixelOfX(1), 100});
    dragTo(widget, {pixelOfX(1) + 5, 100});
    EXPECT_EQ(linesX.size(), 3);
    EXPECT_EQ(bands.size(), 3);
    EXPECT_NEAR(linesX.last()[1].toFloat(), -4 + 20 * 16.0f / 525, 1e-4);

    // Hovering alone reports nothing.
    release(widget, {pixelOfX(1) + 5, 100});
    hover(widget, {pixelOfX(-6), 200});
    EXPECT_EQ(linesX.size(), 3);
}

TEST_F(KvOutlineWidgetTest, DraggingAZCursorUpdatesTheReadOutThroughTheSubWindowsWiring) {
    // The profile sub-window hands the Z cursors' positions back as mode 1.
    QObject::connect(&widget, &OutlineWidget::lineYSlopeCorrectionLimitChanged,
                     [this](float a, float b) { widget.updateAbValues(1, a, b); });
    QSignalSpy linesY(&widget, &OutlineWidget::lineYSlopeCorrectionLimitChanged);
    widget.showAbLinesY(true);  // "纵光标": red at -3.3 (pixel 281), purple at 3.3

    press(widget, {300, 281});
    dragTo(widget, {300, 276});
    dragTo(widget, {300, 271});  // 10 pixels up: -3.3 + 10 × 13.2 / 355 = -2.928 mm
    release(widget, {300, 271});
    EXPECT_EQ(linesY.size(), 2);
    EXPECT_EQ(label("label_t_10"), "光标A(Z)");
    EXPECT_EQ(label("label_t_11"), "-2.928");
    EXPECT_EQ(label("label_t_21"), "3.300");
    EXPECT_EQ(label("label_t_31"), "-6.228");
    EXPECT_TRUE(rowHidden(4));
    EXPECT_TRUE(KvOutlineWidget::sharedAbRecord.horizontal);
    EXPECT_EQ(KvOutlineWidget::sharedAbRecord.kind, 0);
}

TEST_F(KvOutlineWidgetTest, ShowingXCursorsReadsOutTheLinesJustDrawn) {
    widget.setProfileData(wholeMillimetres(), sloped(0.5));
    widget.updateAbValues(0, 1, 2);  // cursors of an earlier session
    widget.showAbLinesX(true);

    EXPECT_FALSE(widget.abPanel().isHidden());
    EXPECT_EQ(widget.abPanel().geometry(), QRect(600 - 225, 400 - 100, 200, 70));
    EXPECT_EQ(label("label_t_10"), "光标A(X,Z)");
    EXPECT_EQ(label("label_t_11"), "(-4.000, -2.000)");
    EXPECT_EQ(label("label_t_21"), "(4.000, 2.000)");
    EXPECT_EQ(label("label_t_31"), "-8.000");
    EXPECT_EQ(label("label_t_41"), "-4.000");
    EXPECT_FALSE(rowHidden(4));

    // A new profile: its heights at the unchanged positions.
    widget.setProfileData(wholeMillimetres(), sloped(-1));
    EXPECT_EQ(label("label_t_11"), "(-4.000, 4.000)");
    EXPECT_EQ(label("label_t_21"), "(4.000, -4.000)");

    // Equal positions keep the stored ones and recompute the heights.
    widget.updateAbValues(1, 0, 0);  // Z mode: profiles no longer refresh the heights
    widget.setProfileData(wholeMillimetres(), sloped(0.25));
    EXPECT_EQ(label("label_t_11"), "-4.000");  // the Z read-out of the same record
    widget.updateAbValues(0, 1.0, 1.0);
    EXPECT_EQ(label("label_t_11"), "(-4.000, -1.000)");
    EXPECT_EQ(label("label_t_21"), "(4.000, 1.000)");

    // A position beyond the profile keeps its previous height.
    widget.updateAbValues(0, 9, -8);
    EXPECT_EQ(label("label_t_11"), "(9.000, -1.000)");
    EXPECT_EQ(label("label_t_21"), "(-8.000, -2.000)");

    widget.showAbLinesX(false);
    EXPECT_TRUE(widget.abPanel().isHidden());
    EXPECT_TRUE(canvas().verticalLines().empty());
}

TEST_F(KvOutlineWidgetTest, CursorPairsAreAddedNotReplaced) {
    widget.setProfileData(wholeMillimetres(), sloped(0.5));
    widget.showAbLinesX(true);
    wheel(widget, 120);  // view ±5.333: the second pair at ±2.667
    widget.showAbLinesX(true);
    ASSERT_EQ(canvas().verticalLines().size(), 4u);
    EXPECT_EQ(label("label_t_11"), "(-2.667, -1.000)");  // the point at -2 mm
    EXPECT_EQ(label("label_t_21"), "(2.667, 1.500)");    // at 3 mm

    // The signal uses the first pair.
    QSignalSpy linesX(&widget, &OutlineWidget::lineXSlopeCorrectionLimitChanged);
    press(widget, {300, 100});
    dragTo(widget, {301, 100});
    ASSERT_EQ(linesX.size(), 1);
    EXPECT_EQ(linesX[0][1].toFloat(), -4.0f);
    EXPECT_EQ(linesX[0][3].toFloat(), 4.0f);
    release(widget, {301, 100});

    widget.showAbLinesX(false);
    EXPECT_TRUE(canvas().verticalLines().empty());
}

TEST_F(KvOutlineWidgetTest, ProfilesLeaveTheReadOutAloneUntilACursorKindIsChosen) {
    widget.setProfileData(wholeMillimetres(), sloped(0.5));
    EXPECT_EQ(label("label_t_11"), "0.0");
    EXPECT_EQ(KvOutlineWidget::sharedAbRecord.aZ, 0.0);
    EXPECT_TRUE(KvOutlineWidget::sharedAbRecord.horizontal);
    // The copies keep the profile's length and values, as floats.
    ASSERT_EQ(canvas().points().size(), 17);
    EXPECT_EQ(canvas().points()[3], QVector2D(-5, -2.5f));
    EXPECT_EQ(canvas().lineColour(), QColor(255, 255, 0));
    EXPECT_EQ(canvas().pointColour(), QColor(0, 0, 0));

    widget.showCorrectionAreas({true, 9.0, -6, -4.5, 4, 6});
    EXPECT_EQ(canvas().correctionBands().size(), 2u);
    widget.showCorrectionAreas({false, 9.0, -6, -4.5, 4, 6});
    EXPECT_TRUE(canvas().correctionBands().empty());
}

TEST_F(KvOutlineWidgetTest, EveryProfilePlotSharesOneABRecord) {
    KvOutlineWidget other;
    other.setProfileData(wholeMillimetres(), sloped(1));
    other.updateAbValues(0, -1, 3);
    widget.setProfileData(wholeMillimetres(), sloped(2));
    widget.updateAbValues(0, 0.0, 0.0);  // the other plot's positions, this plot's heights
    EXPECT_EQ(label("label_t_11"), "(-1.000, -2.000)");
    EXPECT_EQ(label("label_t_21"), "(3.000, 6.000)");
}

TEST_F(KvOutlineWidgetTest, RendersTheProfileWithBandsCursorsAndReadOut) {
    QVector<double> z = sloped(0);
    z[12] = -9999;  // an invalid point drops out of the plot
    widget.setProfileData(wholeMillimetres(), z);
    widget.showCorrectionAreas({true, 9.0, -6, -4.5, 4.5, 6});
    widget.showAbLinesX(true);
    widget.show();
    const QImage picture = renderWidget(widget);
    ASSERT_EQ(picture.size(), QSize(600, 400));

    const auto colourAt = [&](int x, int y) { return picture.pixelColor(x, y); };
    EXPECT_EQ(colourAt(2, 2), QColor(Qt::black));
    // The red cursor at -4 mm crosses the plot from top to bottom (antialiased over x 191/192).
    for (const int y : {20, 100, 250}) {
        const QColor c = std::max(colourAt(191, y), colourAt(192, y),
                                  [](QColor a, QColor b) { return a.red() < b.red(); });
        EXPECT_GT(c.red(), 120) << y;
        EXPECT_EQ(c.green(), c.blue()) << y;
    }
    // The read-out: translucent blue over black, with white text.
    const QRect panel(375, 300, 200, 70);
    const QColor tint = colourAt(panel.left() + 2, panel.top() + 2);
    EXPECT_EQ(tint.red(), 0);
    EXPECT_GT(tint.blue(), 10);
    EXPECT_TRUE(areaOf(picture.copy(panel), [](QColor c) {
                    return c.red() > 200 && c.green() > 200 && c.blue() > 200;
                }).isValid());
}

}  // namespace
