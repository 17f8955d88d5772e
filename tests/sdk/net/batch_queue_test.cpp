/*
 * Exercises batch_queue, a FIFO of byte messages. A push beyond the capacity drops the oldest
 * non-control frame, counts it in dropped() and adds the loss to lost_before of the entry that
 * followed it. Control messages are never dropped, capacity 0 means unbounded, and pop blocks
 * until something is pushed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "sdk/net/batch_queue.h"
#include "support/detached_call.h"

namespace {

batch_queue::message named(const std::string& name) {
    return batch_queue::message(name.begin(), name.end());
}

std::string name_of(const batch_queue::entry& e) {
    return std::string(e.bytes.begin(), e.bytes.end());
}

struct pushed {
    std::string name;
    bool control;
};

struct popped {
    std::string name;
    std::uint64_t lost_before;
};

struct overflow_case {
    const char* what;
    int capacity;
    std::vector<pushed> pushes;
    std::vector<popped> expected;
    std::uint64_t dropped;
};

// For "frames only", f4 drops f1 and marks f2 with 1. Then f5 drops f2 and passes its count on, so
// f3 carries 2.
TEST(BatchQueue, OverflowDropsOldestFramesOnly_AndMarksWhereTheyWereLost) {
    const overflow_case cases[] = {
        {"frames only",
         3,
         {{"f1", false}, {"f2", false}, {"f3", false}, {"f4", false}, {"f5", false}},
         {{"f3", 2}, {"f4", 0}, {"f5", 0}},
         2},
        {"control messages kept",
         3,
         {{"STA", true}, {"f1", false}, {"info", true}, {"f2", false}, {"f3", false}},
         {{"STA", 0}, {"info", 1}, {"f3", 1}},
         2},
        {"batch end survives a flood",
         2,
         {{"f1", false}, {"STP", true}, {"f2", false}, {"f3", false}},
         {{"STP", 1}, {"f3", 1}},
         2},
        // With nothing droppable but the newest frame, the loss is marked on the next push.
        {"only control messages queued",
         2,
         {{"STA", true}, {"info", true}, {"f1", false}, {"STP", true}},
         {{"STA", 0}, {"info", 0}, {"STP", 1}},
         1},
        {"unbounded",
         0,
         {{"f1", false}, {"f2", false}, {"f3", false}},
         {{"f1", 0}, {"f2", 0}, {"f3", 0}},
         0},
    };
    for (const overflow_case& c : cases) {
        SCOPED_TRACE(c.what);
        batch_queue queue(c.capacity);
        for (const pushed& p : c.pushes) queue.push(named(p.name), p.control);
        EXPECT_EQ(queue.dropped(), c.dropped);
        ASSERT_EQ(queue.size(), c.expected.size());
        for (const popped& want : c.expected) {
            const batch_queue::entry got = queue.pop();
            EXPECT_EQ(name_of(got), want.name);
            EXPECT_EQ(got.lost_before, want.lost_before) << want.name;
        }
    }
}

TEST(BatchQueue, TheMessageBeyondTenThousandDropsTheOldest) {
    batch_queue queue(10000);
    // Messages 1 to 10001 overflow by one, so "1" is dropped and "2" comes out first with
    // lost_before 1.
    for (int i = 1; i <= 10001; ++i) queue.push(named(std::to_string(i)), false);
    EXPECT_EQ(queue.size(), 10000u);
    EXPECT_EQ(queue.dropped(), 1u);
    const batch_queue::entry first = queue.pop();
    EXPECT_EQ(name_of(first), "2");
    EXPECT_EQ(first.lost_before, 1u);
}

TEST(BatchQueue, PopWaitsForAPush) {
    // Shared with the popping thread, which a pop that never returns leaves behind.
    const auto queue = std::make_shared<batch_queue>(10);
    std::future<std::string> waiting = detached_call([queue] { return name_of(queue->pop()); });
    // A 50 ms timeout shows that pop on an empty queue blocks instead of returning.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    queue->push(named("MESSTA"), true);
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready)
        << "the pop did not see the push";
    EXPECT_EQ(waiting.get(), "MESSTA");
}

}  // namespace
