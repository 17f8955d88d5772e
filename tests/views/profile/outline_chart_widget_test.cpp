// The profile panel: its form, what it shows from the client, the CSV export and the clipboard
// copy, the cursor buttons and its owner's pointer. Addresses 127.0.50.1 to 127.0.50.29.
#include "views/profile/outline_chart_widget.h"
#include "views/profile/kv_outline_widget.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <vector>

#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "corvane/trq5_api.h"
#include "support/client_fixture.h"
#include "support/modal_answer.h"
#include "support/qt_print.h"
#include "support/temp_dir.h"
#include "views/profile/out_line_chart_area_view.h"
#include "views/profile/outline_dialog.h"

namespace {

// Number of points in an unbinned profile; the tests compare every shown or exported length
// against it.
constexpr int full_width = 4096;
// The height written for points with no valid measurement, which clearing uses and export keeps.
constexpr double invalid_height = -9999.0;

// The plot is the panel's KvOutlineWidget with the object name "widget".
KvOutlineWidget& plotOf(OutlineChartWidget& panel) {
    return *panel.findChild<KvOutlineWidget*>(QStringLiteral("widget"));
}
const QVector<QVector2D>& shownPoints(OutlineChartWidget& panel) {
    return plotOf(panel).plotCanvas().points();
}
QPushButton& button(OutlineChartWidget& panel, const char* name) {
    return *panel.findChild<QPushButton*>(QString::fromLatin1(name));
}

// Runs the client's outline thread until it has stored at least one profile of the sensor.
void take_one_sensor_profile(LinelaserClient& client) {
    // The count is taken before starting, so the wait needs a newly stored frame rather than an
    // older one.
    const int frames = client.framesReceived();
    ASSERT_EQ(client.startOutlineThread(), 1);
    // qWaitFor keeps processing events while polling, for at most 5000 ms.
    const bool stored = QTest::qWaitFor([&] { return client.framesReceived() > frames; }, 5000);
    // Acquisition is stopped before the assertion, so a timeout still leaves the thread stopped.
    client.stopAcquisition();
    ASSERT_TRUE(stored) << "the outline thread stored no profile within 5 s";
}

// Puts a profile of the given points into the client; the rest of its 4096 points hold 0.
void store_profile(LinelaserClient& client, const std::vector<double>& x,
                   const std::vector<double>& z) {
    // Points past the given ones hold 0, which the export tests count as "0,0" lines.
    std::vector<double> allX(LinelaserClient::profilePoints, 0.0);
    std::vector<double> allZ(LinelaserClient::profilePoints, 0.0);
    std::copy(x.begin(), x.end(), allX.begin());
    std::copy(z.begin(), z.end(), allZ.begin());
    ClientTestAccess(client).setProfile(allX, allZ);
}

// Returns an empty list when the file cannot be opened. Splitting "a\nb\n" gives "a", "b" and an
// empty last element, which is removed after checking that it is empty; a header plus 4096 rows
// thus yields 4097 lines.
QStringList lines_of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains('\r')) << "line ends other than LF";
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.takeLast(), QString()) << "the last line has no line end";
    return lines;
}

// Answers the save dialog with `path` and returns what the export showed.
std::vector<modal_box> export_to(OutlineChartWidget& panel, std::vector<modal_answer> answers) {
    // The answerer is in place before the click, so it answers the dialogs the click opens, in
    // order.
    modal_answerer answerer(std::move(answers));
    button(panel, "pushButton_out_view_data").click();
    EXPECT_TRUE(answerer.problems().isEmpty()) << answerer.problems().join('\n').toStdString();
    return answerer.boxes();
}

// A sensor that the client reads its defaults from.
struct disconnected_client {
    // Installed as each test's first member, so a default DeviceInfo is in the singleton before
    // the panel is built.
    disconnected_client() { set_device_info(LinelaserClient::instance(), DeviceInfo{}); }
};

