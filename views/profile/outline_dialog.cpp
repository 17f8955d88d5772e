/*
 * Sets up the form and hides the embedded profile panel's full-image, outline and height-image
 * buttons.
 */
#include "views/profile/outline_dialog.h"

#include "ui_outline_dialog.h"

OutlineDialog::OutlineDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui_OutlineDialog>()) {
    ui->setupUi(this);
    ui->centerWidget->setViewButtonsHidden(true);
}

OutlineDialog::~OutlineDialog() = default;
