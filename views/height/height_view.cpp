/*
 * Shows the batch as a gray height image in the chart. On each timer tick, feed converts the newly
 * stored rows, display shrinks the changed rows into a screen-sized picture, and the chart gets
 * that picture as its background. Construction, a batch-state signal and the height-range dialog
 * rebuild both images at the batch size. The remaining buttons pass their work to the chart, to
 * the exporter or to a 3D window that is kept between clicks.
 */
#include "views/height/height_view.h"

#include <QCloseEvent>
#include <algorithm>
#include <vector>

#include "app/client/client_direction.h"
#include "app/client/client_registers.h"
#include "app/client/linelaser_client.h"
#include "app/notice_box.h"
#include "app/pause_lengths.h"
#include "ui_height_view.h"
#include "views/3d/height_mesh_builder.h"
#include "views/3d/select_vtk_dialg.h"
#include "views/3d/vtk_dialog.h"
#include "views/height/batch_presence.h"
#include "views/height/cv_mat_conversion.h"
#include "views/height_range/height_range_edit.h"

namespace {

// A batch size of 4, or 0 in resetHeightImage, still gives 10 image and chart lines.
constexpr int fewestLines = 10;

// The batch size setting; false when it cannot be read.
bool readBatchPoints(LinelaserClient& client, int* points) {
    // Starts at 0: the client refuses a value of 1 before it reads.
    *points = 0;
    return client.batchSize(clientDirection::read, points) == 0;
}

}  // namespace

HeightView::HeightView(QWidget* parent)
    : QWidget(parent),
      ui(std::make_unique<Ui::HeightView>()),
      exporter(this, LinelaserClient::instance()) {
    ui->setupUi(this);
    for (QPushButton* zoom : {ui->pushButton_y_zoom_in, ui->pushButton_y_zoom_out,
                              ui->pushButton_x_zoom_in, ui->pushButton_x_zoom_out})
        zoom->hide();
    setToolTips();
    // Sizes the images before the timer starts, so the first tick already converts into an image
    // of the batch size.
    resetHeightImage(false);
    connect(&timer, &QTimer::timeout, this, &HeightView::slot_ShowVedio);
    timer.start(pauseLengths::heightViewTick);
    connect(&LinelaserClient::instance(), &LinelaserClient::signal_laser_batch_state, this,
            &HeightView::slot_laser_batch_state);
    ui->pushButton_abline_both->hide();
}

HeightView::~HeightView() = default;

QPushButton* HeightView::button3d() const { return ui->pushButton_3d; }

HeightCahrtView* HeightView::chart() const { return ui->horizontalWidget_2; }

void HeightView::closeEvent(QCloseEvent*) { emit signal_close(); }

void HeightView::setToolTips() {
    ui->pushButton_y_zoom_in->setToolTip(tr("Z轴放大"));
    ui->pushButton_y_zoom_out->setToolTip(tr("Z轴缩小"));
    ui->pushButton_x_zoom_in->setToolTip(tr("X轴放大"));
    ui->pushButton_x_zoom_out->setToolTip(tr("X轴缩小"));
    ui->pushButton_xy_zoom_reset->setToolTip(tr("重置XZ轴"));
    ui->pushButton_ABLine->setToolTip(tr("横光标"));
    ui->pushButton_abline_hide->setToolTip(tr("隐藏光标"));
    ui->pushButton_abline_both->setToolTip(tr("选择双光标"));
    ui->pushButton_outcsv->setToolTip(tr("导出csv,tiff,pcd,ply"));
    ui->pushButton_height_set->setToolTip(tr("高度范围设置"));
    ui->pushButton_3d->setToolTip(tr("3d模型"));
}

void HeightView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) setToolTips();
    QWidget::changeEvent(event);
}

// A width of 0 or less, or a failed profile copy, leaves the chart's X table as it was; only the X
// values are used.
void HeightView::updateProfileX() {
    LinelaserClient& client = LinelaserClient::instance();
    const int width = client.profileWidth();
    if (width <= 0) return;
    std::vector<double> x(width), z(width);
    if (!client.copyProfile(x.data(), z.data(), width)) return;
    chart()->setXTable(QVector<double>(x.begin(), x.end()));
}

void HeightView::setActive(bool on) { active = on; }

// A failed read or a size of 0 keeps the chart's line count, but the axes are still reset and
// replotted.
void HeightView::updateBatchLines() {
    int points = 0;
    if (readBatchPoints(LinelaserClient::instance(), &points) && points != 0)
        chart()->setLines(std::max(points, fewestLines));
    chart()->resetAxes();
    chart()->replotGrid();
}

// Feed and display get the same size, which display.update checks. For example, 5000 rows by 3200
// columns gives a 2048 x 2048 picture.
void HeightView::resetHeightImage(bool clearRows) {
    LinelaserClient& client = LinelaserClient::instance();
    int points = 0;
    if (readBatchPoints(client, &points)) {
        const int lines = std::max(points, fewestLines);
        feed.reset(lines, client.profileWidth());
        display.reset(lines, client.profileWidth());
        chart()->setBlackBackground(lines);
    }
    if (clearRows) client.clearBatchRows();
    // Also needed when the size read fails and feed.reset is skipped: the next tick converts again
    // from row 0.
    feed.forgetConverted();
}

