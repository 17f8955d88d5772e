#include "views/height_range/height_range_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "app/client/linelaser_client.h"
#include "support/client_fixture.h"
#include "views/height_range/d3d_set_dialog.h"
#include "views/height_range/d3dheight_set.h"

namespace {

// What the range dialog showed while it was open.
struct ShownRangeDialog {
    bool seen = false;
    QWidget* parent = nullptr;
    double limitLow = 0.0;
    double limitHigh = 0.0;
    double rangeLow = 0.0;
    double rangeHigh = 0.0;
    int upperMarkerRow = 0;
    int lowerMarkerRow = 0;
    QColor rampTop;
};

// Once the dialog is up, records what it shows, sets the upper height to 150 and the first
// time-axis row to 5 as a user would, and leaves it with Escape, which keeps the values.
class RangeDialogVisitor {
  public:
    RangeDialogVisitor() {
        QObject::connect(&poll, &QTimer::timeout, [this] { visitOpenDialog(); });
        poll.start(10);
    }
    const ShownRangeDialog& shown() const { return shown_; }

  private:
    void visitOpenDialog() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) return;
        poll.stop();
        auto* dialog = qobject_cast<D3dSetDialog*>(modal);
        if (dialog == nullptr) {
            // Some other box: left at once, so that the test never hangs on it.
            QTest::keyClick(modal, Qt::Key_Escape);
            return;
        }
        const auto box = [dialog](const char* name) {
            return dialog->findChild<QDoubleSpinBox*>(QString::fromLatin1(name));
        };
        const auto* bar = dialog->findChild<d3dheight_set*>(QStringLiteral("widget_hset"));
        shown_ = {true,
                  dialog->parentWidget(),
                  box("doubleSpinBox_range_min")->value(),
                  box("doubleSpinBox_range_max")->value(),
                  box("doubleSpinBox_min")->value(),
                  box("doubleSpinBox_max")->value(),
                  bar->bar().upperMarkerRow(),
                  bar->bar().lowerMarkerRow(),
                  bar->gradient().toImage().pixelColor(0, 0)};
        box("doubleSpinBox_max")->setValue(150.0);
        dialog->findChild<QSpinBox*>(QStringLiteral("spinBox_ymin"))->setValue(5);
        QTest::keyClick(dialog, Qt::Key_Escape);
    }

    QTimer poll;
    ShownRangeDialog shown_;
};

class HeightRangeEditTest : public testing::Test {
  protected:
    void SetUp() override { reset_view_records(LinelaserClient::instance()); }
    void TearDown() override { reset_view_records(LinelaserClient::instance()); }
};

TEST_F(HeightRangeEditTest, OpensWithTheLimitsAndTheRangeAndReturnsWhatTheDialogHolds) {
    // Limits 0..210: one millimetre per row, row y stands for 220 - y.
    set_device_info(LinelaserClient::instance(),
                    DeviceInfo{QString(), 0.0, 210.0, 0.0, 200.0, 8.0});
    QWidget window;
    const QColor white(255, 255, 255);
    const QColor red(255, 0, 0);
    struct Case {
        const char* name;
        QWidget* parent;
        HeightRamp ramp;
        RangeMarkers markers;
        int upperMarkerRow, lowerMarkerRow;
        QColor rampTop;
    };
    const Case cases[] = {
        {"on the range, gray", &window, HeightRamp::gray, RangeMarkers::onRange, 40, 180, white},
        {"colour", &window, HeightRamp::colour, RangeMarkers::onRange, 40, 180, red},
        // The markers keep the bar's first rows; the spin boxes still show the range.
        {"at the bar's start, no parent", nullptr, HeightRamp::gray, RangeMarkers::atBarStart, 20,
         80, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RangeDialogVisitor visitor;
        const EditedHeightRange edited = editHeightRange(c.parent, c.ramp, 40.0, 180.0, c.markers);
        const ShownRangeDialog& shown = visitor.shown();
        ASSERT_TRUE(shown.seen);
        EXPECT_EQ(shown.parent, c.parent);
        EXPECT_EQ(shown.limitLow, 0.0);
        EXPECT_EQ(shown.limitHigh, 210.0);
        EXPECT_EQ(shown.rangeLow, 40.0);
        EXPECT_EQ(shown.rangeHigh, 180.0);
        EXPECT_EQ(shown.upperMarkerRow, c.upperMarkerRow);
        EXPECT_EQ(shown.lowerMarkerRow, c.lowerMarkerRow);
        EXPECT_EQ(shown.rampTop, c.rampTop);

        EXPECT_EQ(edited.min, 40.0);
        EXPECT_EQ(edited.max, 150.0);
        EXPECT_EQ(edited.rowFirst, 5);
        EXPECT_EQ(edited.rowLast, 15000);
    }
}

}  // namespace
