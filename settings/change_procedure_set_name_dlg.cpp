/*
 * Shows one program's number (read-only) and its name. On OK, ProgramList::acceptableName checks
 * the edited name; an accepted name is emitted with the program number and the dialog closes. A
 * refused name brings up a notice and leaves the dialog open.
 */
#include "settings/change_procedure_set_name_dlg.h"

#include "ui_change_procedure_set_name_dlg.h"

#include "app/notice_box.h"
#include "settings/program_list.h"

ChangeProcedureSetNameDlg::ChangeProcedureSetNameDlg(QWidget* parent)
    : QDialog(parent), ui(new Ui::ChangeProcedureSetNameDlg) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    ui->lineEdit_no->setEnabled(false);
    connect(ui->pushButton_ok, &QPushButton::clicked, this, &ChangeProcedureSetNameDlg::acceptName);
    connect(ui->pushButton_close, &QPushButton::clicked, this, &ChangeProcedureSetNameDlg::close);
}

ChangeProcedureSetNameDlg::~ChangeProcedureSetNameDlg() = default;

void ChangeProcedureSetNameDlg::setProgram(const QString& number, const QString& name) {
    // The number is parsed back from its text; empty or non-numeric text gives 0.
    program = number.toInt();
    ui->lineEdit_no->setText(QStringLiteral("No.%1").arg(number));
    ui->lineEdit_name->setText(name);
}

void ChangeProcedureSetNameDlg::acceptName() {
    const QString name = ui->lineEdit_name->text();
    if (!ProgramList::acceptableName(name)) {
        showNotice(this, tr("设置失败!"));
        return;
    }
    // The signal is emitted before closing, so the receiver stores the name while this dialog
    // still exists.
    emit UpdateProceNameSignal(program, name);
    close();
}
