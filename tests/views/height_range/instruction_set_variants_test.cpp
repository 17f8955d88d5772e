// The variants that run are those the processor reports it can run: a variant of a wider set
// than the processor has stops the program at its first instruction of that set.
#include "views/height_range/instruction_set_variants.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stand-ins for the variants that tell which of them ran.
void baselineStandIn(int& ran) { ran = 1; }
void v3StandIn(int& ran) { ran = 3; }
void v4StandIn(int& ran) { ran = 4; }

std::vector<int> ranVariants(const std::vector<void (*)(int&)>& variants) {
    std::vector<int> ran;
    for (const auto variant : variants) variant(ran.emplace_back(0));
    return ran;
}

TEST(InstructionSetVariants, RunnableAreThoseTheProcessorReports) {
    const struct {
        const char* what;
        instruction_sets::Reported reported;
        std::vector<int> runnable;
    } cases[] = {
        {"baseline only", {false, false}, {1}},
        {"x86-64-v3 without x86-64-v4", {true, false}, {1, 3}},
        {"x86-64-v4", {true, true}, {1, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ranVariants(instruction_sets::runnableVariants(c.reported, baselineStandIn,
                                                                 v3StandIn, v4StandIn)),
                  c.runnable);
    }
}

[[gnu::always_inline]] inline void countLoops(int& count) { ++count; }

TEST(InstructionSetVariants, TheWidestThisProcessorReportsIsChosen) {
#if defined(__x86_64__)
    using Compiled = instruction_sets::Compiled<countLoops, void (*)(int&)>;
    __builtin_cpu_init();
    const bool v3 = __builtin_cpu_supports("x86-64-v3");
    const bool v4 = __builtin_cpu_supports("x86-64-v4");
    InstructionSetVariants<countLoops> variants;
    EXPECT_EQ(variants.count(), 1 + v3 + v4);
    EXPECT_EQ(variants.chosen(), v4 ? Compiled::v4 : v3 ? Compiled::v3 : Compiled::baseline);
#else
    GTEST_SKIP() << "one variant only off x86-64";
#endif
}

}  // namespace
