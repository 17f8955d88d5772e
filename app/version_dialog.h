// The help menu's maker and version text.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class version_dialogClass;
}

class version_dialog : public QDialog {
    Q_OBJECT

  public:
    explicit version_dialog(QWidget* parent = nullptr);
    ~version_dialog() override;

  private:
    std::unique_ptr<Ui::version_dialogClass> ui;
};
