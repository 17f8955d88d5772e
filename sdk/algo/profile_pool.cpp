#include "sdk/algo/profile_pool.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

#include "sdk/algo/usable_cores.h"

#ifndef CORVANE_POOL_JITTER_US
#define CORVANE_POOL_JITTER_US 0
#endif

namespace {

constexpr int most_workers = 64;

// A frame takes some tens of microseconds. A thread that waits for one (a worker for the next
// frame, a stream for its oldest) first spins this long: sleeping and being woken costs two
// system calls, several microseconds each, which on the stream's thread would hold back every
// worker.
constexpr auto spin_time = std::chrono::microseconds(50);

// Until ready() holds or spin_time has passed; gives whether it holds.
template <typename Ready>
bool spin_until(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + spin_time;
    for (int round = 1;; ++round) {
        if (ready()) return true;
        if (round % 64 == 0 && std::chrono::steady_clock::now() > until) return false;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

}  // namespace

int profile_pool::configured_workers() {
    if (const char* text = std::getenv("CORVANE_PROFILE_WORKERS")) {
        char* end = nullptr;
        const long count = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && count >= 1 && count <= most_workers)
            return static_cast<int>(count);
    }
    return std::min(usable_cores(), most_workers);
}

profile_pool& profile_pool::shared() {
    static profile_pool pool(configured_workers());
    return pool;
}

profile_pool::profile_pool(int workers)
    : wanted_workers(std::max(workers, 1)), jitter_us(CORVANE_POOL_JITTER_US) {}

profile_pool::~profile_pool() {
    std::lock_guard<std::mutex> one_at_a_time(resizing);
    stop_workers();
}

int profile_pool::workers() const {
    std::lock_guard<std::mutex> hold(mutex);
    return wanted_workers;
}

void profile_pool::set_workers(int count) {
    std::lock_guard<std::mutex> one_at_a_time(resizing);
    const bool started = stop_workers();
    std::lock_guard<std::mutex> hold(mutex);
    wanted_workers = std::clamp(count, 1, most_workers);
    if (started || !queue.empty()) start_workers();
}

void profile_pool::set_jitter_us(int max_us) {
    std::lock_guard<std::mutex> hold(mutex);
    jitter_us = std::max(max_us, 0);
}

void profile_pool::submit(job& work) {
    {
        std::lock_guard<std::mutex> hold(mutex);
        if (threads.empty() && !stopping) start_workers();
        work.state = job::stage::queued;
        work.failure = nullptr;
        queue.push_back(&work);
        queued_jobs = queue.size();
    }
    // A spinning worker takes the job without being woken; one that stops spinning meanwhile
    // sees the queue before it sleeps.
    if (queued_jobs > spinning_workers) queued.notify_one();
}

void profile_pool::wait(job& work) {
    std::unique_lock<std::mutex> hold(mutex);
    if (take_from_queue(work)) run(work, hold, 0);
    if (work.state != job::stage::done) {
        hold.unlock();
        spin_until([&] { return work.state == job::stage::done; });
        hold.lock();
    }
    finished.wait(hold, [&] { return work.state == job::stage::done; });
    if (work.failure) std::rethrow_exception(work.failure);
}

void profile_pool::withdraw(job& work) {
    std::unique_lock<std::mutex> hold(mutex);
    if (take_from_queue(work)) work.state = job::stage::done;
    finished.wait(hold, [&] { return work.state != job::stage::running; });
}

// Under the mutex.
void profile_pool::start_workers() {
    for (int i = static_cast<int>(threads.size()); i < wanted_workers; ++i)
        threads.emplace_back(&profile_pool::work, this);
}

// Returns whether there were workers. Queued jobs stay queued.
bool profile_pool::stop_workers() {
    std::vector<std::thread> ending;
    {
        std::lock_guard<std::mutex> hold(mutex);
        stopping = true;
        ending.swap(threads);
    }
    queued.notify_all();
    for (std::thread& worker : ending) worker.join();
    std::lock_guard<std::mutex> hold(mutex);
    stopping = false;
    return !ending.empty();
}

void profile_pool::work() {
    std::minstd_rand random(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    std::unique_lock<std::mutex> hold(mutex);
    for (;;) {
        if (queue.empty() && !stopping) {
            ++spinning_workers;
            hold.unlock();
            spin_until([this] { return queued_jobs > 0; });
            --spinning_workers;
            hold.lock();
        }
        queued.wait(hold, [this] { return stopping || !queue.empty(); });
        if (stopping) return;
        job& next = *queue.front();
        queue.pop_front();
        queued_jobs = queue.size();
        const int pause_us = jitter_us > 0 ? static_cast<int>(random() % (jitter_us + 1)) : 0;
        run(next, hold, pause_us);
    }
}

// Runs a job taken from the queue, after a pause of pause_us; the lock is held on entry and on
// return.
void profile_pool::run(job& work, std::unique_lock<std::mutex>& hold, int pause_us) {
    work.state = job::stage::running;
    hold.unlock();
    if (pause_us > 0) std::this_thread::sleep_for(std::chrono::microseconds(pause_us));
    std::exception_ptr failure;
    try {
        work.run();
    } catch (...) {
        failure = std::current_exception();
    }
    hold.lock();
    work.failure = failure;
    work.state = job::stage::done;
    finished.notify_all();
}

// Under the mutex: true when the job was still queued and is now the caller's.
bool profile_pool::take_from_queue(job& work) {
    if (work.state != job::stage::queued) return false;
    queue.erase(std::find(queue.begin(), queue.end(), &work));
    queued_jobs = queue.size();
    return true;
}
