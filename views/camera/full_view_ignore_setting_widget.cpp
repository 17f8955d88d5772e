/*
 * Keeps shapeList as the working copy of the sensor's mask list. Adding or deleting a shape edits
 * that list, then sendIgnoreAreas encodes and writes the whole list on the GUI thread. Reads,
 * permanent saves and restores run on detached threads that push a MaskAreaMessage into the shared
 * queue. slot_OnTimmerTask pops one message per tick and handle() reacts to it. listTrusted gates
 * editing: a failed read clears it and a successful read sets it again. The camera image's
 * rectangle is driven through signal_add_Polygon, and a finished drag comes back through
 * slot_add_rect_end.
 */
#include "views/camera/full_view_ignore_setting_widget.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QTableWidgetItem>
#include <algorithm>
#include <chrono>
#include <opencv2/core/mat.hpp>
#include <thread>

#include "app/client/client_direction.h"
#include "app/client/linelaser_client.h"
#include "app/hex_text.h"
#include "app/log_helper.h"
#include "app/pause_lengths.h"
#include "app/settings_keys.h"
#include "app/wait_loading_dialog.h"
#include "ui_full_view_ignore_setting_widget.h"
#include "views/camera/camera_page_columns.h"

namespace {

// Used when the settings hold 0 for the send pause; the constructor writes it back.
constexpr int defaultSendPause = 10;
// Sub-commands of the block command. Write and read share 1 and differ only by direction; 2
// restores and 3 keeps permanently.
constexpr int writeSub = 1;
constexpr int readSub = 1;
constexpr int restoreSub = 2;
constexpr int keepSub = 3;
// Shape type codes kept in ShapeRecord::type. The table shows text only for these two and leaves
// other types blank.
constexpr std::uint16_t rectangleType = 1;
constexpr std::uint16_t triangleType = 2;

// Texts the panel's own code posts into the queue; handle() ignores any other text and leaves the
// wait dialog open.
const QString closeWait = QStringLiteral("CloseWait");
const QString updateTable = QStringLiteral("update_table");
const QString ignoreSave = QStringLiteral("ignore_save");

#define MASK_LOG(level, ...) \
    LogHelper::logPrintf(CLOG_LEVEL::level, __FILE__, __FUNCTION__, __LINE__, __VA_ARGS__)

// Dumps the whole block as hex at debug level, for both sends and reads.
void logBlock(const IgnoreAreaBlock& block) {
    LogHelper::logMessage(
        CLOG_LEVEL::DEBUG, __FILE__, __FUNCTION__, __LINE__,
        toHexString(reinterpret_cast<const char*>(block.data()), ignoreAreaBlockSize, false));
}

// The read worker: it fills a list of its own and never touches the panel.
void readIgnoreAreas(MaskAreaQueue queue) {
    // The message starts as failed with an empty list. Only a zero return from the read clears
    // `failed`, so a nonzero return or an exception posts a failure.
    MaskAreaMessage message{updateTable, true, {}};
    try {
        IgnoreAreaBlock block{};
        // Waits for the pause length set by maskReadSettle before asking the sensor.
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseLengths::maskReadSettle));
        if (LinelaserClient::instance().ignoreAreaBlock(clientDirection::read, readSub,
                                                        block.data(), ignoreAreaBlockSize) == 0) {
            message.shapes = decodeIgnoreAreas(block);
            message.failed = false;
            MASK_LOG(DEBUG, "recv_ignore_form_server...");
            logBlock(block);
        }
    } catch (...) {
        MASK_LOG(RERROR, "reading the mask areas failed with an exception");
    }
    // Posted on every path, so handle() always gets a message that closes the wait dialog.
    queue->pushEvent(std::move(message));
}

// The permanent save or restore worker.
void sendBlockCommand(MaskAreaQueue queue, int sub) {
    // Same pattern as the read. The write passes no data, because sub-commands 2 and 3 carry no
    // list.
    MaskAreaMessage message{ignoreSave, true, {}};
    try {
        if (LinelaserClient::instance().ignoreAreaBlock(clientDirection::write, sub, nullptr,
                                                        ignoreAreaBlockSize) == 0) {
            message.failed = false;
            MASK_LOG(RINFO, "cmd_send_ignoreArea_v2 ... end1");
        }
    } catch (...) {
        MASK_LOG(RERROR, "the mask areas' block command failed with an exception");
    }
    queue->pushEvent(std::move(message));
}

// The table takes ownership of each item it is given through setItem.
QTableWidgetItem* centredItem(const QString& text = QString()) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

}  // namespace

