/*
 * Blocks until the box is closed; unlike showNotice, the title is not translated.
 */
#include "app/setting_failure_box.h"

#include <QMessageBox>
#include <QString>

void showSettingFailure(QWidget* page, const QString& text) {
    QMessageBox::question(page, QStringLiteral("提示"), text, QMessageBox::Ok, QMessageBox::Ok);
}
