/*
 * Keeps per-column state across successive profiles of width columns. process() accepts a valid
 * sample, or fills an invalid one from the last accepted sample while the gap lasts at most hold
 * profiles. After a longer gap it suppresses the next confirm valid samples before accepting
 * again. Values at or below -1 count as invalid.
 */
#include "sdk/algo/process_invalid_t.h"

#include <algorithm>

namespace {
constexpr float invalid = -1.0f;
}

ProcessInvalidTImpl::ProcessInvalidTImpl(int width, int hold, int confirm)
    : width(width),
      hold(hold),
      confirm(confirm),
      last_values(std::max(width, 0), invalid),
      last_intensities(std::max(width, 0), 0),
      gap_counts(std::max(width, 0), 0),
      confirm_counts(std::max(width, 0), 0) {}

void ProcessInvalidTImpl::reset() {
    std::fill(last_values.begin(), last_values.end(), invalid);
    std::fill(last_intensities.begin(), last_intensities.end(), 255);
    std::fill(gap_counts.begin(), gap_counts.end(), 0);
    std::fill(confirm_counts.begin(), confirm_counts.end(), 0);
}

void ProcessInvalidTImpl::set_params(int new_hold, int new_confirm) {
    hold = new_hold;
    confirm = new_confirm;
}

int ProcessInvalidTImpl::get_hold() { return hold; }

int ProcessInvalidTImpl::get_confirm() { return confirm; }

void ProcessInvalidTImpl::process(float* values, std::uint8_t* intensities) {
    for (int i = 0; i < width; ++i) {
        float& z = values[i];
        std::uint8_t& b = intensities[i];
        if (z > invalid) {
            if (gap_counts[i] <= hold) {
                last_values[i] = z;
                last_intensities[i] = b;
                gap_counts[i] = 0;
            }
            // Example with hold 2 and confirm 2: after three invalid profiles the gap is 3, so the
            // next two valid samples come out invalid (gap 4, then 5), and the third is accepted.
            if (gap_counts[i] > hold && confirm_counts[i] < confirm) {
                ++confirm_counts[i];
                z = invalid;
                b = 0;
                ++gap_counts[i];
            }
            // The last suppressed sample is stored as it now stands (invalid), so the column
            // holds nothing until its next valid sample.
            if (confirm_counts[i] >= confirm) {
                last_values[i] = z;
                last_intensities[i] = b;
                gap_counts[i] = 0;
            }
        } else if (last_values[i] > invalid) {
            ++gap_counts[i];
            confirm_counts[i] = 0;
            if (gap_counts[i] <= hold) {
                z = last_values[i];
                b = last_intensities[i];
            }
        }
    }
}

std::shared_ptr<ProcessInvalidT> createProcessInvalidT(int hold, int confirm, int width) {
    return std::make_shared<ProcessInvalidTImpl>(width, hold, confirm);
}
