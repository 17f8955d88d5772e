// The "通信失败!" boxes a step shows: a settings page reports a failed exchange with the sensor
// in such a box, with Ok its only button.
#pragma once

#include <gtest/gtest.h>

#include <QMessageBox>
#include <cstddef>
#include <vector>

#include "support/modal_answer.h"

// Exactly `expected` boxes were shown, each the communication failure box, and none of them
// went unanswered.
inline testing::AssertionResult communication_failure_boxes(const modal_answerer& answers,
                                                            std::size_t expected) {
    if (!answers.problems().isEmpty())
        return testing::AssertionFailure() << answers.problems().join('\n').toStdString();
    if (answers.boxes().size() != expected)
        return testing::AssertionFailure() << answers.boxes().size() << " boxes";
    for (const modal_box& box : answers.boxes())
        if (box.title != "提示" || box.text != "通信失败!" || box.buttons != QMessageBox::Ok ||
            box.defaultButton != QMessageBox::Ok)
            return testing::AssertionFailure()
                   << "box \"" << box.title.toStdString() << "\": " << box.text.toStdString();
    return testing::AssertionSuccess();
}

// Answers up to `expected` boxes of a step with Ok; count() then checks what was shown.
struct failure_boxes {
    explicit failure_boxes(std::size_t expected)
        : answers(std::vector<modal_answer>(expected, modal_answer::button(QMessageBox::Ok))) {}

    testing::AssertionResult count(std::size_t expected) const {
        return communication_failure_boxes(answers, expected);
    }

    modal_answerer answers;
};
