// One profile taken through a device's profile processor: the processor's lock is held from
// the chain until its outputs are copied out, so another thread's next profile cannot change
// them under the reader. The command connection's profile read, the batch read and the data
// connection's processing thread all go through it.
#pragma once

#include <array>
#include <cstdint>

#include "sdk/algo/profile_processor.h"

struct processed_profile {
    // The chain's result: the number of output points, or -1 without a register image.
    int points = 0;
    // All of the processor's output points, heights in 0.01 µm: the first `points` are the
    // profile, the rest whatever the processor's buffers hold beyond it.
    std::array<std::int32_t, profile_processor::points> heights{};
    std::array<std::uint8_t, profile_processor::points> intensities{};

    // One profile of 2048 raw peaks with its intensity bytes and information record (both may
    // be null), without temporal filters or with them, restarted when `restart`.
    void process(profile_processor& processor, const std::uint32_t* peaks,
                 const unsigned char* intensity, const void* info, bool temporal, bool restart);
};
