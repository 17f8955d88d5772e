// A dialog holding one profile panel, without the panel's view-switching buttons.
#pragma once

#include <QDialog>
#include <memory>

class Ui_OutlineDialog;

class OutlineDialog : public QDialog {
    Q_OBJECT

  public:
    explicit OutlineDialog(QWidget* parent = nullptr);
    ~OutlineDialog() override;

  private:
    std::unique_ptr<Ui_OutlineDialog> ui;
};
