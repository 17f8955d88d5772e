// The event pump: queued words become the client's signals on the GUI thread, one per tick.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <string>
#include <vector>

#include "app/client/client_test_access.h"
#include "app/client/event_queue.h"
#include "emitted_signals.h"
#include "own_client.h"

namespace {

using words = std::vector<std::string>;

TEST(EventQueue, HandsOutWordsInPushOrderAndLeavesTheTargetWhenEmpty) {
    EventQueue<std::string> queue;
    std::string word = "untouched";
    // An empty queue returns false and leaves the target as it was.
    EXPECT_FALSE(queue.tryPopEvent(word));
    EXPECT_EQ(word, "untouched");
    queue.pushEvent("first");
    queue.pushEvent("second");
    queue.pushEvent("first");  // nothing is merged
    words popped;
    while (queue.tryPopEvent(word)) popped.push_back(word);
    EXPECT_EQ(popped, (words{"first", "second", "first"}));
}

struct word_case {
    const char* word;
    const char* signal;  // empty: consumed without a signal
};

// Only exact lowercase words map to signals; "Open", "opened" and "" are each still removed from
// the queue, just without a signal.
TEST(EventPump, EachWordBecomesItsSignalAndAnyOtherWordIsDropped) {
    const word_case cases[] = {
        {"close", "sendclose()"},
        {"open", "laser_conn()"},
        {"batch_start", "laser_batch_state(1)"},
        {"batch_stop", "laser_batch_state(0)"},
        {"oneline", "recv_type_datas(0)"},
        {"oneimg", "recv_type_datas(1)"},
        {"batchone", "recv_type_datas(2)"},
        {"Open", ""},
        {"opened", ""},
        {"", ""},
    };
    own_client client;
    ClientTestAccess(client).eventTimer().stop();  // the test ticks the pump itself
    emitted_signals log(client);
    for (const word_case& c : cases) {
        log.seen.clear();
        ClientTestAccess(client).events().pushEvent(c.word);
        // One call is one tick of the pump.
        client.slot_OnTimmer();
        EXPECT_EQ(log.seen, std::string(c.signal).empty() ? words{} : words{c.signal})
            << "word \"" << c.word << '"';
        std::string left;
        EXPECT_FALSE(ClientTestAccess(client).events().tryPopEvent(left))
            << "\"" << c.word << "\" stayed queued";
    }
}

TEST(EventPump, OneWordPerTickInArrivalOrder) {
    own_client client;
    ClientTestAccess(client).eventTimer().stop();
    emitted_signals log(client);
    client.slot_OnTimmer();
    EXPECT_TRUE(log.seen.empty()) << "a tick with nothing queued emitted";

    for (const char* word : {"oneline", "unknown", "oneline", "close"})
        ClientTestAccess(client).events().pushEvent(word);
    // Five ticks for four words: the unknown word uses a tick without a signal, and the fifth tick
    // finds the queue empty.
    const words expected_after_each_tick[] = {
        {"recv_type_datas(0)"},
        {"recv_type_datas(0)"},  // the unknown word took a tick of its own
        {"recv_type_datas(0)", "recv_type_datas(0)"},
        {"recv_type_datas(0)", "recv_type_datas(0)", "sendclose()"},
        {"recv_type_datas(0)", "recv_type_datas(0)", "sendclose()"},
    };
    for (const words& expected : expected_after_each_tick) {
        client.slot_OnTimmer();
        EXPECT_EQ(log.seen, expected);
    }
}

TEST(EventPump, TheClientsTimerDrivesIt) {
    own_client client;
    EXPECT_TRUE(ClientTestAccess(client).eventTimer().isActive());
    // A tick every 30 ms.
    EXPECT_EQ(ClientTestAccess(client).eventTimer().interval(), 30);
    QSignalSpy profiles(&client, &LinelaserClient::signal_recv_type_datas);
    // Within one tick: the first signal finds the second word still queued.
    ClientTestAccess(client).events().pushEvent("oneline");
    ClientTestAccess(client).events().pushEvent("oneimg");
    bool second_waited = false;
    // Runs inside the first tick's signal: finding "oneimg" still queued proves a tick takes only
    // one word, and pushing it back leaves the timer to deliver it on a later tick.
    QObject::connect(&client, &LinelaserClient::signal_recv_type_datas, [&](int value) {
        if (value != 0) return;
        std::string next;
        second_waited = ClientTestAccess(client).events().tryPopEvent(next) && next == "oneimg";
        if (second_waited)
            ClientTestAccess(client).events().pushEvent(next);  // back where it was: the only one
    });
    // Each wait lets the event loop run, which is what fires the timer; at most 5 s in 100 ms
    // steps.
    for (int ms = 0; profiles.count() < 2 && ms < 5000; ms += 100) profiles.wait(100);
    ASSERT_EQ(profiles.count(), 2) << "the timer did not pump both words within 5 s";
    EXPECT_EQ(profiles.at(0).at(0).toInt(), 0);
    EXPECT_EQ(profiles.at(1).at(0).toInt(), 1);
    EXPECT_TRUE(second_waited);
}

}  // namespace
