// Answers the modal boxes that the code under test opens with exec() (QMessageBox, QFileDialog or
// any other QDialog), one answer per box in order, and records what each box showed. Create it
// before the call that opens the box:
//
//   modal_answerer answers({modal_answer::button(QMessageBox::Ok)});
//   window.on_pushButton_save_clicked();  // runs a message box's exec()
//   ASSERT_EQ(answers.boxes().size(), 1u);
//   EXPECT_EQ(answers.boxes()[0].title, "提示");
//   EXPECT_TRUE(answers.problems().isEmpty()) << answers.problems().join('\n').toStdString();
//
// A file dialog takes modal_answer::file(path) (the path selected, then accepted; note that the
// dialog itself may then ask about overwriting in a box of its own). A box shown when no answer
// is left, or whose answer does not fit it, is cancelled and reported in problems(), so a test
// never hangs on an unexpected box. A box opened later from a timer is awaited with
// waitUntilAnswered().
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <deque>
#include <vector>

// What one box showed.
struct modal_box {
    QString kind;  // "QMessageBox", "QFileDialog" or the dialog's class name
    QString title;
    QString text;  // a message box's text
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::NoButton;
    QStringList buttonTexts;  // every button of a message box, in the box's order
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QString defaultButtonText;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;  // a file dialog's
    QStringList nameFilters;                                       // a file dialog's
};

// What a modal box shows.
inline modal_box describeBox(QDialog& dialog) {
    modal_box box;
    box.kind = dialog.metaObject()->className();
    box.title = dialog.windowTitle();
    if (auto* message = qobject_cast<QMessageBox*>(&dialog)) {
        box.kind = QStringLiteral("QMessageBox");
        box.text = message->text();
        box.icon = message->icon();
        box.buttons = message->standardButtons();
        for (QAbstractButton* b : message->buttons()) box.buttonTexts << b->text();
        if (QPushButton* d = message->defaultButton()) {
            box.defaultButton = message->standardButton(d);
            box.defaultButtonText = d->text();
        }
    } else if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
        box.kind = QStringLiteral("QFileDialog");
        box.acceptMode = files->acceptMode();
        box.nameFilters = files->nameFilters();
    }
    return box;
}

// How to answer one box.
struct modal_answer {
    enum class kind { standard_button, button_text, file, cancel };
    kind how = kind::cancel;
    QMessageBox::StandardButton standard = QMessageBox::NoButton;
    QString value;  // the button's text or the file's path

    static modal_answer button(QMessageBox::StandardButton b) {
        return {kind::standard_button, b, {}};
    }
    static modal_answer buttonText(const QString& text) { return {kind::button_text, {}, text}; }
    static modal_answer file(const QString& path) { return {kind::file, {}, path}; }
    // The Escape key; reject() where that leaves the box open.
    static modal_answer cancel() { return {}; }
};

class modal_answerer {
  public:
    explicit modal_answerer(std::vector<modal_answer> answers)
        : answers_(answers.begin(), answers.end()) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answerActiveBox(); });
        timer_.start(10);
    }
    explicit modal_answerer(modal_answer answer) : modal_answerer(std::vector{answer}) {}
    modal_answerer(const modal_answerer&) = delete;
    modal_answerer& operator=(const modal_answerer&) = delete;

    const std::vector<modal_box>& boxes() const { return boxes_; }
    const QStringList& problems() const { return problems_; }

    // Runs the event loop until every answer has been given, at most timeoutMs.
    bool waitUntilAnswered(int timeoutMs = 5000) {
        return QTest::qWaitFor([this] { return answers_.empty(); }, timeoutMs);
    }

  private:
    void answerActiveBox() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        boxes_.push_back(describeBox(*dialog));
        if (answers_.empty()) {
            problems_ << "no answer left for the box \"" + dialog->windowTitle() + "\"";
            cancel(*dialog);
            return;
        }
        const modal_answer answer = answers_.front();
        answers_.pop_front();
        if (!give(answer, *dialog)) {
            problems_ << "the answer does not fit the box \"" + dialog->windowTitle() + "\"";
            cancel(*dialog);
        }
    }

    static bool give(const modal_answer& answer, QDialog& dialog) {
        auto* message = qobject_cast<QMessageBox*>(&dialog);
        switch (answer.how) {
            case modal_answer::kind::standard_button: {
                QAbstractButton* b = message ? message->button(answer.standard) : nullptr;
                if (b) b->click();
                return b != nullptr;
            }
            case modal_answer::kind::button_text:
                for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
                    if (b->text() != answer.value) continue;
                    b->click();
                    return true;
                }
                return false;
            case modal_answer::kind::file:
                if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                    // A file dialog leaves its name field as it is while that has the focus.
                    if (QWidget* focused = files->focusWidget()) focused->clearFocus();
                    files->selectFile(answer.value);
                    dialog.accept();  // QFileDialog's own accept, protected there
                    return true;
                }
                return false;
            case modal_answer::kind::cancel:
                cancel(dialog);
                return true;
        }
        return false;
    }

    // As the user's Escape key does; a message box without an escape button ignores that.
    static void cancel(QDialog& dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        if (dialog.isVisible()) dialog.reject();
    }

    std::deque<modal_answer> answers_;
    std::vector<modal_box> boxes_;
    QStringList problems_;
    QTimer timer_;
};
