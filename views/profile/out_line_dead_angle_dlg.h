// Help on how a profile's dead-angle (occluded) points can be shown: three groups of choices
// and an illustration. It informs only: the choices are neither kept nor sent anywhere, and
// both buttons just close it.
#pragma once

#include <QDialog>

#include "ui_out_line_dead_angle_dlg.h"

class OutLineDeadAngleDlg : public QDialog {
    Q_OBJECT

  public:
    explicit OutLineDeadAngleDlg(QWidget* parent = nullptr);

  private:
    Ui_OutLineDeadAngleDlg ui;
};
