#include "app/notice_box.h"

#include <QMessageBox>
#include <QString>

void showNotice(QWidget* owner, const QString& text) {
    QMessageBox::question(owner, QStringLiteral("提示"), text, QMessageBox::Ok, QMessageBox::Ok);
}
