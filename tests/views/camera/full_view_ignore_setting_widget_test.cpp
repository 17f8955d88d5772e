// The mask areas panel against the emulator's mask block: adding a dragged rectangle, removing,
// row clicks, reading, keeping and restoring, the failures, the settings key and a panel that
// goes while its read worker runs. Addresses 127.0.90.40 to 127.0.90.69.
#include "views/camera/full_view_ignore_setting_widget.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "app/ini_settings.h"
#include "app/wait_loading_dialog.h"
#include "full_view_address.h"
#include "mask_slot_bytes.h"
#include "sdk/net/sensor_registers.h"
#include "support/client_traffic.h"
#include "support/modal_answer.h"
#include "support/qt_print.h"
#include "support/temp_dir.h"
#include "views/camera/full_view_widget.h"
#include "views/camera/img_graphics_view.h"

namespace {

using mask_slot_bytes::slot;
using mask_slot_bytes::wire;
using setting_exchange::frame;
using setting_exchange::w;

// The command of every mask block transfer; the tests find frames and aim faults by it.
constexpr std::uint8_t block_command = 178;

// A block transfer names its sub-command and, when it carries the block, the block's size.
frame block_frame(std::uint32_t sub, std::size_t payload) {
    // The second field packs the sub-command into the high 16 bits and the size into the low ones.
    // block_frame(1, 256) gives 0x10100 and block_frame(3, 0) gives 0x30000; the reads below use
    // 0x100, which is sub-command 0 with 256 in this packing.
    return {block_command, (sub << 16) | static_cast<std::uint32_t>(payload), 0, payload};
}

wire block_with(const std::vector<std::pair<int, wire>>& filled) {
    // A 256-byte block that is zero except for the listed slots.
    return mask_slot_bytes::with_slots(wire(256, 0), filled);
}

// The panel beside the camera image page, wired as the settings dialog wires them, with the
// sensor's reset image (1024 rows) on the page.
struct mask_panel {
    explicit mask_panel(const char* ip, const wire& sensor_masks = wire(256, 0))
        : fixture(ip, {{clientRegisters::cameraRows, 1024}}) {
        fixture.sensor.state().set_mask_block(false, sensor_masks);
        EXPECT_EQ(fixture.connect(), 0);
        // The panel asks the page to draw shapes, and the page reports a finished rectangle back,
        // so a drag on the page ends in the panel's send.
        QObject::connect(&panel, &FullViewIgnoreSettingWidget::signal_add_Polygon, &page,
                         &FullViewWidget::slots_add_Polygon);
        QObject::connect(page.graphicsView(), &ImgGraphicsView::signal_add_rect_end, &panel,
                         &FullViewIgnoreSettingWidget::slot_add_rect_end);
        page.resize(658, 560);
        page.show();
        panel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
        page.resetImage();
        // Resetting the transform fixes the scene-to-viewport mapping, so mouse() lands on the
        // intended image pixel.
        page.graphicsView()->resetTransform();
        // Cleared after connecting and setting up, so a test sees only the frames its own actions
        // caused.
        fixture.sensor.clear_traffic();
    }
    QPushButton& button(const char* name) { return *panel.findChild<QPushButton*>(name); }
    QTableWidget& table() { return *panel.findChild<QTableWidget*>("tableView_ignore"); }
    QString cell(int row, int column) { return table().item(row, column)->text(); }
    void mouse(QEvent::Type type, QPointF pixel) {
        ImgGraphicsView& view = *page.graphicsView();
        // 50 scene units per image pixel, as in camera_picture_units.h, then mapped to viewport
        // coordinates.
        const QPoint at = view.mapFromScene(pixel * 50.0);
        // Press and release name the left button as the event's button, while a move names none.
        // buttons() keeps the left button held until the release.
        QMouseEvent event(type, at, view.viewport()->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        // QGraphicsView takes its mouse events on the viewport, so they are sent there rather than
        // to the view.
        QCoreApplication::sendEvent(view.viewport(), &event);
    }
    void drag(QPointF from, QPointF to) {
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, to);
        mouse(QEvent::MouseButtonRelease, to);
    }
    // Runs the panel's timer until the wait dialog has closed.
    bool transfer_handled() {
        // qWaitFor processes events while it waits, so the panel's timer can handle the transfer
        // and close the wait dialog.
        return QTest::qWaitFor([&] { return !panel.waitDialog().isVisible(); }, 5000);
    }
    bool read_list(std::size_t shapes) {
        panel.refreshIgnoreAreas();
        // True only when the transfer ended within 5 s and the read produced the expected number
        // of shapes.
        return transfer_handled() && panel.shapes().size() == shapes;
    }
    client_fixture fixture;
    FullViewWidget page;
    FullViewIgnoreSettingWidget panel;
};

TEST(MaskAreasPanel, ADraggedRectangleIsSentWithItsColumnsPlusEightAndListed) {
    mask_panel shown(address(40).c_str());
    EXPECT_TRUE(shown.button("pushButton_add_Polygon").isEnabled());
    EXPECT_FALSE(shown.button("pushButton_add_Polygon_end").isEnabled());
    shown.button("pushButton_add_Polygon").click();
    EXPECT_FALSE(shown.button("pushButton_add_Polygon").isEnabled());
    EXPECT_TRUE(shown.button("pushButton_add_Polygon_end").isEnabled());
    EXPECT_EQ(shown.panel.findChild<QLabel*>("label_ignore_log")->text(),
              "请在图中按住鼠标左键拖拽出图形");

    // The fractions are dropped: the table lists (10:20),(30:40). On the wire, 8 is added to each
    // column, so the slot holds 18, 20, 38, 40.
    shown.drag({10.3, 20.3}, {30.3, 40.3});
    ASSERT_TRUE(shown.transfer_handled()) << "the send was not handled";
    const std::vector<frame> frames = sensor_frames(shown.fixture);
    const auto enable =
        std::find(frames.begin(), frames.end(), w(sensor_registers::mask_enable, 1));
    // Register 230 is written first. Searching for the block write from that frame onward checks
    // the order.
    ASSERT_NE(enable, frames.end()) << "register 230 was not written";
    ASSERT_NE(std::find(enable, frames.end(), block_frame(1, 256)), frames.end())
        << "no block write after register 230";
    const wire sensor_block = shown.fixture.sensor.state().mask_block(false);
    // Slot 0 holds the shape, with kind 1, the value listed as "矩形".
    EXPECT_EQ(sensor_block, block_with({{0, slot({1, 18, 20, 38, 40, 8, 0, 0})}}));

    EXPECT_EQ(shown.cell(0, 0), "矩形");
    EXPECT_EQ(shown.cell(0, 1), "(10:20),(30:40)");
    EXPECT_EQ(shown.cell(1, 0), "");
    EXPECT_TRUE(shown.button("pushButton_add_Polygon").isEnabled());
    EXPECT_FALSE(shown.button("pushButton_add_Polygon_end").isEnabled());
    // Drawing mode 0: the page has left rectangle drawing.
    EXPECT_EQ(shown.page.graphicsView()->drawingMode(), 0);
}

// The page shows camera columns 8 to 2039 of the 2048 x 1024 reset image: 2032 x 1024 pixels.
TEST(MaskAreasPanel, AStartCornerOutsideTheImageIsHeldInside) {
    mask_panel shown(address(41).c_str());
    // Each start corner is clamped to columns 0 to 2031 and rows 0 to 1023 before it is listed and
    // sent.
    const struct {
        QPointF start;
        std::uint16_t x1;  // the listed corner, inside the image
        std::uint16_t y1;
    } cases[] = {
        {{-3.5, 2000.0}, 0, 1023}, {{2031.5, 5.5}, 2031, 5},  // the last column stays
        {{2032.0, 5.5}, 2031, 5},                             // the first past the right edge
        {{2100.7, -4.0}, 2031, 0}, {{5000.0, 1023.9}, 2031, 1023},
        {{65546.0, 5.5}, 2031, 5},  // cut to 16 bits it would be column 10
        {{0.5, 1024.0}, 0, 1023},
    };
    // Every new shape goes into the next slot, so the sensor's block must hold all the shapes sent
    // so far.
    std::vector<std::pair<int, wire>> sent;
    int index = 0;
    for (const auto& c : cases) {
        const QString listed = QStringLiteral("(%1:%2),(30:40)").arg(c.x1).arg(c.y1);
        SCOPED_TRACE(listed.toStdString());
        shown.button("pushButton_add_Polygon").click();
        // The page's fit timers may have fitted the view while the last transfer was handled.
        shown.page.graphicsView()->resetTransform();
        shown.drag(c.start, {30.3, 40.3});
        ASSERT_TRUE(shown.transfer_handled());
        ASSERT_EQ(shown.panel.shapes().size(), static_cast<std::size_t>(index + 1));
        EXPECT_EQ(shown.cell(index, 1), listed);
        // On the wire every column is the page's plus 8.
        sent.push_back(
            {index, slot({1, static_cast<std::uint16_t>(c.x1 + 8), c.y1, 38, 40, 8, 0, 0})});
        EXPECT_EQ(shown.fixture.sensor.state().mask_block(false), block_with(sent));
        ++index;
    }
}

TEST(MaskAreasPanel, ClicksThatChangeNothingSendNothing) {
    mask_panel shown(address(42).c_str());
    QSignalSpy polygons(&shown.panel, &FullViewIgnoreSettingWidget::signal_add_Polygon);
    shown.button("pushButton_add_Polygon").click();
    // A click without a drag makes no shape and keeps drawing mode on, until the end button leaves
    // it.
    shown.drag({12.5, 12.5}, {12.5, 12.5});  // a click without dragging
    EXPECT_TRUE(shown.panel.shapes().empty());
    EXPECT_FALSE(shown.button("pushButton_add_Polygon").isEnabled());
    EXPECT_TRUE(shown.button("pushButton_add_Polygon_end").isEnabled());
    shown.button("pushButton_add_Polygon_end").click();
    EXPECT_TRUE(shown.button("pushButton_add_Polygon").isEnabled());

    shown.button("pushButton_add_Polygon").click();
    shown.drag({10.3, 20.3}, {30.3, 40.3});
    ASSERT_TRUE(shown.transfer_handled());
    shown.fixture.sensor.clear_traffic();
    // No current row: the remove button then has nothing to remove.
    shown.table().setCurrentCell(-1, -1);
    shown.button("pushButton_6").click();  // no current row
    shown.table().setCurrentCell(3, 0);
    shown.button("pushButton_6").click();  // a row below the last shape
    EXPECT_EQ(shown.panel.shapes().size(), 1u);
    // No frame reached the sensor from either remove click.
    EXPECT_TRUE(sensor_frames(shown.fixture).empty());

    polygons.clear();
    shown.table().setCurrentCell(0, 1);
    // setCurrentCell emits no itemClicked, so the slot is called directly.
    shown.panel.on_tableView_ignore_itemClicked(shown.table().item(0, 1));
    // Two signals come out: first the shape's corners, with 31 as the end column, then -1 in every
    // place.
    ASSERT_EQ(polygons.count(), 2);
    EXPECT_EQ(polygons[0], (QList<QVariant>{10, 20, 31, 40}));
    EXPECT_EQ(polygons[1], (QList<QVariant>{-1, -1, -1, -1}));
    // The page's drawing keeps the end corner from the first signal.
    EXPECT_EQ(shown.page.graphicsView()->drawing().rectEnd(), QPoint(31, 40));

    // Removing the shape sends an empty list.
    shown.table().setCurrentCell(0, 0);
    shown.button("pushButton_6").click();
    ASSERT_TRUE(shown.transfer_handled());
    EXPECT_TRUE(shown.panel.shapes().empty());
    // With the only shape removed, the sensor's block is all zero.
    EXPECT_EQ(shown.fixture.sensor.state().mask_block(false), wire(256, 0));
}

TEST(MaskAreasPanel, WithFourteenShapesAddDoesNothing) {
    std::vector<std::pair<int, wire>> filled;
    // Fourteen filled slots, the count at which add does nothing.
    for (int i = 0; i < 14; ++i) filled.push_back({i, slot({1, 18, 1, 28, 2, 8, 0, 0})});
    mask_panel shown(address(43).c_str(), block_with(filled));
    ASSERT_TRUE(shown.read_list(14));
    QSignalSpy polygons(&shown.panel, &FullViewIgnoreSettingWidget::signal_add_Polygon);
    shown.button("pushButton_add_Polygon").click();
    // The refusal is silent: no draw request, the button stays enabled and the log line stays
    // empty.
    EXPECT_EQ(polygons.count(), 0);
    EXPECT_TRUE(shown.button("pushButton_add_Polygon").isEnabled());
    EXPECT_TRUE(shown.panel.findChild<QLabel*>("label_ignore_log")->text().isEmpty());
}

TEST(MaskAreasPanel, ReadsSlotsWhereverTheyLieAndShowsMoreThanFourteen) {
    mask_panel shown(address(44).c_str(), block_with({{0, slot({1, 18, 20, 38, 40, 0, 0, 0})},
                                                      {5, slot({2, 9, 1, 10, 2, 11, 3, 0})}}));
    ASSERT_TRUE(shown.read_list(2));
    EXPECT_EQ(shown.cell(0, 1), "(10:20),(30:40)");
    EXPECT_EQ(shown.cell(1, 0), "三角形");
    EXPECT_EQ(shown.cell(1, 1), "(1:1),(2:2),(3:3)");

    std::vector<std::pair<int, wire>> filled;
    for (int i = 0; i < 16; ++i)
        filled.push_back({i, slot({1, 18, 1, 28, static_cast<std::uint16_t>(i + 2), 8, 0, 0})});
    shown.fixture.sensor.state().set_mask_block(false, block_with(filled));
    ASSERT_TRUE(shown.read_list(16));
    EXPECT_EQ(shown.table().rowCount(), 16);
    EXPECT_EQ(shown.cell(15, 1), "(10:1),(20:17)");
}

TEST(MaskAreasPanel, KeepAndRestoreSendTheirSubCommandsAndReportBack) {
    mask_panel shown(address(45).c_str());
    QSignalSpy clicked(&shown.panel, &FullViewIgnoreSettingWidget::signal_clicked);
    const struct {
        const char* button;
        std::uint32_t sub;
    } cases[] = {{"pushButton_ignore_monitor_settisetting_save", 3},
                 {"pushButton_ignore_monitor_settisetting_close", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        shown.fixture.sensor.clear_traffic();
        clicked.clear();
        shown.button(c.button).click();
        // The wait dialog shows at once, before the transfer is handled.
        EXPECT_TRUE(shown.panel.waitDialog().isVisible());
        ASSERT_TRUE(shown.transfer_handled());
        const std::vector<frame> frames = sensor_frames(shown.fixture);
        EXPECT_NE(std::find(frames.begin(), frames.end(), block_frame(c.sub, 0)), frames.end())
            << ::testing::PrintToString(frames);
        ASSERT_EQ(clicked.count(), 1);
        // After a successful transfer the panel reports with signal_clicked(1).
        EXPECT_EQ(clicked[0][0].toInt(), 1);
    }
}

TEST(MaskAreasPanel, AFailedReadKeepsTheListAndStopsEditing) {
    mask_panel shown(address(46).c_str(), block_with({{0, slot({1, 18, 20, 38, 40, 0, 0, 0})}}));
    ASSERT_TRUE(shown.read_list(1));
    // A short command timeout, so the read that gets no reply fails soon.
    shown.fixture.set_command_timeout(client_fixture::silent_timeout_ms);
    shown.fixture.sensor.inject(
        setting_exchange::fault_on(emulator::fault_kind::no_reply, block_command, 0x100));
    modal_answerer answers(modal_answer::button(QMessageBox::Ok));
    shown.panel.refreshIgnoreAreas();
    ASSERT_TRUE(answers.waitUntilAnswered()) << "no failure box";
    ASSERT_EQ(answers.boxes().size(), 1u);
    EXPECT_EQ(answers.boxes()[0].text, "通信失败!");
    EXPECT_EQ(answers.boxes()[0].title, "提示");
    EXPECT_FALSE(shown.panel.waitDialog().isVisible());
    // The failure keeps the shapes already listed, but disables add and remove.
    EXPECT_EQ(shown.panel.shapes().size(), 1u);
    EXPECT_EQ(shown.cell(0, 1), "(10:20),(30:40)");
    EXPECT_FALSE(shown.button("pushButton_add_Polygon").isEnabled());
    EXPECT_FALSE(shown.button("pushButton_6").isEnabled());

    shown.fixture.sensor.clear_faults();
    // The next successful read enables editing again.
    ASSERT_TRUE(shown.read_list(1));
    EXPECT_TRUE(shown.button("pushButton_add_Polygon").isEnabled());
    EXPECT_TRUE(shown.button("pushButton_6").isEnabled());
}

TEST(MaskAreasPanel, AFailedWriteShowsTheBoxAndReadsTheListAgain) {
    mask_panel shown(address(47).c_str());
    shown.fixture.sensor.inject(
        setting_exchange::fault_on(emulator::fault_kind::wrong_register, block_command, 0x10100));
    modal_answerer answers(modal_answer::button(QMessageBox::Ok));
    shown.button("pushButton_add_Polygon").click();
    shown.drag({10.3, 20.3}, {30.3, 40.3});
    ASSERT_TRUE(answers.waitUntilAnswered()) << "no failure box";
    EXPECT_EQ(answers.boxes()[0].text, "通信失败!");
    // The list is read again and the panel shows what the sensor holds.
    const frame read_again{block_command, 0x100, 0, 0};
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::vector<frame> frames = sensor_frames(shown.fixture);
            // Exactly one read after the failed write.
            return std::count(frames.begin(), frames.end(), read_again) == 1;
        },
        5000))
        << "the list was not read again: "
        << ::testing::PrintToString(sensor_frames(shown.fixture));
    ASSERT_TRUE(shown.transfer_handled());
    IgnoreAreaBlock held{};
    const wire sensor_block = shown.fixture.sensor.state().mask_block(false);
    // The sensor's block is decoded with the panel's own decoder, so the comparison shows that the
    // panel lists whatever the sensor holds.
    std::copy(sensor_block.begin(), sensor_block.end(), held.begin());
    EXPECT_EQ(shown.panel.shapes(), decodeIgnoreAreas(held));
}

