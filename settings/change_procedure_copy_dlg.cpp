/*
 * Fills two combo boxes with the same program entries and preselects a source and a target; both
 * buttons only close the dialog.
 */
#include "settings/change_procedure_copy_dlg.h"

#include "ui_change_procedure_copy_dlg.h"

#include "settings/program_list.h"

ChangeProcedureCopyDlg::ChangeProcedureCopyDlg(QWidget* parent)
    : QDialog(parent), ui(new Ui::ChangeProcedureCopyDlg) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    connect(ui->pushButton_ok, &QPushButton::clicked, this, &ChangeProcedureCopyDlg::close);
    connect(ui->pushButton_close, &QPushButton::clicked, this, &ChangeProcedureCopyDlg::close);
}

ChangeProcedureCopyDlg::~ChangeProcedureCopyDlg() = default;

void ChangeProcedureCopyDlg::setPrograms(int row, const QStringList& names) {
    for (int no = 0; no < names.size(); ++no) {
        const QString entry = ProgramList::entryText(no, names[no]);
        ui->comboBox_fromc->addItem(entry);
        ui->comboBox_toc->addItem(entry);
    }
    ui->comboBox_fromc->setCurrentIndex(row);
    // The first item added becomes current, so the target is program 0 unless the source is 0, in
    // which case it moves to 1 so the two differ.
    if (row == 0) ui->comboBox_toc->setCurrentIndex(1);
}
