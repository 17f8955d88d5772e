#include "views/height/height_view_dialog.h"

HeightViewDialog::HeightViewDialog(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    connect(&refreshTimer, &QTimer::timeout, this, &HeightViewDialog::slot_ShowVedio);
    refreshTimer.setSingleShot(false);
    refreshTimer.start(200);
}

void HeightViewDialog::resetImage() {
    if (!image.empty()) image.release();
    convertedRows = 0;
}

void HeightViewDialog::slot_ShowVedio() {}
