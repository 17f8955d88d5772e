// The kit's pool size: the CORVANE_PROFILE_WORKERS variable when it holds 1 to 64, else the
// cores the process may run on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "sdk/algo/profile_pool.h"
#include "sdk/algo/usable_cores.h"

namespace {

// SetUp saves the variable and TearDown restores it, or unsets it if it was absent, so values set
// by the cases do not leak into later tests.
class PoolWorkers : public testing::Test {
  protected:
    void SetUp() override {
        if (const char* value = std::getenv(variable)) saved = value;
    }
    void TearDown() override {
        if (saved) {
            setenv(variable, saved->c_str(), 1);
        } else {
            unsetenv(variable);
        }
    }
    static constexpr const char* variable = "CORVANE_PROFILE_WORKERS";
    // Stays empty when the variable was unset, which makes TearDown unset it again.
    std::optional<std::string> saved;
};

TEST_F(PoolWorkers, FollowTheVariableWhenValidElseTheUsableCores) {
    // The fallback is capped at 64 as well, so on a machine with more cores the expected count is
    // still 64.
    const int cores = std::min(usable_cores(), 64);
    const struct {
        const char* value;  // nullptr: unset
        int workers;
    } cases[] = {
        {"3", 3},      {"1", 1},      {"64", 64},    {nullptr, cores}, {"0", cores},
        {"65", cores}, {"-2", cores}, {"4x", cores}, {"", cores},
    };
    // Out-of-range values, the trailing 'x' in "4x" and the empty string all fall back to the core
    // count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        if (c.value) {
            setenv(variable, c.value, 1);
        } else {
            unsetenv(variable);
        }
        EXPECT_EQ(profile_pool::configured_workers(), c.workers);
    }
}

}  // namespace
