#include "views/3d/v3d_dialog.h"

#include "ui_v3d_dialog.h"

#include <QCloseEvent>
#include <QIcon>
#include <QTimer>
#include <cstdint>

#include "app/client/linelaser_client.h"
#include "views/height_range/d3d_set_dialog.h"

namespace {

constexpr int refreshDelayMs = 100;

}  // namespace

V3DDialog::V3DDialog(QWidget* parent) : QDialog(parent), ui(new Ui::V3DDialog) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/res/res/img2/icon-3Dtu.png")));
    // Zooming along one axis is not offered.
    ui->pushButton_y_zoom_in->hide();
    ui->pushButton_y_zoom_out->hide();
    ui->pushButton_x_zoom_in->hide();
    ui->pushButton_x_zoom_out->hide();
    connect(&LinelaserClient::instance(), &LinelaserClient::signal_recvSizeEnd, this,
            &V3DDialog::slot_recvSizeEnd);
}

V3DDialog::~V3DDialog() = default;

void V3DDialog::closeEvent(QCloseEvent* event) {
    emit signal_close();
    QDialog::closeEvent(event);
}

void V3DDialog::on_pushButton_xy_zoom_reset_clicked() { ui->openGLWidget->resetView(); }

void V3DDialog::on_pushButton_x_rotate_clicked() { ui->openGLWidget->decreaseRotationX(); }

void V3DDialog::on_pushButton_x_rotateBak_clicked() { ui->openGLWidget->increaseRotationX(); }

void V3DDialog::on_pushButton_z_rotateBak_clicked() { ui->openGLWidget->decreaseRotationZ(); }

void V3DDialog::on_pushButton_z_rotate_clicked() { ui->openGLWidget->increaseRotationZ(); }

void V3DDialog::on_pushButton_settings_clicked() {
    LinelaserClient& client = LinelaserClient::instance();
    const HeightDisplayRange range = client.copyHeightRange();
    const DeviceInfo device = client.copyDeviceInfo();
    D3dSetDialog dialog;
    dialog.setCurrentRange(static_cast<float>(range.low3d), static_cast<float>(range.high3d));
    dialog.setLimits(static_cast<float>(device.zMin), static_cast<float>(device.zMax));
    // Accepted or not, the dialog's values are taken.
    dialog.exec();
    double min = 0.0;
    double max = 0.0;
    dialog.currentRange(&min, &max);
    std::uint16_t rowFirst = 0;
    std::uint16_t rowLast = 0;
    dialog.getYRange(&rowFirst, &rowLast);
    client.set3dHeightRange(min, max, rowFirst, rowLast);
    ui->openGLWidget->clearPoints();
    QTimer::singleShot(refreshDelayMs, this, [this] { ui->openGLWidget->refreshData(); });
}

void V3DDialog::slot_recvSizeEnd(bool isbeg) {
    if (isbeg)
        ui->openGLWidget->clearPoints();
    else
        ui->openGLWidget->refreshData();
}
