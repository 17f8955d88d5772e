#include "settings/real_time_setting_dlg.h"

#include <QCloseEvent>

RealTimeSettingDlg::RealTimeSettingDlg(QWidget* parent) : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("实时设定编辑"));
}

void RealTimeSettingDlg::slot_recv_type_datas(int val) {
    // The pages that show live data refresh from here once they exist.
    Q_UNUSED(val);
}

void RealTimeSettingDlg::closeEvent(QCloseEvent* event) {
    reportClosed();
    QDialog::closeEvent(event);
}

void RealTimeSettingDlg::done(int result) {
    reportClosed();
    QDialog::done(result);
}

void RealTimeSettingDlg::reportClosed() {
    if (closeReported) return;
    closeReported = true;
    if (ownerSlot != nullptr) *ownerSlot = nullptr;
    ownerSlot = nullptr;
    emit signal_changeProce(changed);
}