TEST(OutlineChartWidgetForm, SeventeenButtonsInOrderOfWhichSixShowBesideThePlot) {
    disconnected_client client;
    OutlineChartWidget panel;
    EXPECT_EQ(panel.objectName(), "OutlineChartWidget");
    EXPECT_EQ(panel.windowTitle(), "Form");

    const struct {
        const char* name;
        int size;
        const char* tooltip;  // null: none
        bool shown;
    } expected[] = {
        {"pushButton_full_img", 25, "全副图", false},
        {"pushButton_select_outline", 25, "轮廓", false},
        {"pushButton_outline_gray", 25, "高度图", false},
        {"pushButton_outline_area", 25, "区域图", false},
        {"pushButton_y_zoom_in", 25, "Z轴放大", false},
        {"pushButton_y_zoom_out", 25, "Z轴缩小", false},
        {"pushButton_x_zoom_in", 25, "X轴放大", false},
        {"pushButton_x_zoom_out", 25, "X轴缩小", false},
        {"pushButton_xy_zoom_reset", 30, "重置XZ轴", true},
        {"pushButton_abline_y", 30, "纵光标", true},
        {"pushButton_ABLine", 30, "横光标", true},
        {"pushButton_abline_hide", 30, "隐藏光标", true},
        {"pushButton_abline_both", 30, "选择双光标", false},
        {"pushButton_show_review", 30, nullptr, false},
        {"pushButton_out_view_data_copy", 30, nullptr, true},
        {"pushButton_out_view_data", 30, "导出csv,tiff,pcd,ply", true},
        {"pushButton_outline_dead_angle", 30, nullptr, false},
    };
    // All 17 buttons and the trailing spacer live in a fixed 50 px wide column.
    auto* column = panel.findChild<QWidget*>(QStringLiteral("horizontalWidget_chart_top"));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->minimumSize(), QSize(50, 0));
    EXPECT_EQ(column->maximumSize(), QSize(50, 10000));
    QLayout* buttons = column->layout();
    ASSERT_EQ(buttons->count(), 18) << "seventeen buttons and the spacer";
    EXPECT_EQ(buttons->spacing(), 5);
    EXPECT_EQ(buttons->contentsMargins(), QMargins(10, 10, 0, 0));
    // isHidden reflects explicit hiding, because the panel itself is never shown here. Six buttons
    // are not hidden: zoom reset, both cursor buttons, cursor hide, copy and export.
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(expected[i].name);
        auto* b = qobject_cast<QPushButton*>(buttons->itemAt(i)->widget());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->objectName(), expected[i].name);
        EXPECT_EQ(b->minimumSize(), QSize(expected[i].size, expected[i].size));
        EXPECT_EQ(b->maximumSize(), QSize(expected[i].size, expected[i].size));
        EXPECT_EQ(b->toolTip(), expected[i].tooltip ? QString(expected[i].tooltip) : QString());
        EXPECT_EQ(b->text(), QString());
        EXPECT_EQ(!b->isHidden(), expected[i].shown);
    }
    EXPECT_NE(buttons->itemAt(17)->spacerItem(), nullptr);

    // The plot fills the rest; the area chart is there, hidden.
    EXPECT_TRUE(plotOf(panel).isVisibleTo(&panel));
    auto* area = panel.findChild<OutLineChartAreaView*>();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->isHidden());
    EXPECT_EQ(area->parentWidget(), &panel);
}

TEST(OutlineChartWidgetForm, ViewButtonsAndSignals) {
    disconnected_client client;
    OutlineChartWidget panel;
    QSignalSpy fullImage(&panel, &OutlineChartWidget::signal_FullImgBtn);
    QSignalSpy closed(&panel, &OutlineChartWidget::signal_close);

    // The full-image button is hidden by default and has to be shown explicitly.
    panel.showFullImageButton();
    EXPECT_FALSE(button(panel, "pushButton_full_img").isHidden());
    button(panel, "pushButton_full_img").click();
    EXPECT_EQ(fullImage.count(), 1);

    button(panel, "pushButton_select_outline").show();
    button(panel, "pushButton_outline_gray").show();
    // false leaves the shown button shown; true hides all three view buttons.
    panel.setViewButtonsHidden(false);
    EXPECT_FALSE(button(panel, "pushButton_full_img").isHidden());
    panel.setViewButtonsHidden(true);
    for (const char* name :
         {"pushButton_full_img", "pushButton_select_outline", "pushButton_outline_gray"})
        EXPECT_TRUE(button(panel, name).isHidden()) << name;

    panel.show();
    // close emits signal_close once and hides the panel.
    EXPECT_TRUE(panel.close());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(panel.isVisible());
}

