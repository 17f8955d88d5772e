/*
 * Checks ProcessInvalidT, built from hold, confirm and width, on single columns. After a valid
 * sample, up to hold invalid samples are replaced by it, and a longer gap passes through as
 * invalid. After such a gap, confirm valid samples come out as gaps before one passes, and any gap
 * during confirmation restarts that count.
 */
#include "sdk/algo/process_invalid_t.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct sample {
    float value;
    std::uint8_t intensity;
    bool operator==(const sample& other) const {
        return value == other.value && intensity == other.intensity;
    }
};

std::ostream& operator<<(std::ostream& out, const sample& s) {
    return out << '(' << s.value << ", " << int(s.intensity) << ')';
}

// Each sample goes through process by itself, so the filter reads one value and one intensity per
// call, and the copy s carries the output.
std::vector<sample> run_column(ProcessInvalidT& filter, const std::vector<sample>& samples) {
    std::vector<sample> outputs;
    for (sample s : samples) {
        filter.process(&s.value, &s.intensity);
        outputs.push_back(s);
    }
    return outputs;
}

constexpr sample gap{-1.0f, 0};

TEST(ProcessInvalidT, HoldsShortGapsAndConfirmsAfterLongOnes) {
    // In the first case, hold 3 makes the fourth gap the first one emitted as invalid. Confirm 2
    // then blanks 20 and 21, so 22 is the first sample to pass.
    const struct {
        const char* name;
        int hold;
        int confirm;
        std::vector<sample> samples;
        std::vector<sample> expected;
    } cases[] = {
        {"gap beyond hold, then confirmation",
         3,
         2,
         {{10, 50}, gap, gap, gap, gap, {20, 60}, {21, 61}, {22, 62}},
         {{10, 50}, {10, 50}, {10, 50}, {10, 50}, gap, gap, gap, {22, 62}}},
        {"gap of exactly hold",
         2,
         3,
         {{10, 50}, gap, gap, {20, 60}},
         {{10, 50}, {10, 50}, {10, 50}, {20, 60}}},
        {"no confirmation asked",
         1,
         0,
         {{10, 50}, gap, gap, {20, 60}},
         {{10, 50}, {10, 50}, gap, {20, 60}}},
        {"a gap during confirmation starts it over",
         1,
         2,
         {{10, 50}, gap, gap, {20, 60}, gap, {21, 61}, {22, 62}, {23, 63}},
         {{10, 50}, {10, 50}, gap, gap, gap, gap, gap, {23, 63}}},
        {"invalid from the start", 3, 2, {gap, gap, {10, 50}}, {gap, gap, {10, 50}}},
        {"anything above -1 is valid",
         1,
         0,
         {{-0.5f, 9}, gap, {-2, 7}},
         {{-0.5f, 9}, {-0.5f, 9}, {-2, 7}}},
    };
    for (const auto& c : cases) {
        const std::shared_ptr<ProcessInvalidT> filter = createProcessInvalidT(c.hold, c.confirm, 1);
        EXPECT_EQ(run_column(*filter, c.samples), c.expected) << c.name;
    }
}

// After reset the filter behaves as it did at the start: leading gaps pass through, 15 needs no
// confirmation, and the following gap is held at 15.
TEST(ProcessInvalidT, ResetForgetsTheLastValidValue) {
    const std::shared_ptr<ProcessInvalidT> filter = createProcessInvalidT(3, 2, 1);
    run_column(*filter, {{10, 50}});
    filter->reset();
    EXPECT_EQ(run_column(*filter, {gap, gap, {15, 40}, gap}),
              (std::vector<sample>{gap, gap, {15, 40}, {15, 40}}));
}

TEST(ProcessInvalidT, FactoryTakesHoldConfirmAndWidthInThatOrder) {
    const std::shared_ptr<ProcessInvalidT> filter = createProcessInvalidT(3, 2, 1);
    EXPECT_EQ(filter->get_hold(), 3);
    EXPECT_EQ(filter->get_confirm(), 2);
    // Width 1: the second column is never looked at.
    float values[2] = {10, 10};
    std::uint8_t intensities[2] = {5, 5};
    filter->process(values, intensities);
    values[0] = values[1] = -1;
    filter->process(values, intensities);
    EXPECT_EQ(values[0], 10);
    EXPECT_EQ(values[1], -1);

    // set_params takes hold then confirm, the same order as the factory.
    filter->set_params(0, 4);
    EXPECT_EQ(filter->get_hold(), 0);
    EXPECT_EQ(filter->get_confirm(), 4);
}

}  // namespace
