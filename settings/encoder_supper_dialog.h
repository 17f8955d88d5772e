// The encoder time-out dialog of the trigger page: the longest wait between two encoder
// signals, in milliseconds. It shows the sensor's value on opening and closes once "设置" has
// written a value.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class EncoderSupperDialog;
}

class EncoderSupperDialog : public QDialog {
    Q_OBJECT

  public:
    explicit EncoderSupperDialog(QWidget* parent = nullptr);
    ~EncoderSupperDialog() override;

  private slots:
    void on_pushButton_save_clicked();

  private:
    std::unique_ptr<Ui::EncoderSupperDialog> ui;
};
