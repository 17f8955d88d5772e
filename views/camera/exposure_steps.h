// The camera's exposure steps: the sensor's exposure item holds a position in this table, not
// the microseconds.
#pragma once

#include <QString>
#include <array>

namespace exposureSteps {

constexpr std::array<int, 17> microseconds = {2,   5,   10,  25,  50,  100, 150,  200, 300,
                                              400, 500, 600, 700, 800, 900, 1000, 2000};

// A step outside the table is taken as microseconds itself, as the sensor keeps such a value.
constexpr int microsecondsOf(int step) {
    return step >= 0 && step < static_cast<int>(microseconds.size()) ? microseconds[step] : step;
}

// "2us" ... "2000us", as the step list shows them.
QString stepText(int us);

// The microseconds of a step text: "us" dropped, "ms" read as thousands; 0 for no number.
int microsecondsOfText(QString text);

}  // namespace exposureSteps