TEST(OutlineDialogTest, HoldsOnePanelWithoutItsViewButtons) {
    disconnected_client client;
    OutlineDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "轮廓图");
    EXPECT_EQ(dialog.size(), QSize(743, 581));
    auto* panel = dialog.findChild<OutlineChartWidget*>(QStringLiteral("centerWidget"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), &dialog);
    // Showing the button in one dialog's panel must not affect a second dialog.
    panel->showFullImageButton();
    OutlineDialog second;
    auto* fresh = second.findChild<OutlineChartWidget*>(QStringLiteral("centerWidget"));
    for (const char* name :
         {"pushButton_full_img", "pushButton_select_outline", "pushButton_outline_gray"})
        EXPECT_TRUE(button(*fresh, name).isHidden()) << name;
}

TEST(OutlineChartWidgetUpdate, ShowsTheSensorsProfileOnlyInProfileMode) {
    client_fixture fixture("127.0.50.1");
    emulator::scene step;
    step.kind = emulator::scene_kind::step;
    // Left of the step the height is -2000 µm = -2 mm, and right of it -2 + 5 = 3 mm: the values
    // checked below.
    step.height_um = -2000.0;
    step.step_um = 5000.0;
    fixture.sensor.state().set_scene(step);
    OutlineChartWidget panel;
    ASSERT_EQ(fixture.connect(), 0);
    take_one_sensor_profile(fixture.client);

    // In profile mode, updateOutLine copies the client's stored profile into the plot.
    panel.updateOutLine();
    const QVector<QVector2D> live = shownPoints(panel);
    ASSERT_EQ(live.size(), full_width);
    // Well left and right of the step, the scene's heights; X is the client's grid.
    EXPECT_NEAR(live[1000].y(), -2.0, 1e-4);
    EXPECT_NEAR(live[3000].y(), 3.0, 1e-4);
    {
        const std::vector<double> x = ClientTestAccess(fixture.client).profileX();
        EXPECT_FLOAT_EQ(live[0].x(), static_cast<float>(x[0]));
        EXPECT_FLOAT_EQ(live[4095].x(), static_cast<float>(x[4095]));
    }

    // Batch mode: the last live profile stays, whatever the client holds now.
    fixture.set_device_register(clientRegisters::batchMode, 1);
    store_profile(fixture.client, {1, 2, 3}, {4, 5, 6});
    panel.updateOutLine();
    EXPECT_EQ(shownPoints(panel), live);
    panel.slot_ShowOutLine();
    EXPECT_EQ(shownPoints(panel), live);

    // Back in profile mode the slot refreshes as updateOutLine does.
    fixture.set_device_register(clientRegisters::batchMode, 0);
    panel.slot_ShowOutLine();
    ASSERT_EQ(shownPoints(panel).size(), full_width);
    // Point 1 is the (2, 5) stored above, so the slot has read the client again.
    EXPECT_EQ(shownPoints(panel)[1], QVector2D(2, 5));
}

TEST(OutlineChartWidgetUpdate, WithoutASensorTheModeIsUnreadableAndNothingIsShown) {
    disconnected_client client;
    LinelaserClient& c = LinelaserClient::instance();
    // With no sensor the register read returns -1, which counts as neither mode, and so nothing is
    // plotted.
    ASSERT_EQ(c.readRegister(clientRegisters::batchMode), -1);
    store_profile(c, {1, 2, 3}, {4, 5, 6});
    OutlineChartWidget panel;
    panel.updateOutLine();
    EXPECT_TRUE(shownPoints(panel).isEmpty());
}

void zoom_in(QWidget& plot) {
    const QPoint at(100, 100);
    // One wheel notch (120) toward zooming in, delivered straight to the plot at (100, 100).
    QWheelEvent event(at, plot.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&plot, &event);
}

