// Shows a source and a target setting program; copying programs is not offered yet, so both
// buttons only close it.
#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class ChangeProcedureCopyDlg;
}

class ChangeProcedureCopyDlg : public QDialog {
    Q_OBJECT

  public:
    explicit ChangeProcedureCopyDlg(QWidget* parent = nullptr);
    ~ChangeProcedureCopyDlg() override;

    // Offers every program as source and target; the source is program `row`, the target
    // program 1 for row 0 and program 0 otherwise.
    void setPrograms(int row, const QStringList& names);

  private:
    std::unique_ptr<Ui::ChangeProcedureCopyDlg> ui;
};
