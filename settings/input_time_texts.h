// The texts of the common settings dialog's minimum input time boxes and the times they stand
// for: the encoder input in nanoseconds ("50ns", "1us", "1ms"), the control terminals in
// microseconds ("250μs", "5ms").
#pragma once

#include <QString>

namespace inputTimeTexts {

// Whole units, rounded down: 1500 ns is "1us", 2000000 ns is "2ms".
QString encoderTimeText(int ns);
// The nanoseconds of an entry's text; 0 for a text that is no time.
int encoderTimeOfText(const QString& text);
QString terminalTimeText(int us);
int terminalTimeOfText(const QString& text);

}  // namespace inputTimeTexts
