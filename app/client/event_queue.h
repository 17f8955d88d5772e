// Words that worker threads leave for the GUI thread, first in first out. Any thread may push;
// one consumer pops. Nothing is merged or dropped.
#pragma once

#include <deque>
#include <mutex>
#include <utility>

template <typename Text>
class EventQueue {
  public:
    void pushEvent(Text word) {
        std::lock_guard<std::mutex> lock(mutex_);
        words_.push_back(std::move(word));
    }

    // Moves the oldest word into `out`; false, with `out` untouched, when there is none.
    bool tryPopEvent(Text& out) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (words_.empty()) return false;
        out = std::move(words_.front());
        words_.pop_front();
        return true;
    }

  private:
    std::deque<Text> words_;
    std::mutex mutex_;
};