TEST(OutlineChartWidgetClear, ShowsOnlyInvalidHeightsAndResetsTheAxesAlsoInBatchMode) {
    client_fixture fixture("127.0.50.2", {{clientRegisters::batchMode, 1}});
    ASSERT_EQ(fixture.connect(), 0);
    const DeviceInfo sensor = fixture.client.copyDeviceInfo();
    OutlineChartWidget panel;
    panel.resize(667, 581);
    KvOutlineWidget& plot = plotOf(panel);
    // The zoom is applied first so that the reset below makes a visible difference.
    zoom_in(plot);
    ASSERT_NE(plot.plotCanvas().viewX(), QVector2D(-sensor.halfWidth, sensor.halfWidth));

    // Clearing ignores batch mode (register value 1): it fills every point with the invalid height
    // and resets the view.
    panel.clearOutLine();
    const QVector<QVector2D>& points = shownPoints(panel);
    ASSERT_EQ(points.size(), full_width);
    const std::vector<double> x = ClientTestAccess(fixture.client).profileX();
    // X keeps the client's grid and only heights are replaced; ASSERT stops at the first wrong
    // point rather than reporting 4096 failures.
    for (int i = 0; i < full_width; ++i) {
        ASSERT_EQ(points[i].y(), static_cast<float>(invalid_height)) << "point " << i;
        ASSERT_EQ(points[i].x(), static_cast<float>(x[i])) << "point " << i;
    }
    const auto h = static_cast<float>(sensor.halfWidth);
    EXPECT_EQ(plot.plotCanvas().viewX(), QVector2D(-h, h));
    EXPECT_EQ(plot.plotCanvas().limitX(), QVector2D(-h, h));
    // The Z view adds 10% to the sensor's range at both ends.
    EXPECT_EQ(plot.plotCanvas().viewY(), QVector2D(static_cast<float>(sensor.zMin * 1.1),
                                                   static_cast<float>(sensor.zMax * 1.1)));
}

TEST(OutlineChartWidgetClear, WithoutASensorStillResetsTheAxes) {
    disconnected_client client;
    OutlineChartWidget panel;
    panel.resize(667, 581);
    zoom_in(plotOf(panel));
    panel.clearOutLine();
    EXPECT_EQ(shownPoints(panel).size(), full_width);
    // Without a sensor the reset falls back to ±8 and the full width.
    EXPECT_EQ(plotOf(panel).plotCanvas().viewX(), QVector2D(-8, 8));
}

TEST(OutlineChartWidgetExport, WritesTheShownProfileAndCopiesItWithTabs) {
    client_fixture fixture("127.0.50.3");
    OutlineChartWidget panel;
    ASSERT_EQ(fixture.connect(), 0);
    // The sensor's width is 4096: the rest of the points hold zeros.
    store_profile(fixture.client, {-1.5, 0, 12.5}, {0.000012, -9999, 2});
    // Only what updateOutLine handed to the plot is exported, not what the client holds
    // afterwards.
    panel.updateOutLine();
    // A newer profile that was not handed to the plot is not exported.
    store_profile(fixture.client, {7, 7, 7}, {7, 7, 7});

    temp_dir folder;
    const QString path = QString::fromStdString((folder.path() / "profile.csv").string());
    const std::vector<modal_box> boxes = export_to(panel, {modal_answer::file(path)});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, "QFileDialog");
    EXPECT_EQ(boxes[0].title, "保存轮廓(毫米)）");
    EXPECT_EQ(boxes[0].acceptMode, QFileDialog::AcceptSave);
    EXPECT_EQ(boxes[0].nameFilters, QStringList{"轮廓数据(毫米) (*.csv)"});

    const QStringList lines = lines_of(path);
    ASSERT_EQ(lines.size(), 1 + full_width);
    // A header "x,z", then one "x,z" row per shown point; 0.000012 prints as 1.2e-05, and -9999
    // prints without decimals.
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"x,z", "-1.5,1.2e-05", "0,-9999", "12.5,2"}));
    EXPECT_EQ(lines.count("0,0"), full_width - 3);

    // The preset text must be replaced, not appended to.
    QGuiApplication::clipboard()->setText(QStringLiteral("left over"));
    button(panel, "pushButton_out_view_data_copy").click();
    // The copy has no header, uses tabs, and ends each line with \n, so splitting leaves an empty
    // last element: 4097 parts.
    const QStringList copied = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    ASSERT_EQ(copied.size(), full_width + 1);
    EXPECT_EQ(copied.mid(0, 3), (QStringList{"-1.5\t1.2e-05", "0\t-9999", "12.5\t2"}));
    EXPECT_EQ(copied.count("0\t0"), full_width - 3);
    EXPECT_EQ(copied.last(), QString());
}

TEST(OutlineChartWidgetExport, AfterClearingEveryHeightIsInvalid) {
    client_fixture fixture("127.0.50.4");
    ASSERT_EQ(fixture.connect(), 0);
    OutlineChartWidget panel;
    store_profile(fixture.client, {1, 2}, {3, 4});
    panel.clearOutLine();

    temp_dir folder;
    const QString path = QString::fromStdString((folder.path() / "cleared.csv").string());
    export_to(panel, {modal_answer::file(path)});
    const QStringList lines = lines_of(path);
    ASSERT_EQ(lines.size(), 1 + full_width);
    // Clearing keeps the client's X (1 and 2, then 0 for the rest) and sets every height to -9999.
    EXPECT_EQ(lines[1], "1,-9999");
    EXPECT_EQ(lines[2], "2,-9999");
    for (int i = 1; i <= full_width; ++i)
        ASSERT_TRUE(lines[i].endsWith(",-9999")) << lines[i].toStdString();
}

