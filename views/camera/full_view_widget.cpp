/*
 * Shows the client's latest camera image and its per-column peak values in an ImgGraphicsView,
 * with cameraPageCutColumns columns trimmed from each side, and forwards zoom and rectangle
 * commands to the view's drawing. The output button only stores a path and a flag; the next
 * updateImage call writes the untrimmed image there. The refresh timer runs only while the page is
 * visible, but its slot does nothing, so images change only when updateImage or resetImage is
 * called.
 */
#include "views/camera/full_view_widget.h"

#include <QFileDialog>
#include <QMessageBox>
#include <opencv2/core.hpp>
#include <vector>

#include "app/client/linelaser_client.h"
#include "ui_full_view_widget.h"
#include "views/camera/camera_image_dump.h"
#include "views/camera/camera_page_columns.h"
#include "views/camera/img_graphics_view.h"
#include "views/height/cv_mat_conversion.h"

namespace {

constexpr int cameraColumns = 2048;
constexpr int firstFitDelayMs = 50;
constexpr int refreshIntervalMs = 80;

}  // namespace

FullViewWidget::FullViewWidget(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui_FullViewWidget>()) {
    ui->setupUi(this);
    ui->stackedWidget->setCurrentIndex(0);
    // Runs from the event loop after construction has finished, so the fit does not happen while
    // the view is still being set up.
    QTimer::singleShot(firstFitDelayMs, this,
                       [this] { ui->graphicsView_img->drawing().fitView(); });
    refreshTimer = new QTimer(this);
    connect(refreshTimer, &QTimer::timeout, this, &FullViewWidget::OnTimmerUpdate);
    connect(&LinelaserClient::instance(), &LinelaserClient::signal_recv_regkey, this,
            &FullViewWidget::slot_recv_regkey);
    connect(ui->pushButton_xy_zoom_reset, &QPushButton::clicked, this,
            [this] { ui->graphicsView_img->drawing().fitView(); });
    connect(ui->page_2, &OutlineChartWidget::signal_FullImgBtn, this,
            [this] { ui->stackedWidget->setCurrentIndex(0); });
}

FullViewWidget::~FullViewWidget() = default;

ImgGraphicsView* FullViewWidget::graphicsView() const { return ui->graphicsView_img; }

void FullViewWidget::updateImage() {
    cv::Mat image;
    // The buffer size and the count passed to copyImage are the same 2048 columns.
    std::vector<float> peaks(cameraColumns);
    LinelaserClient::instance().copyImage(&image, peaks.data(), cameraColumns);
    // An image without columns left after the cut is not shown.
    if (image.empty() || image.cols <= 2 * cameraPageCutColumns) return;

    // With a cut of 8 on a 2048-column image, the rectangle starts at column 8 and is 2032 wide,
    // and both erases leave 2032 peaks, one per shown column. The ROI is a cv::Mat view onto
    // image, not a copy.
    const cv::Mat shown =
        image(cv::Rect(cameraPageCutColumns, 0, image.cols - 2 * cameraPageCutColumns, image.rows));
    peaks.erase(peaks.end() - cameraPageCutColumns, peaks.end());
    peaks.erase(peaks.begin(), peaks.begin() + cameraPageCutColumns);
    ui->graphicsView_img->drawing().setImage(CVS::cvMatToQPixmap(shown), peaks);

    if (!dumpRequested) return;
    // One request writes at most one file, whatever happens to this one.
    dumpRequested = false;
    // At this point the image is the full one, while peaks has already been trimmed.
    if (!camera_image_dump::write(dumpPath, image, peaks))
        QMessageBox::question(this, tr("提示"), tr("保存失败!"), QMessageBox::Ok);
}

void FullViewWidget::resetImage() {
    LinelaserClient::instance().resetImage();
    updateImage();
}

void FullViewWidget::OnTimmerUpdate() {}

void FullViewWidget::OnSaveImgEvent() {
    QFileDialog::getSaveFileName(this, QStringLiteral("save imgs"), QStringLiteral("linelaser"),
                                 QStringLiteral("img(*.bmp)"));
}

void FullViewWidget::OnStartEvent() {}
void FullViewWidget::OnEndEvent() {}
void FullViewWidget::slot_leftpage_currentChanged(int) {}

void FullViewWidget::on_pushButton_zoom_in_clicked() { ui->graphicsView_img->drawing().zoomIn(); }

void FullViewWidget::on_pushButton_zoom_out_clicked() { ui->graphicsView_img->drawing().zoomOut(); }

void FullViewWidget::slots_add_Polygon(int x, int y, int x1, int y1) {
    ImgGraphicsView& view = *ui->graphicsView_img;
    if (x < 0 && x1 < 0) {
        view.setDrawingMode(0);
        return;
    }
    view.drawing().setRectStart(QPoint(x, y));
    view.drawing().setRectEnd(QPoint(x1, y1));
    view.setDrawingMode(1);
}

void FullViewWidget::slot_recv_regkey(int, int) {}

void FullViewWidget::on_pushButton_outimg_clicked() {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("保存日志）"), QStringLiteral("./img.dat"), tr("保存日志 (*.dat)"));
    // A cancelled dialog returns an empty path, which leaves any earlier request as it was.
    if (path.isEmpty()) return;
    dumpPath = path;
    dumpRequested = true;
}

// The interval is 80 ms; hiding the page stops the timer again.
void FullViewWidget::showEvent(QShowEvent*) { refreshTimer->start(refreshIntervalMs); }

void FullViewWidget::hideEvent(QHideEvent*) { refreshTimer->stop(); }
