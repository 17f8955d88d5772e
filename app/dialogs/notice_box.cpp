/*
 * Shows a modal notice box and blocks until the user closes it.
 */
#include "app/dialogs/notice_box.h"

#include <QMessageBox>

void showNotice(QWidget* dialog, const QString& text) {
    QMessageBox::question(dialog, QStringLiteral("提示"), text, QMessageBox::Ok, QMessageBox::Ok);
}
