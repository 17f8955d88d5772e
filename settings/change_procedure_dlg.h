// The setting programs' dialog: the selected program, the table of all programs, and rename,
// copy, name reset and switch of the selected program. It changes settings.ini only.
#pragma once

#include <QDialog>
#include <QModelIndex>
#include <QString>
#include <memory>

#include "settings/program_list.h"

class QStandardItemModel;

namespace Ui {
class ChangeProcedureDlg;
}

class ChangeProcedureDlg : public QDialog {
    Q_OBJECT

  public:
    explicit ChangeProcedureDlg(QWidget* parent = nullptr);
    ~ChangeProcedureDlg() override;

  public slots:
    // Shows the program of the index's row as the active one.
    void onTableClicked(const QModelIndex& index);
    // Gives program `no` the name in the table and in settings.ini, which gets the whole list.
    void updateNameByNo(int no, QString sName);

  private:
    void initTable();
    void connectButtons();
    // -1 when the table has no current row.
    int currentRow() const;
    // The text of a cell; empty where the table has no item.
    QString cellText(int row, int column) const;
    void putRow(int no, const QString& name);
    // Rename and reset need the row's name; switching needs a row.
    void enableRowButtons();
    void switchProgram();
    void resetName();
    void renameProgram();
    void copyProgram();

    std::unique_ptr<Ui::ChangeProcedureDlg> ui;
    QStandardItemModel* model;
    ProgramList programs;
};
