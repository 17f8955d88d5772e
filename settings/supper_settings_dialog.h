// The raw register dialog of the settings dialog: reads and writes any sensor register by
// number, and edits the window size code of register 303. A failed exchange shows the kit's
// result code in its message line.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class SupperSettingsDialog;
}

class SupperSettingsDialog : public QDialog {
    Q_OBJECT

  public:
    explicit SupperSettingsDialog(QWidget* parent = nullptr);
    ~SupperSettingsDialog() override;

    // Selects the window size the sensor holds; a code of 1 to 3 is written back at once, one
    // that the dialog does not offer (or a failed read) selects no entry and writes nothing.
    void loadWindowSize();

  private slots:
    void on_pushButton_reg_get_clicked();
    void on_pushButton_reg_set_clicked();
    void on_comboBox_wsize_currentIndexChanged(int index);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // Clears the message line on success, else shows the operation, register and result code.
    void showOutcome(const QString& operation, int reg, int result);

    std::unique_ptr<Ui::SupperSettingsDialog> ui;
};