TEST(OutlineChartWidgetExport, FollowsTheSensorsProfileWidth) {
    client_fixture fixture("127.0.50.5");
    // Built before the sensor is there, as the main window's panel always is.
    OutlineChartWidget panel;
    ASSERT_EQ(fixture.connect(), 0);
    // Connecting switched the extension block off; X binning by 2 halves the profile.
    ASSERT_EQ(TRQ5_2_SET_EXTEND_X_Binning(ClientTestAccess(fixture.client).deviceId(), 1), 0);
    ASSERT_EQ(TRQ5_2_SET_EXTEND_EN(ClientTestAccess(fixture.client).deviceId(), 1), 0);
    ASSERT_EQ(fixture.client.profileWidth(), 2048);
    store_profile(fixture.client, std::vector<double>(full_width, 1.0),
                  std::vector<double>(full_width, 2.0));

    // Only the first 2048 of the 4096 stored points are shown and exported, each as "1,2".
    panel.updateOutLine();
    EXPECT_EQ(shownPoints(panel).size(), 2048);
    temp_dir folder;
    const QString path = QString::fromStdString((folder.path() / "binned.csv").string());
    export_to(panel, {modal_answer::file(path)});
    const QStringList lines = lines_of(path);
    ASSERT_EQ(lines.size(), 1 + 2048);
    EXPECT_EQ(lines.count("1,2"), 2048);

    // Clearing takes the width too: full width again once binning is off.
    ASSERT_EQ(TRQ5_2_SET_EXTEND_EN(ClientTestAccess(fixture.client).deviceId(), 0), 0);
    // With the extension block off, clearing rebuilds at the full width of 4096.
    panel.clearOutLine();
    EXPECT_EQ(shownPoints(panel).size(), full_width);
}

TEST(OutlineChartWidgetExport, WithoutASensorZerosOfTheFullWidth) {
    disconnected_client client;
    OutlineChartWidget panel;
    temp_dir folder;
    const QString path = QString::fromStdString((folder.path() / "empty.csv").string());
    export_to(panel, {modal_answer::file(path)});
    const QStringList lines = lines_of(path);
    ASSERT_EQ(lines.size(), 1 + full_width);
    EXPECT_EQ(lines[0], "x,z");
    EXPECT_EQ(lines.count("0,0"), full_width);
}

TEST(OutlineChartWidgetExport, CancelWritesNothingAndAFailureIsReported) {
    disconnected_client client;
    OutlineChartWidget panel;
    temp_dir folder;
    // The save dialog's default path is relative, so the temp folder is entered to catch any stray
    // write.
    folder.enter();  // the dialog starts at ./outline_mm.csv

    EXPECT_EQ(export_to(panel, {modal_answer::cancel()}).size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "the cancelled export wrote a file";

    // A folder that does not exist cannot take the file (the write failure of a file that
    // opened is left to the saving tests: the dialog would first ask to replace it).
    const QString missing = QString::fromStdString((folder.path() / "gone" / "p.csv").string());
    const std::vector<modal_box> boxes =
        export_to(panel, {modal_answer::file(missing), modal_answer::button(QMessageBox::Ok)});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].kind, "QMessageBox");
    EXPECT_EQ(boxes[1].title, "提示");
    EXPECT_EQ(boxes[1].text, "保存失败!");
    EXPECT_EQ(boxes[1].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The failed export must not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "gone"));
}

