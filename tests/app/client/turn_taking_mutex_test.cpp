// The batch lock hands itself on in the order the threads asked for it, to one thread at a time,
// and wakes the thread whose turn it is however many others wait beside it.
#include "app/client/turn_taking_mutex.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <sstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/eventually.h"

namespace {

// Waits until `count` threads wait for the lock besides its holder; false when they were not
// there within the bound.
bool waitForWaiters(TurnTakingMutex& lock, int count) {
    return eventually_holds([&lock, count] { return lock.waiters() == count; },
                            std::chrono::seconds(10));
}

// Waits until `count` threads finished, as long as `progress` keeps advancing: a hang shows as
// progress that stops, which a slow machine never causes. False when it stopped.
bool finishedWhileAdvancing(const std::atomic<int>& finished, int count,
                            const std::atomic<long>& progress) {
    constexpr auto stalledFor = std::chrono::seconds(20);
    long seen = -1;
    auto lastProgress = std::chrono::steady_clock::now();
    while (finished.load() < count) {
        const long now = progress.load(std::memory_order_relaxed);
        if (now != seen) {
            seen = now;
            lastProgress = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - lastProgress > stalledFor) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Joins the threads once they finished; when they hang they are left behind with the state they
// share, which lives on the heap, so that the test fails instead of hanging.
void joinOrLeave(std::vector<std::thread>& threads, bool finished) {
    for (std::thread& thread : threads) finished ? thread.join() : thread.detach();
}

// Leaves behind the threads a test did not come to join, so that a test that ends early (an
// exception in its body) fails with what ended it instead of aborting the program.
struct LeaveUnjoined {
    std::vector<std::thread>& threads;
    ~LeaveUnjoined() {
        for (std::thread& thread : threads)
            if (thread.joinable()) thread.detach();
    }
};

// Threads that take the lock once each, in the order they asked for it. Shared on the heap, so
// that threads that hang can be left behind with it.
struct Askers {
    explicit Askers(int count) : ids(static_cast<std::size_t>(count)) {}

    TurnTakingMutex lock;
    std::vector<int> order;               // their numbers, changed under the lock only
    std::vector<std::atomic<pid_t>> ids;  // their thread ids, set before they ask
    std::atomic<int> finished{0};
    std::atomic<long> turnsTaken{0};
};

// Takes the lock, then starts the askers, each only once the one before it waits, so that the
// order of asking is known.
std::vector<std::thread> queueWhileHeld(const std::shared_ptr<Askers>& askers) {
    askers->lock.lock();
    std::vector<std::thread> threads;
    for (int i = 0; i < static_cast<int>(askers->ids.size()); ++i) {
        threads.emplace_back([askers, i] {
            askers->ids[static_cast<std::size_t>(i)] = static_cast<pid_t>(syscall(SYS_gettid));
            {
                std::lock_guard<TurnTakingMutex> turn(askers->lock);
                askers->order.push_back(i);
                askers->turnsTaken.fetch_add(1);
            }
            askers->finished.fetch_add(1);
        });
        EXPECT_TRUE(waitForWaiters(askers->lock, i + 1)) << "thread " << i << " did not come to wait";
    }
    return threads;
}

TEST(TurnTakingMutex, ThreadsTakeItInTheOrderTheyAskedForIt) {
    constexpr int threads = 6;
    auto askers = std::make_shared<Askers>(threads);
    std::vector<std::thread> started = queueWhileHeld(askers);
    const LeaveUnjoined leave{started};
    askers->lock.unlock();
    const bool finished = finishedWhileAdvancing(askers->finished, threads, askers->turnsTaken);
    joinOrLeave(started, finished);
    ASSERT_TRUE(finished) << "the turns stopped after " << askers->turnsTaken.load();
    EXPECT_EQ(askers->order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// A file of /proc as text; empty when it cannot be read, as a thread's system call cannot while
// the thread runs (a stream would throw there).
std::string procText(const std::string& path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return {};
    std::string text;
    char buffer[512];
    ssize_t got = 0;
    while ((got = ::read(file, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(file);
    return got < 0 ? std::string() : text;
}

// The system call a thread of this process sleeps in and the address it waits on, as Linux shows
// them; empty unless Linux shows it asleep: a thread being woken still shows the call, but as
// running.
std::string sleepingCallOf(pid_t thread) {
    const std::string task = "/proc/self/task/" + std::to_string(thread);
    const std::string status = procText(task + "/stat");
    // The state follows the command's name, which may hold spaces and parentheses.
    const std::size_t nameEnd = status.rfind(')');
    if (nameEnd == std::string::npos || status.compare(nameEnd + 1, 3, " S ") != 0) return {};
    std::istringstream callText(procText(task + "/syscall"));
    std::string call, address;
    callText >> call >> address;
    return call + ' ' + address;
}

bool sleepsInFutex(const std::string& call) {
    return call.rfind(std::to_string(SYS_futex) + ' ', 0) == 0;
}

std::atomic<int> handledSignals{0};

void countHandledSignal(int) { handledSignals.fetch_add(1); }

// A waiting thread that handles a signal waits again behind the threads that waited after it, so
// the condition variable's next single wake-up goes to one of those. The release must wake the
// thread whose turn it is wherever it waits: a lock that woke a single waiter would wake one
// whose turn it is not, which sleeps again, and the turns would stop for good.
TEST(TurnTakingMutex, AReleaseWakesTheThreadWhoseTurnItIsWhereverItWaits) {
    constexpr int threads = 3;
    auto askers = std::make_shared<Askers>(threads);
    std::vector<std::thread> started = queueWhileHeld(askers);
    const LeaveUnjoined leave{started};
    // All asleep on the condition variable, which is where thread 0 has to come back to.
    std::string waitingOn;
    const bool allAsleep = eventually_holds(
        [&] {
            waitingOn = sleepingCallOf(askers->ids[0]);
            for (int i = 1; i < threads; ++i)
                if (sleepingCallOf(askers->ids[static_cast<std::size_t>(i)]) != waitingOn)
                    return false;
            return sleepsInFutex(waitingOn);
        },
        std::chrono::seconds(10));

    struct sigaction counting {}, before {};
    counting.sa_handler = countHandledSignal;
    counting.sa_flags = SA_RESTART;
    sigemptyset(&counting.sa_mask);
    sigaction(SIGUSR1, &counting, &before);
    const int handledBefore = handledSignals.load();
    pthread_kill(started[0].native_handle(), SIGUSR1);
    const auto waitsAgain = [&] {
        return handledSignals.load() > handledBefore &&
               sleepingCallOf(askers->ids[0]) == waitingOn;
    };
    const bool backAsleep = allAsleep && eventually_holds(waitsAgain, std::chrono::seconds(10));
    sigaction(SIGUSR1, &before, nullptr);

    askers->lock.unlock();
    // A release wakes it before it returns: still asleep where it was, nothing is left to wake it.
    const bool woken = sleepingCallOf(askers->ids[0]) != waitingOn;
    const bool finished =
        woken && finishedWhileAdvancing(askers->finished, threads, askers->turnsTaken);
    joinOrLeave(started, finished);
    ASSERT_TRUE(allAsleep) << "the threads did not all come to sleep on the condition variable";
    ASSERT_TRUE(backAsleep) << "thread 0 did not wait again after the signal";
    ASSERT_TRUE(woken) << "the release left thread 0, whose turn it was, asleep";
    ASSERT_TRUE(finished) << "the turns stopped after " << askers->turnsTaken.load();
    EXPECT_EQ(askers->order, (std::vector<int>{0, 1, 2}));
}

// Many threads taking the lock in turn: every turn ends, one holder at a time. A release that
// woke a single waiter could wake one whose turn it is not, which sleeps again while the one
// whose turn it is sleeps on: the test then fails when the turns stop advancing, not hangs.
TEST(TurnTakingMutex, ManyThreadsTakingItOverAndOverAllGetThroughOneAtATime) {
    constexpr int threads = 8;
    constexpr int rounds = 20000;
    struct Shared {
        TurnTakingMutex lock;
        std::atomic<int> holders{0};
        std::atomic<int> finished{0};
        std::atomic<long> turnsTaken{0};
        bool overlapped = false;
        long total = 0;  // changed under the lock only
    };
    auto shared = std::make_shared<Shared>();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([shared] {
            for (int r = 0; r < rounds; ++r) {
                std::lock_guard<TurnTakingMutex> turn(shared->lock);
                if (shared->holders.fetch_add(1) != 0) shared->overlapped = true;
                ++shared->total;
                shared->holders.fetch_sub(1);
                shared->turnsTaken.fetch_add(1, std::memory_order_relaxed);
            }
            shared->finished.fetch_add(1);
        });
    }
    const bool finished = finishedWhileAdvancing(shared->finished, threads, shared->turnsTaken);
    joinOrLeave(workers, finished);
    ASSERT_TRUE(finished) << "the turns stopped after " << shared->turnsTaken.load() << " of "
                          << threads * rounds
                          << ": a waiting thread whose turn it was was not woken";
    EXPECT_FALSE(shared->overlapped) << "two threads held the lock at once";
    EXPECT_EQ(shared->total, static_cast<long>(threads) * rounds);
    EXPECT_EQ(shared->lock.waiters(), 0);
}

}  // namespace
