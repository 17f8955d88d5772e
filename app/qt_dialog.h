// The help menu's text about Qt, read from "qt.md" in the working directory each time it opens.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "app/interface_language.h"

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

// The part of "qt.md" in `language`: the file holds the Chinese text, then a line "---", then
// the English text. A file without that line is shown whole.
QString qtTextPart(const QString& text, InterfaceLanguage::Language language);
