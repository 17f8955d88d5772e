/*
 * Sets the dialog's flags, then pins it at whatever size it has when called.
 */
#include "app/about_dialog_window.h"

#include <QDialog>

void makeAboutDialogWindow(QDialog& dialog) {
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                          Qt::WindowCloseButtonHint);
    dialog.setFixedSize(dialog.size());
}
