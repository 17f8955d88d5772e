#include "views/3d/vtk_dialog.h"

#include "ui_vtk_dialog.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QIcon>
#include <optional>

#include "app/client/linelaser_client.h"
#include "views/3d/cloud_buffer.h"
#include "views/3d/cloud_view.h"
#include "views/height_range/d3d_set_dialog.h"

VtkDialog::VtkDialog(QWidget* parent) : QDialog(parent), ui(new Ui::VtkDialog) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/res/res/img2/icon-3Dtu.png")));
    setWindowTitle(tr("3d点云"));
    ui->widget_right->addOrientationAxes();
    ui->pushButton_openfile->hide();
}

VtkDialog::~VtkDialog() = default;

CloudView* VtkDialog::cloudView() const { return ui->widget_right; }

void VtkDialog::setParams(float scale, int showMode, const D3dyParams* filter, int multiple) {
    xyScale = scale;
    mode = showMode;
    d3dy = *filter;
    zRate = multiple;
}

void VtkDialog::showCloud(bool resetCamera) {
    const std::optional<CloudBuffer> buffer =
        cloudBufferFromBatch(LinelaserClient::instance(), zRate, d3dy);
    if (!buffer) return;
    const kv::common::kvCloud cloud(buffer->heights.data(), buffer->xPitch, buffer->yPitch,
                                    buffer->zMin, buffer->zMax, buffer->rows, buffer->cols,
                                    buffer->invalid);
    if (mode == 1)
        ui->widget_right->showPoints(cloud, xyScale, resetCamera);
    else
        ui->widget_right->showMesh(cloud, xyScale, resetCamera);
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
    if (client.batchCounts().storedRows == 0) return;
    const DeviceInfo device = client.copyDeviceInfo();
    const HeightDisplayRange range = client.copyHeightRange();
    D3dSetDialog dialog(this);
    dialog.setColorMode(1);
    dialog.setLimits(static_cast<float>(device.zMin), static_cast<float>(device.zMax));
    dialog.setCurrentRange(static_cast<float>(range.low), static_cast<float>(range.high));
    // Accepted or not, the dialog's values are taken and the view redrawn.
    dialog.exec();
    double min = 0.0;
    double max = 0.0;
    dialog.currentRange(&min, &max);
    client.setFixedHeightRange(min, max);
    showCloud(true);
}
