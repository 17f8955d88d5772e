// Help on how a profile's dead-angle (occluded) points can be shown: three groups of choices
// and an illustration. It informs only: the choices are neither kept nor sent anywhere, and
// both buttons just close it.
#pragma once

#include <QDialog>
#include <memory>

class Ui_OutLineDeadAngleDlg;

class OutLineDeadAngleDlg : public QDialog {
    Q_OBJECT

  public:
    explicit OutLineDeadAngleDlg(QWidget* parent = nullptr);
    ~OutLineDeadAngleDlg() override;

  private:
    std::unique_ptr<Ui_OutLineDeadAngleDlg> ui;
};
