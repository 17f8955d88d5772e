/*
 * Runs the point-cloud window around a CloudPreparation child that builds the display on worker
 * threads. showCloud starts a build from the client's batch with the stored parameters. It opens
 * or reuses an application-modal wait dialog wired to cancel the build, and polls progress every
 * 100 ms. A finished build shows the window and hands the result to the cloud view; a cancelled or
 * failed build goes through abandonRebuild. Both outcomes call stopWaiting first, which detaches
 * the wait dialog's cancel before closing it. The height-range button edits the fixed range and
 * rebuilds with a camera reset.
 */
#include "views/3d/vtk_dialog.h"

#include "ui_vtk_dialog.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QIcon>

#include "app/client/linelaser_client.h"
#include "app/log_helper.h"
#include "app/notice_box.h"
#include "app/wait_loading_dialog.h"
#include "views/3d/batch_display.h"
#include "views/3d/cloud_preparation.h"
#include "views/3d/cloud_view.h"
#include "views/height_range/height_range_edit.h"

namespace {

constexpr int progressTickMs = 100;

}  // namespace

VtkDialog::VtkDialog(QWidget* parent)
    : QDialog(parent),
      ui(new Ui::VtkDialog),
      preparation(new CloudPreparation(LinelaserClient::instance(), this)) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/res/res/img2/icon-3Dtu.png")));
    setWindowTitle(tr("3d点云"));
    ui->widget_right->addOrientationAxes();
    ui->pushButton_openfile->hide();

    connect(preparation, &CloudPreparation::finished, this, &VtkDialog::showPrepared);
    connect(preparation, &CloudPreparation::cancelled, this, &VtkDialog::abandonRebuild);
    connect(preparation, &CloudPreparation::failed, this, [this](const QString& what) {
        LogHelper::logMessage(CLOG_LEVEL::RERROR, __FILE__, __FUNCTION__, __LINE__,
                              QStringLiteral("3D display failed: ") + what);
        // The owner is chosen before abandonRebuild, which may emit signal_close for a window
        // never shown; the notice then goes to the parent.
        QWidget* owner = isVisible() ? this : parentWidget();
        abandonRebuild();
        showNotice(owner, tr("3D显示失败!"));
    });
    connect(&progressTimer, &QTimer::timeout, this, [this] {
        // Shows the build's share of WorkProgress::whole as a percent, but only while a wait
        // dialog exists.
        if (waiting) waiting->setProgress(preparation->done() * 100 / WorkProgress::whole);
    });
}

// The preparation, a child, cancels and joins its build before the view goes.
VtkDialog::~VtkDialog() = default;

CloudView* VtkDialog::cloudView() const { return ui->widget_right; }

void VtkDialog::setParams(float scale, int showMode, const D3dyParams* filter, int multiple) {
    xyScale = scale;
    mode = showMode;
    // The filter block is copied, so the caller's block need not outlive this call but must not be
    // null.
    d3dy = *filter;
    zRate = multiple;
}

bool VtkDialog::preparing() const { return preparation->running(); }

void VtkDialog::showCloud(bool resetCamera) {
    LinelaserClient& client = LinelaserClient::instance();
    // With no stored rows, no build starts and no wait dialog appears.
    if (client.batchCounts().storedRows < 1) return;
    const HeightDisplay::Kind kind =
        mode == 1 ? HeightDisplay::Kind::points : HeightDisplay::Kind::mesh;
    // A rebuild that replaces a running one resets the camera if either asked for it.
    resetOnShow = resetCamera || (preparing() && resetOnShow);
    preparation->start(batchDisplayRequest(client, kind, xyScale, zRate, d3dy));
    // One wait dialog serves the whole build, so its cancel is connected once; stopWaiting deletes
    // it when the build ends.
    if (!waiting) {
        waiting = std::make_unique<WaitLoadingDialog>();
        waiting->setWindowModality(Qt::ApplicationModal);
        connect(waiting.get(), &WaitLoadingDialog::cancelWaiting, preparation,
                &CloudPreparation::cancel);
    }
    waiting->setProgress(0);
    // A first build runs before the window is shown, so the wait dialog is then centred on the
    // parent.
    waiting->centreOn(isVisible() ? static_cast<QWidget*>(this) : parentWidget());
    waiting->show();
    progressTimer.start(progressTickMs);
}

void VtkDialog::showPrepared(const HeightDisplay& display) {
    stopWaiting();
    // The window is shown before the view receives the display.
    show();
    ui->widget_right->showDisplay(display, resetOnShow);
}

void VtkDialog::abandonRebuild() {
    stopWaiting();
    // A window never shown has nothing to fall back on, so its owner is told to close it.
    if (!isVisible()) emit signal_close();
}

void VtkDialog::stopWaiting() {
    progressTimer.stop();
    if (!waiting) return;
    // Closing it signals a cancel, which must not reach the next build.
    disconnect(waiting.get(), nullptr, preparation, nullptr);
    waiting->stopWaiting();
    waiting.reset();
}

void VtkDialog::closeEvent(QCloseEvent* event) {
    emit signal_close();
    QDialog::closeEvent(event);
}

void VtkDialog::on_pushButton_openfile_clicked() {
    const QString path = QFileDialog::getOpenFileName(this, tr("打开深度图"), QStringLiteral("."),
                                                      QStringLiteral("Open tiff files(*.tiff)"));
    if (!path.isEmpty()) ui->widget_right->openTiffPoints(path);
}

void VtkDialog::on_pushButton_reset_clicked() { ui->widget_right->resetView(); }

void VtkDialog::on_pushButton_heightset_clicked() {
    LinelaserClient& client = LinelaserClient::instance();
    // Without stored rows, the range dialog does not open at all.
    if (client.batchCounts().storedRows == 0) return;
    const HeightDisplayRange range = client.copyHeightRange();
    const EditedHeightRange edited =
        editHeightRange(this, HeightRamp::colour, range.low, range.high, RangeMarkers::onRange);
    // The edited range is fixed in the client, and the rebuild that follows resets the camera.
    client.setFixedHeightRange(edited.min, edited.max);
    showCloud(true);
}
