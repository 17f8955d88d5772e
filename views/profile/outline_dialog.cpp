#include "views/profile/outline_dialog.h"

OutlineDialog::OutlineDialog(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    ui.centerWidget->setViewButtonsHidden(true);
}
