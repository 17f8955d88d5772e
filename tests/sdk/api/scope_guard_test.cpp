/*
 * Checks that a scope_guard runs its action exactly once whenever its scope is left, whether
 * through either return of a function or through a thrown exception.
 */
#include "sdk/api/scope_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

int leave_early(int& runs, bool early) {
    const scope_guard guard([&runs] { ++runs; });
    if (early) return 1;
    return 2;
}

TEST(ScopeGuard, RunsOnceOnEveryWayOut) {
    int runs = 0;
    leave_early(runs, true);
    leave_early(runs, false);
    // One run per call, whichever of the two returns was taken.
    EXPECT_EQ(runs, 2);
    EXPECT_THROW(
        {
            const scope_guard guard([&runs] { ++runs; });
            throw std::runtime_error("fail");
        },
        std::runtime_error);
    EXPECT_EQ(runs, 3);
}

}  // namespace
