// The form of an optimum-setting search. The search itself does not exist, so nothing opens it.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class FullViewAutoSearchSettingDialog;
}

class FullViewAutoSearchSettingDialog : public QDialog {
    Q_OBJECT

  public:
    explicit FullViewAutoSearchSettingDialog(QWidget* parent = nullptr);
    ~FullViewAutoSearchSettingDialog() override;

  private:
    std::unique_ptr<Ui::FullViewAutoSearchSettingDialog> ui;
};
