// The minimum input time texts of the common settings dialog, both ways.
#include "settings/input_time_texts.h"

#include <gtest/gtest.h>

#include "support/qt_print.h"

namespace {

using namespace inputTimeTexts;

TEST(InputTimeTexts, TimesBecomeWholeUnits) {
    const struct {
        int time;
        const char* encoder;   // the time in ns
        const char* terminal;  // the time in µs
    } cases[] = {
        {100, "100ns", "100μs"},    {999, "999ns", "999μs"},    {1000, "1us", "1ms"},
        {1500, "1us", "1ms"},       {2500, "2us", "2ms"},       {999999, "999us", "999ms"},
        {1000000, "1ms", "1000ms"}, {2000000, "2ms", "2000ms"}, {0, "0ns", "0μs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(encoderTimeText(c.time), QString::fromUtf8(c.encoder));
        EXPECT_EQ(terminalTimeText(c.time), QString::fromUtf8(c.terminal));
    }
    // The terminal's micro sign is the Greek letter mu, as in the box's entries.
    EXPECT_EQ(terminalTimeText(250), QString(QChar(0x03BC)).prepend("250") + "s");
}

TEST(InputTimeTexts, EntriesBecomeTimes) {
    const struct {
        const char* text;
        int ns;
    } encoder[] = {{"50ns", 50},      {"500ns", 500},   {"1us", 1000},
                   {"500us", 500000}, {"1ms", 1000000}, {"", 0}};
    for (const auto& c : encoder)
        EXPECT_EQ(encoderTimeOfText(QString::fromUtf8(c.text)), c.ns) << c.text;
    const struct {
        const char* text;
        int us;
    } terminal[] = {{"250μs", 250}, {"500μs", 500}, {"1ms", 1000}, {"50ms", 50000}, {"", 0}};
    for (const auto& c : terminal)
        EXPECT_EQ(terminalTimeOfText(QString::fromUtf8(c.text)), c.us) << c.text;
}

}  // namespace
