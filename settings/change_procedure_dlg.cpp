/*
 * Lists the setting programs in a two-column table model whose row is the program number, and acts
 * on the selected row. Only names accepted by ProgramList::listed get rows, so other numbers leave
 * item-less gaps that cellText and enableRowButtons treat as empty. The selection comes from
 * readSelectedProgram and is stored by writeSelectedProgram on switch. Names change through
 * updateNameByNo, reached from resetName or the rename dialog's signal.
 */
#include "settings/change_procedure_dlg.h"

#include "ui_change_procedure_dlg.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QStandardItemModel>

#include "app/settings_keys.h"
#include "settings/change_procedure_copy_dlg.h"
#include "settings/change_procedure_set_name_dlg.h"

namespace {

constexpr int numberColumn = 0;
constexpr int nameColumn = 1;
constexpr int numberColumnWidth = 50;
constexpr int nameColumnWidth = 180;

}  // namespace

ChangeProcedureDlg::ChangeProcedureDlg(QWidget* parent)
    : QDialog(parent), ui(new Ui::ChangeProcedureDlg), model(new QStandardItemModel(0, 2, this)) {
    ui->setupUi(this);
    initTable();
    connectButtons();
}

ChangeProcedureDlg::~ChangeProcedureDlg() = default;

void ChangeProcedureDlg::initTable() {
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    ui->lineEdit_No->setEnabled(false);
    ui->lineEdit_No_Name->setEnabled(false);

    model->setHorizontalHeaderLabels({tr("No ."), tr("程序名称")});
    const QStringList& names = programs.names();
    for (int no = 0; no < names.size(); ++no) {
        // putRow writes at row no, so the model grows to the highest listed number and the skipped
        // rows stay empty.
        if (ProgramList::listed(names[no])) putRow(no, names[no]);
    }

    QTableView* table = ui->tableView;
    table->setModel(model);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setColumnWidth(numberColumn, numberColumnWidth);
    table->setColumnWidth(nameColumn, nameColumnWidth);

    // connectButtons runs after initTable, so this first selection fires no connected slot; the
    // display and the buttons are updated by direct calls instead.
    table->selectRow(readSelectedProgram());
    onTableClicked(table->currentIndex());
    enableRowButtons();
}

void ChangeProcedureDlg::connectButtons() {
    connect(ui->tableView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ChangeProcedureDlg::enableRowButtons);
    connect(ui->pushButton_switch_pro, &QPushButton::clicked, this,
            &ChangeProcedureDlg::switchProgram);
    connect(ui->pushButton_close, &QPushButton::clicked, this, &ChangeProcedureDlg::close);
    connect(ui->pushButton_init, &QPushButton::clicked, this, &ChangeProcedureDlg::resetName);
    connect(ui->pushButton_set_name, &QPushButton::clicked, this,
            &ChangeProcedureDlg::renameProgram);
    connect(ui->pushButton_copy, &QPushButton::clicked, this, &ChangeProcedureDlg::copyProgram);
}

void ChangeProcedureDlg::onTableClicked(const QModelIndex& index) {
    // An invalid index shows "No." alone, and its row of -1 yields an empty name.
    const QString number = index.isValid() ? QString::number(index.row()) : QString();
    ui->lineEdit_No->setText(QStringLiteral("No.") + number);
    ui->lineEdit_No_Name->setText(cellText(index.row(), nameColumn));
}

void ChangeProcedureDlg::updateNameByNo(int no, QString sName) {
    putRow(no, sName);
    // The table row is updated before the program list is stored.
    programs.rename(no, sName);
}

int ChangeProcedureDlg::currentRow() const {
    const QModelIndex current = ui->tableView->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QString ChangeProcedureDlg::cellText(int row, int column) const {
    const QStandardItem* cell = model->item(row, column);
    return cell ? cell->text() : QString();
}

void ChangeProcedureDlg::putRow(int no, const QString& name) {
    model->setItem(no, numberColumn, new QStandardItem(QString::number(no)));
    model->setItem(no, nameColumn, new QStandardItem(name));
}

void ChangeProcedureDlg::enableRowButtons() {
    const int row = currentRow();
    // model->item is null both for row -1 and for rows without a listed program, so either case
    // disables rename and reset.
    const bool named = model->item(row, nameColumn) != nullptr;
    ui->pushButton_set_name->setEnabled(named);
    ui->pushButton_init->setEnabled(named);
    // Switching needs only a row, even an empty one.
    ui->pushButton_switch_pro->setEnabled(row >= 0);
}

void ChangeProcedureDlg::switchProgram() {
    writeSelectedProgram(currentRow());
    close();
}

void ChangeProcedureDlg::resetName() {
    const int row = currentRow();
    const QString question = QStringLiteral("%1\"[No.%2]%3\",\n %4?")
                                 .arg(tr("将重置"), cellText(row, numberColumn),
                                      cellText(row, nameColumn), tr("确定继续吗"));
    const QMessageBox::StandardButton answer =
        QMessageBox::question(this, QStringLiteral("RI-VeriRirir"), question,
                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    // Only Ok resets the name; it goes through the same path as a rename.
    if (answer == QMessageBox::Ok) updateNameByNo(row, ProgramList::defaultName(row));
}

void ChangeProcedureDlg::renameProgram() {
    const int row = currentRow();
    // The dialog lives on the stack, so the connection ends when it is destroyed on return.
    ChangeProcedureSetNameDlg rename(this);
    rename.setProgram(cellText(row, numberColumn), cellText(row, nameColumn));
    // Direct: the name is stored before the rename dialog closes.
    connect(&rename, &ChangeProcedureSetNameDlg::UpdateProceNameSignal, this,
            &ChangeProcedureDlg::updateNameByNo);
    rename.exec();
}

void ChangeProcedureDlg::copyProgram() {
    ChangeProcedureCopyDlg copy(this);
    // The copy dialog gets every name, including ones not listed in the table.
    copy.setPrograms(currentRow(), programs.names());
    copy.exec();
}
