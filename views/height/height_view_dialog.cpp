/*
 * Sets up the dialog from its generated form and starts a repeating 200 ms timer whose slot,
 * slot_ShowVedio, has an empty body; resetImage frees the held cv::Mat and zeroes the
 * converted-row count.
 */
#include "views/height/height_view_dialog.h"

#include "ui_height_view_dialog.h"

HeightViewDialog::HeightViewDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui_HeightViewDialog>()) {
    ui->setupUi(this);
    connect(&refreshTimer, &QTimer::timeout, this, &HeightViewDialog::slot_ShowVedio);
    refreshTimer.setSingleShot(false);
    refreshTimer.start(200);
}

HeightViewDialog::~HeightViewDialog() = default;

QPushButton* HeightViewDialog::show3dButton() const { return ui->pushButton_show3d; }

HeightCahrtView* HeightViewDialog::chart() const { return ui->imgwidget; }

void HeightViewDialog::resetImage() {
    if (!image.empty()) image.release();
    convertedRows = 0;
}

void HeightViewDialog::slot_ShowVedio() {}
