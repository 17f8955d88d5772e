// The test helpers that later window tests rely on: answering modal boxes.
#include "support/modal_answer.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "support/qt_print.h"
#include "support/temp_dir.h"

namespace {

// A Yes answer is given to QMessageBox::question, and the record of the box keeps its kind, title,
// text, icon, buttons, button texts and default button.
TEST(ModalAnswerTest, AnswersAMessageBoxAndRecordsWhatItShowed) {
    modal_answerer answers(modal_answer::button(QMessageBox::Yes));
    const auto reply =
        QMessageBox::question(nullptr, QStringLiteral("提示"), QStringLiteral("保存当前程序?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    EXPECT_EQ(reply, QMessageBox::Yes);
    EXPECT_TRUE(answers.problems().isEmpty()) << answers.problems().join('\n').toStdString();
    ASSERT_EQ(answers.boxes().size(), 1u);
    const modal_box& box = answers.boxes()[0];
    EXPECT_EQ(box.kind, "QMessageBox");
    EXPECT_EQ(box.title, "提示");
    EXPECT_EQ(box.text, "保存当前程序?");
    EXPECT_EQ(box.icon, QMessageBox::Question);
    EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.buttonTexts.size(), 2);
    EXPECT_EQ(box.defaultButton, QMessageBox::No);
}

// Answers are used in order, one per box: the first is found by button text, the second asks for
// Help, which this box lacks.
TEST(ModalAnswerTest, AnswersBoxesInOrderAndCancelsAnUnexpectedOne) {
    modal_answerer answers({modal_answer::buttonText(QStringLiteral("Retry")),
                            modal_answer::button(QMessageBox::Help)});
    QMessageBox box(QMessageBox::Warning, QStringLiteral("警告"), QStringLiteral("通信失败!"),
                    QMessageBox::Retry | QMessageBox::Cancel);
    // The same box is run three times, and each run is recorded as a box of its own.
    EXPECT_EQ(box.exec(), QMessageBox::Retry);
    // The box has no Help button: cancelled and reported.
    EXPECT_EQ(box.exec(), QMessageBox::Cancel);
    EXPECT_EQ(answers.problems().size(), 1);
    // No answer left: cancelled and reported too.
    EXPECT_EQ(box.exec(), QMessageBox::Cancel);
    EXPECT_EQ(answers.problems().size(), 2);
    EXPECT_EQ(answers.boxes().size(), 3u);
}

// A file answer makes getSaveFileName return the given path; the record shows a save-mode
// QFileDialog with its title and name filters.
TEST(ModalAnswerTest, AnswersAFileDialogWithAPath) {
    temp_dir dir;
    // The answer path lies in the temporary directory, which is also the dialog's starting
    // directory.
    const QString path = QString::fromStdString((dir.path() / "profile.csv").string());
    modal_answerer answers(modal_answer::file(path));
    const QString chosen = QFileDialog::getSaveFileName(nullptr, QStringLiteral("保存"),
                                                        QString::fromStdString(dir.path().string()),
                                                        QStringLiteral("CSV (*.csv)"));
    EXPECT_EQ(chosen, path);
    ASSERT_EQ(answers.boxes().size(), 1u);
    EXPECT_EQ(answers.boxes()[0].kind, "QFileDialog");
    EXPECT_EQ(answers.boxes()[0].title, "保存");
    EXPECT_EQ(answers.boxes()[0].acceptMode, QFileDialog::AcceptSave);
    EXPECT_EQ(answers.boxes()[0].nameFilters, QStringList{"CSV (*.csv)"});
}

// The box opens from a timer 20 ms later, after the wait has begun, as boxes opened by the windows
// under test do.
TEST(ModalAnswerTest, WaitsForABoxOpenedFromATimer) {
    modal_answerer answers(modal_answer::cancel());
    QMessageBox::StandardButton reply = QMessageBox::NoButton;
    QTimer::singleShot(20, [&] {
        reply = QMessageBox::information(nullptr, QStringLiteral("提示"),
                                         QStringLiteral("断开控制器连接!"));
    });
    // True here means the box was answered during the wait; cancelling a box that has only an Ok
    // button gives Ok.
    ASSERT_TRUE(answers.waitUntilAnswered());
    EXPECT_EQ(reply, QMessageBox::Ok);
    ASSERT_EQ(answers.boxes().size(), 1u);
    EXPECT_EQ(answers.boxes()[0].text, "断开控制器连接!");
    EXPECT_EQ(answers.boxes()[0].icon, QMessageBox::Information);
}

}  // namespace
