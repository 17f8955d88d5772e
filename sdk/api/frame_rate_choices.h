// The frame rates a user may pick, limited by what the sensor's current setting reaches.
#pragma once

#include <array>
#include <vector>

class frame_rate_choices {
  public:
    static constexpr std::array<int, 22> rates_hz{
        10,   20,   50,   100,  200,  500,  1000,  2000,  3000,  3500,  4000,
        5000, 6000, 7000, 7700, 8000, 9000, 10000, 12000, 14000, 20000, 23000};

    // Appends, in ascending order, every rate that does not exceed max_hz; `out` keeps what
    // it held.
    static void append_up_to(int max_hz, std::vector<int>& out);
};
