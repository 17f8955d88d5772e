// Edits one setting program's name and hands an acceptable one back by its signal.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class ChangeProcedureSetNameDlg;
}

class ChangeProcedureSetNameDlg : public QDialog {
    Q_OBJECT

  public:
    explicit ChangeProcedureSetNameDlg(QWidget* parent = nullptr);
    ~ChangeProcedureSetNameDlg() override;

    void setProgram(const QString& number, const QString& name);

  signals:
    void UpdateProceNameSignal(int no, QString name);

  private:
    // Hands the name back and closes, or refuses it with a box and stays open.
    void acceptName();

    std::unique_ptr<Ui::ChangeProcedureSetNameDlg> ui;
    int program = 0;
};