// The exporter is checked before the pause and batch tests, so its indicator closes even when no
// conversion runs.
void HeightView::slot_ShowVedio() {
    // Before the other tests, so that the indicator never stays up while the view is paused.
    exporter.closeIfFinished();
    LinelaserClient& client = LinelaserClient::instance();
    if (!active || !client.isConnected()) return;
    // Only batch mode 1 is converted; any other value leaves the image unchanged.
    if (client.readRegister(clientRegisters::batchMode) != 1) return;
    const int batchPoints = client.readRegister(clientRegisters::batchRows);
    // Taken before conversion, which moves converted() to the stored count. With 100 converted and
    // 160 stored, display redraws image rows 100..160.
    const int firstNewRow = feed.converted();
    // A false return (no new rows, a new batch, or an image too small for the batch size) skips
    // the redraw and the repaint.
    if (!feed.convertNewRows(client, batchPoints, client.profileWidth())) return;
    // A full batch's image is far larger than the chart: the chart gets a screen-sized picture.
    display.update(feed.image(), firstNewRow, feed.converted());
    // The full row count lets the chart place the smaller picture over every batch line.
    chart()->setBackgroundImage(CVS::cvMatToQPixmap(display.picture()), feed.image().rows);
    chart()->update();
}

void HeightView::slot_laser_batch_state(int val) {
    // A batch state of 1 rebuilds the image but keeps the rows already stored.
    if (val == 1) resetHeightImage(false);
}

void HeightView::slot_ScroolWidget_X(int i) { chart()->scrollX(i); }

void HeightView::slot_ScroolWidget_Y(int i) { chart()->scrollY(-i); }

void HeightView::on_pushButton_outcsv_clicked() { exporter.start(); }

// Needs stored rows. After a new range is set, the image is reset, so the next tick converts every
// stored row with the new mapping.
void HeightView::on_pushButton_height_set_clicked() {
    LinelaserClient& client = LinelaserClient::instance();
    if (!batchRowsStoredOrTell(client, this)) return;
    const HeightDisplayRange range = client.copyHeightRange();
    const EditedHeightRange edited =
        editHeightRange(this, HeightRamp::gray, range.low, range.high, RangeMarkers::onRange);
    client.setFixedHeightRange(edited.min, edited.max);
    resetHeightImage(false);
}

void HeightView::on_pushButton_3d_clicked() {
    LinelaserClient& client = LinelaserClient::instance();
    // The batch-mode register is checked before stored rows, so its notice takes priority.
    if (client.readRegister(clientRegisters::batchMode) != 1) {
        showNotice(this, tr("没有开启批处理!"));
        return;
    }
    if (!batchRowsStoredOrTell(client, this)) return;
    select_vtk_dialg modeDialog(this);
    modeDialog.exec();
    // A cancelled mode dialog changes no setting and opens no window.
    if (!modeDialog.accepted) return;
    const D3dyParams filter = modeDialog.d3dy;
    // Written through a reference, so the mesh builder uses this threshold for the cloud shown
    // below.
    meshEdgeThreshold() = modeDialog.lessRate;
    // Records whether this click made the window; showCloud is told so.
    const bool created = cloudWindow == nullptr;
    if (created) {
        VtkDialog* window = new VtkDialog(this);
        cloudWindow = window;
        // Deleted later: the window is still inside its close event when it signals.
        connect(
            window, &VtkDialog::signal_close, this,
            [this, window] {
                window->deleteLater();
                // The pointer is cleared only if it still names this window, never a different
                // one.
                if (cloudWindow == window) cloudWindow = nullptr;
            },
            Qt::DirectConnection);
    }
    // Mode 1 passes 1 and any other mode 0; zRate is truncated to an integer.
    cloudWindow->setParams(modeDialog.xyScale, modeDialog.mode == 1 ? 1 : 0, &filter,
                           static_cast<int>(modeDialog.zRate));
    // The window shows itself once its view is built.
    cloudWindow->showCloud(created);
}

void HeightView::on_pushButton_y_zoom_in_clicked() { chart()->zoomInY(); }
void HeightView::on_pushButton_y_zoom_out_clicked() { chart()->zoomOutY(); }
void HeightView::on_pushButton_x_zoom_in_clicked() { chart()->zoomInX(); }
void HeightView::on_pushButton_x_zoom_out_clicked() { chart()->zoomOutX(); }

void HeightView::on_pushButton_xy_zoom_reset_clicked() {
    // Cursor lines are hidden before the axes return to their full range.
    chart()->hideABLines();
    chart()->resetAxes();
}

void HeightView::on_pushButton_ABLine_clicked() { chart()->showABLines(0, 0); }

void HeightView::on_pushButton_abline_hide_clicked() { chart()->hideABLines(); }

void HeightView::on_pushButton_abline_both_clicked() {
    // The lock state lives here and is pushed to the chart on every toggle.
    abLocked = !abLocked;
    chart()->setABLocked(abLocked);
}
