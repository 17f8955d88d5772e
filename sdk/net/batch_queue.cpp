/*
 * Hands messages from a producer thread to a consumer that blocks in pop(). When the capacity is
 * exceeded, the oldest non-control entry is removed. Its loss count, plus one, passes to the entry
 * after it, so the consumer learns how many messages vanished just before each entry it receives.
 */
#include "sdk/net/batch_queue.h"

#include <algorithm>

void batch_queue::push(message bytes, bool control) {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        // The new entry inherits the losses recorded after the previous tail.
        entries_.push_back({std::move(bytes), control, lost_at_tail_});
        lost_at_tail_ = 0;
        if (capacity_ > 0 && entries_.size() > static_cast<std::size_t>(capacity_)) {
            // Removing one entry restores the bound unless every entry is control. In that case
            // the queue stays over capacity.
            drop_oldest_droppable();
        }
    }
    // Notifying after the lock is released means a woken popper does not block at once on the
    // mutex.
    filled_.notify_all();
}

batch_queue::entry batch_queue::pop() {
    std::unique_lock<std::mutex> hold(mutex_);
    filled_.wait(hold, [this] { return !entries_.empty(); });
    entry oldest = std::move(entries_.front());
    entries_.pop_front();
    return oldest;
}

void batch_queue::clear() {
    std::lock_guard<std::mutex> hold(mutex_);
    entries_.clear();
    lost_at_tail_ = 0;
}

std::size_t batch_queue::size() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return entries_.size();
}

std::uint64_t batch_queue::dropped() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return dropped_;
}

void batch_queue::drop_oldest_droppable() {
    const auto victim = std::find_if(entries_.begin(), entries_.end(),
                                     [](const entry& candidate) { return !candidate.control; });
    if (victim == entries_.end()) return;  // only control messages: keep them all
    // Example: a victim with lost_before 2 hands 3 to its successor.
    const std::uint64_t lost = victim->lost_before + 1;
    const auto next = entries_.erase(victim);
    if (next == entries_.end()) {
        lost_at_tail_ += lost;
    } else {
        next->lost_before += lost;
    }
    ++dropped_;
}
