/*
 * Copies the ascending rate table up to the first rate above max_hz.
 */
#include "sdk/api/frame_rate_choices.h"

void frame_rate_choices::append_up_to(int max_hz, std::vector<int>& out) {
    for (const int rate : rates_hz) {
        if (rate > max_hz) return;
        out.push_back(rate);
    }
}
