// Every frame the sensor received on its command connections, in arrival order.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace emulator {

struct traffic_entry {
    std::uint8_t command = 0;
    std::uint32_t reg = 0;  // the register field as sent (sub-address and length for blocks)
    std::uint32_t value = 0;
    std::size_t payload_size = 0;
    std::chrono::steady_clock::time_point time;
    int connection = 0;  // 1 for the first command connection accepted, and so on
};

// "161 reg 294 value 0 payload 0 conn 1", for test messages.
std::string to_string(const traffic_entry& entry);

class traffic_log {
  public:
    void add(const traffic_entry& entry);
    std::vector<traffic_entry> entries() const;
    void clear();
    // True once at least `count` entries are logged; false after timeout_ms.
    bool wait_for(std::size_t count, int timeout_ms) const;

  private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<traffic_entry> entries_;
};

}  // namespace emulator
