#include "sdk/algo/usable_cores.h"

#include <sched.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Runs check on a thread of its own restricted to `count` of the cores this one may use (the
// affinity is per thread on Linux, so the test's other threads keep theirs).
template <typename Check>
void on_fewer_cores(int count, Check check) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::vector<int> cores;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) cores.push_back(cpu);
    if (static_cast<int>(cores.size()) < count) GTEST_SKIP() << "fewer cores than " << count;
    cpu_set_t fewer;
    CPU_ZERO(&fewer);
    for (int i = 0; i < count; ++i) CPU_SET(cores[i], &fewer);
    std::thread restricted([&] {
        ASSERT_EQ(sched_setaffinity(0, sizeof fewer, &fewer), 0);
        check();
    });
    restricted.join();
}

TEST(UsableCores, CountsTheCoresOfTheAffinityNotOfTheMachine) {
    for (int count : {1, 2}) {
        SCOPED_TRACE(count);
        on_fewer_cores(count, [count] { EXPECT_EQ(usable_cores(), count); });
    }
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(usable_cores(), CPU_COUNT(&allowed));
}

}  // namespace
