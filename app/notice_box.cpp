/*
 * Blocks until the box is closed; the title is translated in the "Notice" context.
 */
#include "app/notice_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>

void showNotice(QWidget* owner, const QString& text) {
    QMessageBox::question(owner, QCoreApplication::translate("Notice", "提示"), text,
                          QMessageBox::Ok, QMessageBox::Ok);
}
