/*
 * Builds the search form from its generated UI class; the unique_ptr frees it with the dialog.
 */
#include "views/camera/full_view_auto_search_setting_dialog.h"

#include "ui_full_view_auto_search_setting_dialog.h"

FullViewAutoSearchSettingDialog::FullViewAutoSearchSettingDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::FullViewAutoSearchSettingDialog) {
    ui->setupUi(this);
}

// Defined here, where the generated class is complete, so the unique_ptr can delete it.
FullViewAutoSearchSettingDialog::~FullViewAutoSearchSettingDialog() = default;
