/*
 * Appends entries under the mutex and then wakes every waiter, so a test thread can block in
 * wait_for until the sensor's threads have logged enough frames; entries hands back a copy taken
 * under the lock.
 */
#include "emulator/traffic_log.h"

namespace emulator {

std::string to_string(const traffic_entry& entry) {
    return std::to_string(entry.command) + " reg " + std::to_string(entry.reg) + " value " +
           std::to_string(entry.value) + " payload " + std::to_string(entry.payload_size) +
           " conn " + std::to_string(entry.connection);
}

void traffic_log::add(const traffic_entry& entry) {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        entries_.push_back(entry);
    }
    // Notified after the lock is released, so a woken waiter does not at once block on the mutex
    // again.
    changed_.notify_all();
}

std::vector<traffic_entry> traffic_log::entries() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return entries_;
}

void traffic_log::clear() {
    std::lock_guard<std::mutex> hold(mutex_);
    entries_.clear();
}

bool traffic_log::wait_for(std::size_t count, int timeout_ms) const {
    std::unique_lock<std::mutex> hold(mutex_);
    // The predicate is checked before waiting, so a count already reached returns true at once;
    // false means the timeout passed with fewer entries.
    return changed_.wait_for(hold, std::chrono::milliseconds(timeout_ms),
                             [&] { return entries_.size() >= count; });
}

}  // namespace emulator
