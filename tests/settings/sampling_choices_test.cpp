// The trigger page's sampling list: texts, which entry a rate read back selects, and the rate a
// text names.
#include "settings/sampling_choices.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "support/qt_print.h"

namespace {

// Every standard rate, as for a head whose maximum is 23000 Hz or more.
const std::vector<int> all_rates = {10,   20,    50,    100,   200,   500,  1000, 2000,
                                    3000, 3500,  4000,  5000,  6000,  7000, 7700, 8000,
                                    9000, 10000, 12000, 14000, 20000, 23000};

TEST(SamplingChoices, EveryStandardRateHasItsTextThenTheMaximum) {
    const QStringList expected = {"10HZ",  "20HZ",  "50HZ",   "100HZ",  "200HZ",       "500HZ",
                                  "1KHZ",  "2KHZ",  "3KHZ",   "3.5KHZ", "4KHZ",        "5KHZ",
                                  "6KHZ",  "7KHZ",  "7.7KHZ", "8KHZ",   "9KHZ",        "10KHZ",
                                  "12KHZ", "14KHZ", "20KHZ",  "23KHZ",  "最大采样周期"};
    EXPECT_EQ(samplingChoices::entries(all_rates), expected);
    EXPECT_EQ(samplingChoices::entries({}), QStringList{"最大采样周期"});
}

TEST(SamplingChoices, TheRateReadBackSelectsItsEntry) {
    struct selection {
        int current_hz;
        int entry;  // -1: none
    };
    const selection cases[] = {
        {3508, 9},   // within 4 Hz of nothing, below 4000: the rate under it, 3.5KHZ
        {3003, 8},   // 3000 written reads back as 3003
        {7751, 14},  // 7700 written reads back as 7751: 7.7KHZ
        {10, 0},     {14, 0}, {5, -1},  // below the first rate
        {23004, 21},                    // still within 4 Hz of 23KHZ
        {23005, 22},                    // above every rate: the maximum entry
    };
    for (const selection& c : cases)
        EXPECT_EQ(samplingChoices::selectedEntry(all_rates, c.current_hz), c.entry)
            << c.current_hz << " Hz";
    EXPECT_EQ(samplingChoices::selectedEntry({10, 20}, 4000), 2) << "a shorter list";
}

TEST(SamplingChoices, ATextNamesItsRate) {
    struct parse {
        const char* text;
        int hz;
    };
    const parse cases[] = {{"7.7KHZ", 7700}, {"10KHZ", 10000},    {"500HZ", 500},
                           {"3.5KHZ", 3500}, {"23KHZ", 23000},    {"1KHZ", 1000},
                           {"10HZ", 10},     {"最大采样周期", 0}, {"", 0}};
    for (const parse& c : cases) EXPECT_EQ(samplingChoices::rateOfText(c.text), c.hz) << c.text;
    // Each entry names the rate it was made from.
    for (const int hz : all_rates)
        EXPECT_EQ(samplingChoices::rateOfText(samplingChoices::rateText(hz)), hz);
}

}  // namespace
