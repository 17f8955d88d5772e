/*
 * Hosts the OpenGL profile view and forwards each button to it as a rotation step or a view reset.
 * The client's size-end signal empties the view when a recording starts and refreshes it when it
 * ends. The settings button edits the 3D height range in a gray-ramp dialog and stores it in the
 * client. It then empties the view and refreshes it 100 ms later.
 */
#include "views/3d/v3d_dialog.h"

#include "ui_v3d_dialog.h"

#include <QCloseEvent>
#include <QIcon>
#include <QTimer>

#include "app/client/linelaser_client.h"
#include "views/height_range/height_range_edit.h"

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

// x_rotate lowers the tilt and x_rotateBak raises it; for Z, rotate raises the turn and rotateBak
// lowers it.
void V3DDialog::on_pushButton_x_rotate_clicked() { ui->openGLWidget->decreaseRotationX(); }

void V3DDialog::on_pushButton_x_rotateBak_clicked() { ui->openGLWidget->increaseRotationX(); }

void V3DDialog::on_pushButton_z_rotateBak_clicked() { ui->openGLWidget->decreaseRotationZ(); }

void V3DDialog::on_pushButton_z_rotate_clicked() { ui->openGLWidget->increaseRotationZ(); }

void V3DDialog::on_pushButton_settings_clicked() {
    LinelaserClient& client = LinelaserClient::instance();
    const HeightDisplayRange range = client.copyHeightRange();
    const EditedHeightRange edited = editHeightRange(nullptr, HeightRamp::gray, range.low3d,
                                                     range.high3d, RangeMarkers::atBarStart);
    // The edited row span is stored together with the height limits.
    client.set3dHeightRange(edited.min, edited.max, edited.rowFirst, edited.rowLast);
    ui->openGLWidget->clearPoints();
    // With this dialog as the timer's context, the refresh is dropped if the dialog is destroyed
    // before it fires.
    QTimer::singleShot(refreshDelayMs, this, [this] { ui->openGLWidget->refreshData(); });
}

// Connected to the client's singleton in the constructor, so it follows every recording for the
// dialog's lifetime.
void V3DDialog::slot_recvSizeEnd(bool isbeg) {
    if (isbeg)
        ui->openGLWidget->clearPoints();
    else
        ui->openGLWidget->refreshData();
}