TEST(OutlineChartWidgetCursors, ActOnlyWhileConnectedAndNeverStackPairs) {
    // sharedAbRecord is static and shared by every plot, so it is reset before and after to keep
    // tests independent.
    KvOutlineWidget::sharedAbRecord = {};
    disconnected_client client;
    OutlineChartWidget panel;
    panel.resize(667, 581);
    const PlotCanvas& canvas = plotOf(panel).plotCanvas();
    const QWidget& readOut = plotOf(panel).abPanel();

    // While disconnected, both cursor buttons do nothing.
    for (const char* name : {"pushButton_abline_y", "pushButton_ABLine"}) {
        button(panel, name).click();
        EXPECT_TRUE(canvas.verticalLines().empty()) << name;
        EXPECT_TRUE(canvas.horizontalLines().empty()) << name;
        EXPECT_TRUE(readOut.isHidden()) << name;
    }

    client_fixture fixture("127.0.50.6");
    ASSERT_EQ(fixture.connect(), 0);
    // Clearing first gives the vertical cursors a profile extent to stay within.
    panel.clearOutLine();  // vertical cursors keep within the profile's extent
    // pushButton_abline_y adds horizontal lines and pushButton_ABLine vertical ones; each removes
    // the other's pair.
    button(panel, "pushButton_abline_y").click();
    EXPECT_EQ(canvas.horizontalLines().size(), 2u);
    EXPECT_TRUE(canvas.verticalLines().empty());
    button(panel, "pushButton_ABLine").click();
    EXPECT_EQ(canvas.verticalLines().size(), 2u);
    EXPECT_TRUE(canvas.horizontalLines().empty());
    button(panel, "pushButton_ABLine").click();
    EXPECT_EQ(canvas.verticalLines().size(), 2u) << "a second click added a second pair";
    EXPECT_TRUE(readOut.isVisibleTo(&panel));

    button(panel, "pushButton_abline_hide").click();
    EXPECT_TRUE(canvas.verticalLines().empty());
    EXPECT_TRUE(canvas.horizontalLines().empty());
    EXPECT_TRUE(readOut.isHidden());
    KvOutlineWidget::sharedAbRecord = {};
}

TEST(OutlineChartWidgetCursors, CursorMovesReachTheReadOut) {
    KvOutlineWidget::sharedAbRecord = {};
    disconnected_client client;
    OutlineChartWidget panel;
    KvOutlineWidget& plot = plotOf(panel);

    // The X signal's float arguments (the second and fourth) become a and b, with horizontal
    // false.
    emit plot.lineXSlopeCorrectionLimitChanged(3, 1.5f, 7, -2.25f);
    EXPECT_EQ(KvOutlineWidget::sharedAbRecord.a, 1.5);
    EXPECT_EQ(KvOutlineWidget::sharedAbRecord.b, -2.25);
    EXPECT_FALSE(KvOutlineWidget::sharedAbRecord.horizontal);

    // The Y signal sets a and b from its two values, with horizontal true.
    emit plot.lineYSlopeCorrectionLimitChanged(0.5f, -0.75f);
    EXPECT_EQ(KvOutlineWidget::sharedAbRecord.a, 0.5);
    EXPECT_EQ(KvOutlineWidget::sharedAbRecord.b, -0.75);
    EXPECT_TRUE(KvOutlineWidget::sharedAbRecord.horizontal);
    KvOutlineWidget::sharedAbRecord = {};
}

TEST(OutlineChartWidgetDeadAngle, OpensTheHelpModally) {
    disconnected_client client;
    OutlineChartWidget panel;
    modal_answerer answerer(modal_answer::buttonText("取消"));
    // The slot is called directly; the dialog runs modally and is answered with its cancel button.
    panel.on_pushButton_outline_dead_angle_clicked();
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_EQ(answerer.boxes()[0].kind, "OutLineDeadAngleDlg");
    EXPECT_EQ(answerer.boxes()[0].title, "显示死角数据的方法");
    EXPECT_TRUE(answerer.problems().isEmpty());
}

// An owner as the main window keeps its profile sub-window.
struct window_owner {
    // A QPointer becomes null when the panel it points to is destroyed.
    QPointer<OutlineChartWidget> profileView;
};

TEST(OutlineChartWidgetOwner, DeletingTheSubWindowNullsTheOwnersPointer) {
    disconnected_client client;
    QMdiArea area;
    window_owner owner;
    owner.profileView = new OutlineChartWidget();
    QMdiSubWindow* window = area.addSubWindow(owner.profileView);
    // Deleting the sub-window deletes the panel it holds, which nulls the owner's pointer.
    delete window;
    EXPECT_EQ(owner.profileView, nullptr);

    // Closing the sub-window deletes it too; the panel reports the close first.
    owner.profileView = new OutlineChartWidget();
    QSignalSpy closed(owner.profileView, &OutlineChartWidget::signal_close);
    window = area.addSubWindow(owner.profileView);
    window->show();
    // The panel emits signal_close before the sub-window is deleted.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(closed.count(), 1);
    // The sub-window's deletion is deferred, so the pending DeferredDelete events are delivered
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(owner.profileView, nullptr);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

}  // namespace