// The queue is a shared_ptr, so each detached worker holds its own copy and can still post after
// the panel is gone.
FullViewIgnoreSettingWidget::FullViewIgnoreSettingWidget(QWidget* parent)
    : QWidget(parent),
      ui(std::make_unique<Ui_FullViewIgnoreSettingWidget>()),
      waitLoading(std::make_unique<WaitLoadingDialog>()),
      centringWidget(parent),
      messageTimer(new QTimer(this)),
      messages(std::make_shared<EventQueue<MaskAreaMessage>>()) {
    ui->setupUi(this);
    connect(ui->pushButton_ignore_monitor_settisetting_save, &QPushButton::clicked, this,
            &FullViewIgnoreSettingWidget::saveIgnoreAreasPermanently);
    connect(ui->pushButton_ignore_monitor_settisetting_close, &QPushButton::clicked, this,
            &FullViewIgnoreSettingWidget::restoreIgnoreAreas);
    // The timer polls the queue every maskMessagePoll milliseconds for the panel's lifetime.
    connect(messageTimer, &QTimer::timeout, this, &FullViewIgnoreSettingWidget::slot_OnTimmerTask);
    messageTimer->start(pauseLengths::maskMessagePoll);
    // Starts outside add mode: only the add button is enabled.
    ui->pushButton_add_Polygon->setEnabled(true);
    ui->pushButton_add_Polygon_end->setEnabled(false);

    QTableWidget& table = *ui->tableView_ignore;
    // The table always shows at least rowCount (14) rows, empty ones included.
    table.setRowCount(rowCount);
    table.setColumnCount(2);
    setHeaderTexts();
    table.horizontalHeader()->setStretchLastSection(true);
    table.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table.horizontalHeader()->setHighlightSections(false);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.verticalHeader()->setVisible(false);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section{background:rgba(11,140,160,125);}"));
    // Fills every row with empty centred items before any list is read.
    refreshTable();

    IniSettings& settings = *appSettings();
    sendPause = settings.getInt(settings_keys::maskSendPause);
    // A stored 0 counts as unset, so the default of 10 is saved and used instead.
    if (sendPause == 0) {
        settings.setValue(settings_keys::maskSendPause, QString::number(defaultSendPause));
        sendPause = defaultSendPause;
    }
}

FullViewIgnoreSettingWidget::~FullViewIgnoreSettingWidget() = default;

void FullViewIgnoreSettingWidget::setCentringWidget(QWidget* widget) { centringWidget = widget; }

// Refuses to add while the list is untrusted or already holds 14 shapes. Otherwise it switches the
// buttons so only the end button is enabled, and arms a new drag with (0, 0, 0, 0).
void FullViewIgnoreSettingWidget::on_pushButton_add_Polygon_clicked() {
    if (!listTrusted || static_cast<int>(shapeList.size()) >= rowCount) return;
    ui->pushButton_add_Polygon->setEnabled(false);
    ui->pushButton_add_Polygon_end->setEnabled(true);
    showAddHint();
    emit signal_add_Polygon(0, 0, 0, 0);
}

void FullViewIgnoreSettingWidget::setHeaderTexts() {
    // Set in code rather than in the form, so changeEvent applies them again after retranslateUi.
    ui->tableView_ignore->setHorizontalHeaderLabels({tr("类型"), tr("形状")});
}

void FullViewIgnoreSettingWidget::showAddHint() {
    ui->label_ignore_log->setText(tr("请在图中按住鼠标左键拖拽出图形"));
}

// retranslateUi covers only the form's own texts. Header labels, the add hint and the shape kinds
// are set in code, so they are applied again here.
void FullViewIgnoreSettingWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        setHeaderTexts();
        // "取消" is enabled exactly while a rectangle is being added.
        if (ui->pushButton_add_Polygon_end->isEnabled()) showAddHint();
        showShapeKinds();
    }
    QWidget::changeEvent(event);
}

void FullViewIgnoreSettingWidget::on_pushButton_add_Polygon_end_clicked() { endAddMode(); }

// Disarms the drag with negative corners. The add button comes back only while the list is
// trusted.
void FullViewIgnoreSettingWidget::endAddMode() {
    emit signal_add_Polygon(-1, -1, -1, -1);
    ui->pushButton_add_Polygon->setEnabled(listTrusted);
    ui->pushButton_add_Polygon_end->setEnabled(false);
    ui->label_ignore_log->clear();
}