TEST(MaskAreasPanel, AFailedSaveClosesTheWaitDialogWithTheBox) {
    mask_panel shown(address(48).c_str());
    shown.fixture.sensor.inject(
        setting_exchange::fault_on(emulator::fault_kind::wrong_register, block_command, 0x30000));
    QSignalSpy clicked(&shown.panel, &FullViewIgnoreSettingWidget::signal_clicked);
    modal_answerer answers(modal_answer::button(QMessageBox::Ok));
    shown.button("pushButton_ignore_monitor_settisetting_save").click();
    ASSERT_TRUE(answers.waitUntilAnswered()) << "no failure box";
    EXPECT_EQ(answers.boxes()[0].text, "通信失败!");
    EXPECT_FALSE(shown.panel.waitDialog().isVisible());
    // A failed keep does not report with signal_clicked.
    EXPECT_EQ(clicked.count(), 0);
}

TEST(MaskAreasPanel, AMissingSendPauseIsWrittenAsTen) {
    temp_dir folder;
    folder.enter();  // before the first appSettings()
    FullViewIgnoreSettingWidget panel;
    // Reading the raw file text, rather than a QSettings value, shows that the key was written to
    // disk and not only given as a default.
    QSettings file(QStringLiteral("settings.ini"), QSettings::IniFormat);
    file.sync();
    QFile written(QStringLiteral("settings.ini"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(text.contains("[FullViewIgnoreSettingWidget]")) << text.toStdString();
    EXPECT_TRUE(text.contains("sleep_send=10")) << text.toStdString();
}

TEST(MaskAreasPanel, APanelDestroyedDuringARead) {
    client_fixture fixture(address(49).c_str());
    ASSERT_EQ(fixture.connect(), 0);
    fixture.sensor.state().set_mask_block(false,
                                          block_with({{0, slot({1, 18, 20, 38, 40, 0, 0, 0})}}));
    fixture.sensor.clear_traffic();
    emulator::fault slow =
        setting_exchange::fault_on(emulator::fault_kind::delayed_reply, block_command, 0x100);
    // The read's reply is held back by 400 ms, so the worker is still busy when the panel is
    // destroyed.
    slow.delay_ms = 400;
    fixture.sensor.inject(slow);
    MaskAreaQueue queue;
    {
        FullViewIgnoreSettingWidget panel;
        // The test keeps the panel's message queue, so it can still read it after the panel's
        // scope ends.
        queue = panel.messageQueue();
        panel.refreshIgnoreAreas();
        // Waits until the read has reached the sensor, so the worker is mid-read when the panel
        // goes.
        ASSERT_TRUE(fixture.sensor.wait_traffic(1, 5000)) << "the read never reached the sensor";
    }
    // The worker finishes into the queue that nobody reads any more, with the list it read;
    // under AddressSanitizer a touch of the gone panel would end the test here.
    MaskAreaMessage message;
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue->tryPopEvent(message); }, 5000))
        << "the read worker never finished";
    EXPECT_EQ(message.text, "update_table");
    EXPECT_FALSE(message.failed);
    EXPECT_EQ(message.shapes.size(), 1u);
    // Nobody handled the message: nothing sent after the read, acquisition not restarted.
    const frame read{block_command, 0x100, 0, 0};
    // The read is the only frame the sensor received.
    EXPECT_EQ(sensor_frames(fixture), std::vector<frame>{read});
    EXPECT_FALSE(ClientTestAccess(fixture.client).running());
}

}  // namespace
