// The bounded queue between the data connection's receive and processing threads.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

class batch_queue {
  public:
    using message = std::vector<unsigned char>;

    struct entry {
        message bytes;
        bool control = false;  // never dropped
        // Droppable messages lost from the stream right before this one.
        std::uint64_t lost_before = 0;
    };

    // 0 or less: unbounded.
    explicit batch_queue(int capacity = 100000) : capacity_(capacity) {}

    // Appends; beyond the capacity the oldest droppable message goes. Wakes all waiters.
    void push(message bytes, bool control);
    // The oldest entry, waiting while the queue is empty.
    entry pop();

    // Forgets every queued message.
    void clear();
    std::size_t size() const;
    // Messages dropped since construction.
    std::uint64_t dropped() const;

  private:
    void drop_oldest_droppable();

    mutable std::mutex mutex_;
    std::condition_variable filled_;
    std::deque<entry> entries_;
    std::uint64_t dropped_ = 0;
    std::uint64_t lost_at_tail_ = 0;  // for the next pushed entry
    int capacity_;
};