void FullViewIgnoreSettingWidget::slot_add_rect_end(int x, int y, int x1, int y1) {
    // A drag of zero size adds nothing and leaves add mode on.
    if (x == x1 && y == y1) return;
    // The drag's start corner may lie outside the image: no mask may leave it.
    cv::Mat image;
    // The current image decides the bounds. The page drops cameraPageCutColumns on both sides, so
    // 1280 columns give lastColumn 1263: x 1300 is stored as 1263 and x -5 as 0. An empty image
    // gives 0 for both bounds.
    LinelaserClient::instance().copyImage(&image, nullptr, 0);
    const int lastColumn = std::max(0, image.cols - 2 * cameraPageCutColumns - 1);
    const int lastRow = std::max(0, image.rows - 1);
    auto column = [&](int value) {
        return static_cast<std::uint16_t>(std::clamp(value, 0, lastColumn));
    };
    auto row = [&](int value) { return static_cast<std::uint16_t>(std::clamp(value, 0, lastRow)); };
    ShapeRecord shape;
    shape.type = rectangleType;
    shape.x1 = column(x);
    shape.y1 = row(y);
    shape.x2 = column(x1);
    shape.y2 = row(y1);
    // The new shape is appended to the end, then the whole list is sent, not just the new shape.
    shapeList.push_back(shape);
    sendIgnoreAreas();
    refreshTable();
    ui->pushButton_add_Polygon->setEnabled(listTrusted);
    ui->pushButton_add_Polygon_end->setEnabled(false);
}

void FullViewIgnoreSettingWidget::on_pushButton_6_clicked() {
    // Deleting needs a trusted, non-empty list; a click on one of the blank rows past the list's
    // end is ignored.
    if (!listTrusted || shapeList.empty()) return;
    const int row = ui->tableView_ignore->currentIndex().row();
    if (row < 0 || row >= static_cast<int>(shapeList.size())) return;
    shapeList.erase(shapeList.begin() + row);
    sendIgnoreAreas();
    refreshTable();
}

void FullViewIgnoreSettingWidget::on_tableView_ignore_itemClicked(QTableWidgetItem*) {
    if (shapeList.empty()) return;
    const int row = ui->tableView_ignore->currentIndex().row();
    if (row >= 0 && row < static_cast<int>(shapeList.size())) {
        const ShapeRecord& shape = shapeList[row];
        // The stored shape is shown with its right edge one column further out. endAddMode then
        // disarms the drag, even when the clicked row is blank.
        emit signal_add_Polygon(shape.x1, shape.y1, shape.x2 + 1, shape.y2);
    }
    endAddMode();
}

void FullViewIgnoreSettingWidget::showWaiting() {
    // The wait dialog is centred on centringWidget, which is the parent unless setCentringWidget
    // replaced it.
    waitLoading->centreOn(centringWidget);
    waitLoading->setCancelEnabled(true);
    waitLoading->show();
}

void FullViewIgnoreSettingWidget::closeWaiting() {
    waitLoading->stopWaiting();
    waitLoading->close();
}

void FullViewIgnoreSettingWidget::sendIgnoreAreas() {
    showWaiting();
    LinelaserClient& client = LinelaserClient::instance();
    // Acquisition is stopped before the exchange; handle() calls startOutlineThread once the
    // posted message is processed.
    client.stopAcquisition();
    // The sensor answers the Z range before it takes a new list.
    int zRange = 0;
    // A failed Z range read posts a failed closeWait. handle() then shows the notice and reads the
    // sensor's list again.
    if (client.cmosZRange(clientDirection::read, &zRange) != 0) {
        messages->pushEvent({closeWait, true, {}});
        return;
    }
    MASK_LOG(RINFO, "cmd_send_ignoreArea_v2 ... start2");
    MASK_LOG(DEBUG, "_tr_shapes.size() == %d", static_cast<int>(shapeList.size()));
    for (std::size_t i = 0; i < shapeList.size(); ++i)
        MASK_LOG(DEBUG, "_tr_shapes.index == %d, %d, %d", static_cast<int>(i), shapeList[i].type,
                 shapeList[i].x1);
    // encodeIgnoreAreas packs the whole list into one fixed-size block.
    IgnoreAreaBlock block = encodeIgnoreAreas(shapeList);
    logBlock(block);
    const int result =
        client.ignoreAreaBlock(clientDirection::write, writeSub, block.data(), ignoreAreaBlockSize);
    MASK_LOG(DEBUG, "delete[] savebuf");
    // The outcome is posted instead of handled here. The wait dialog closes on the next timer
    // tick, and only a nonzero result counts as failure.
    messages->pushEvent({closeWait, result != 0, {}});
}

