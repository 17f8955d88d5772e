// Acts on the next modal dialog of a class, as a user would inside it, for dialogs that need
// more than a button (typing a name, reading its entries). Create it before the call that
// runs the dialog's exec(); the action runs once, from the dialog's own event loop. A modal
// message box that the action opens is answered by a modal_answerer created beforehand.
//
//   modal_dialog_driver rename("ChangeProcedureSetNameDlg", [](QDialog& d) { ... });
//   dialog.findChild<QPushButton*>("pushButton_set_name")->click();
//   EXPECT_TRUE(rename.acted());
#pragma once

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTimer>
#include <functional>

class modal_dialog_driver {
  public:
    modal_dialog_driver(const char* class_name, std::function<void(QDialog&)> action)
        : class_name_(class_name), action_(std::move(action)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { act(); });
        timer_.start(10);
    }
    modal_dialog_driver(const modal_dialog_driver&) = delete;
    modal_dialog_driver& operator=(const modal_dialog_driver&) = delete;

    bool acted() const { return acted_; }

  private:
    void act() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (acted_ || !dialog || !dialog->isVisible()) return;
        if (class_name_ != dialog->metaObject()->className()) return;
        acted_ = true;
        timer_.stop();
        action_(*dialog);
        // The action may leave the dialog open; a test must not hang on it.
        if (dialog->isVisible()) dialog->reject();
    }

    QString class_name_;
    std::function<void(QDialog&)> action_;
    QTimer timer_;
    bool acted_ = false;
};
