// A dialog holding one profile panel, without the panel's view-switching buttons.
#pragma once

#include <QDialog>

#include "ui_outline_dialog.h"

class OutlineDialog : public QDialog {
    Q_OBJECT

  public:
    explicit OutlineDialog(QWidget* parent = nullptr);

  private:
    Ui_OutlineDialog ui;
};