void FullViewIgnoreSettingWidget::refreshIgnoreAreas() {
    showWaiting();
    LinelaserClient::instance().stopAcquisition();
    // The queue is copied into the thread, so the worker never needs the panel.
    std::thread(readIgnoreAreas, messages).detach();
}

void FullViewIgnoreSettingWidget::saveIgnoreAreasPermanently() { startBlockCommand(keepSub); }

void FullViewIgnoreSettingWidget::restoreIgnoreAreas() { startBlockCommand(restoreSub); }

void FullViewIgnoreSettingWidget::startBlockCommand(int sub) {
    showWaiting();
    LinelaserClient::instance().stopAcquisition();
    std::thread(sendBlockCommand, messages, sub).detach();
}

void FullViewIgnoreSettingWidget::refreshTable() {
    QTableWidget& table = *ui->tableView_ignore;
    // A read may bring up to 16 shapes; the table grows to show them all.
    table.setRowCount(std::max(rowCount, static_cast<int>(shapeList.size())));
    // Every call replaces all items, which clears any old text before the list is written out.
    for (int row = 0; row < table.rowCount(); ++row) {
        table.setItem(row, 0, centredItem());
        table.setItem(row, 1, centredItem());
    }
    for (std::size_t j = 0; j < shapeList.size(); ++j) {
        const ShapeRecord& s = shapeList[j];
        const int row = static_cast<int>(j);
        if (s.type == rectangleType) {
            table.item(row, 1)->setText(
                QStringLiteral("(%1:%2),(%3:%4)").arg(s.x1).arg(s.y1).arg(s.x2).arg(s.y2));
        } else if (s.type == triangleType) {
            table.item(row, 1)->setText(QStringLiteral("(%1:%2),(%3:%4),(%5:%6)")
                                            .arg(s.x1)
                                            .arg(s.y1)
                                            .arg(s.x2)
                                            .arg(s.y2)
                                            .arg(s.x3)
                                            .arg(s.y3));
        }
    }
    showShapeKinds();
}

// Uses tr for each kind, so changeEvent calls it after a language change.
void FullViewIgnoreSettingWidget::showShapeKinds() {
    QTableWidget& table = *ui->tableView_ignore;
    for (std::size_t j = 0; j < shapeList.size(); ++j) {
        const int type = shapeList[j].type;
        const QString kind = type == rectangleType  ? tr("矩形")
                             : type == triangleType ? tr("三角形")
                                                    : QString();
        table.item(static_cast<int>(j), 0)->setText(kind);
    }
}

void FullViewIgnoreSettingWidget::setEditingEnabled(bool enabled) {
    // While a drag is armed the add button stays disabled, even when editing is enabled.
    const bool adding = ui->pushButton_add_Polygon_end->isEnabled();
    ui->pushButton_add_Polygon->setEnabled(enabled && !adding);
    ui->pushButton_6->setEnabled(enabled);
}

void FullViewIgnoreSettingWidget::showFailure() {
    // The question box offers only Ok, so it acts as a plain modal notice.
    QMessageBox::question(this, tr("提示"), tr("通信失败!"), QMessageBox::Ok);
}

void FullViewIgnoreSettingWidget::slot_OnTimmerTask() {
    MaskAreaMessage message;
    // Takes one message per tick; any others wait for the following ticks.
    if (!messages->tryPopEvent(message)) return;
    handle(message);
}

void FullViewIgnoreSettingWidget::handle(MaskAreaMessage& message) {
    if (message.text != closeWait && message.text != updateTable && message.text != ignoreSave)
        return;
    // Every known message, failed or not, closes the wait dialog and calls startOutlineThread
    // before reacting to its text.
    closeWaiting();
    LinelaserClient::instance().startOutlineThread();
    if (message.text == closeWait) {
        // Arming and then disarming resets the camera image's rectangle after a send.
        emit signal_add_Polygon(0, 0, 0, 0);
        emit signal_add_Polygon(-1, -1, -1, -1);
        if (message.failed) {
            showFailure();
            // What the sensor holds now is unknown: show its own list again.
            refreshIgnoreAreas();
        }
    } else if (message.text == updateTable) {
        // A failed read keeps the old list, but listTrusted turns false. That disables add and
        // delete, and both of their handlers check it again.
        if (message.failed) {
            showFailure();
        } else {
            shapeList = std::move(message.shapes);
            refreshTable();
        }
        listTrusted = !message.failed;
        setEditingEnabled(listTrusted);
    } else if (message.failed) {
        showFailure();
    } else {
        emit signal_clicked(1);
    }
}
