// Driving a settings panel as its user does, and the failure box every panel shows.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QSpinBox>
#include <QTest>
#include <QWidget>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/modal_answer.h"

// A control of the panel's form by its object name.
template <typename Control>
Control& control(QWidget& panel, const char* name) {
    auto* found = panel.findChild<Control*>(QString::fromLatin1(name));
    if (!found) throw std::logic_error(std::string("the panel has no ") + name);
    return *found;
}

// Answers for more failure boxes than a step should show; expect_failure_boxes counts them.
inline std::vector<modal_answer> failure_box_answers() {
    return std::vector(3, modal_answer::button(QMessageBox::Ok));
}

inline void expect_failure_boxes(const modal_answerer& answers, std::size_t count) {
    EXPECT_EQ(answers.boxes().size(), count) << "failure boxes";
    for (const modal_box& box : answers.boxes()) {
        EXPECT_EQ(box.kind, "QMessageBox");
        EXPECT_EQ(box.title, "提示");
        EXPECT_EQ(box.text, "通信失败!");
        EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(box.defaultButton, QMessageBox::Ok);
    }
    EXPECT_TRUE(answers.problems().isEmpty()) << answers.problems().join('\n').toStdString();
}

// Runs the event loop until the condition holds (refreshes come after 300 ms). A bound, not a
// pace: under a sanitizer beside other suites a mode change took more than 5 s.
template <typename Condition>
bool events_until(Condition done) {
    return QTest::qWaitFor(done, 60000);
}

// Shown and active, so that the keyboard and the focus work as for the user.
template <typename Panel>
std::unique_ptr<Panel> shown_active(std::unique_ptr<Panel> panel) {
    panel->show();
    QApplication::setActiveWindow(panel.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(panel.get())) << "the panel never became active";
    return panel;
}

// Types the number over the spin box's text; nothing commits it yet.
inline void type_value(QSpinBox& box, int value) {
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&box, QString::number(value));
}

inline void commit_value(QSpinBox& box, int value) {
    type_value(box, value);
    QTest::keyClick(&box, Qt::Key_Return);
}

inline void choose(QComboBox& combo, const QString& text) {
    const int index = combo.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo.setCurrentIndex(index);
}
