/*
 * Shows a modal question box with only an Ok button over the given settings page.
 */
#include "settings/failure_box.h"

#include <QMessageBox>

void showFailureBox(QWidget* page, const QString& text) {
    QMessageBox::question(page, QStringLiteral("提示"), text, QMessageBox::Ok, QMessageBox::Ok);
}
