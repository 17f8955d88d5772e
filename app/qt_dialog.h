// The help menu's text about Qt, read from "qt.md" in the working directory each time it opens.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class qt_dialogClass;
}

class qt_dialog : public QDialog {
    Q_OBJECT

  public:
    explicit qt_dialog(QWidget* parent = nullptr);
    ~qt_dialog() override;

  private:
    std::unique_ptr<Ui::qt_dialogClass> ui;
};
