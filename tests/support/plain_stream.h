// What the plainly written chain gives for a caller's stream of frames, filters on, when a
// register changes from one frame on, and the cases checked against it: the reference for the
// callers that take frames with the settings of that moment and store them later (the data
// connection, the batch read).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "corvane/laser_model.h"
#include "corvane/trq5_settings.h"
#include "sdk/algo/plain_profile_chain.h"
#include "support/flat_target.h"
#include "support/pool_workers.h"
#include "support/profile_size.h"

namespace plain_stream {

struct register_change {
    const char* name;
    std::uint32_t reg;
    std::uint32_t value;
};

// One change that the workers apply and one that the store applies, from what filter() sets.
inline const register_change changes[] = {{"median 5 to 9", 186, 9},
                                          {"mirrored and inverted", 291, 3}};

// Smoothing, gap filling and both temporal filters, so that a frame finished with another
// frame's settings, or out of order, shows; the output neither mirrored nor inverted.
inline void filter(trq5_settings& image) {
    const std::pair<std::uint32_t, std::uint32_t> registers[] = {
        {186, 5}, {187, 8}, {183, 16}, {185, 1}, {192, 5}, {193, 4}, {291, 0}};
    for (const auto& [reg, value] : registers) image.set_regvals(reg, value);
}

// Every profile of a stream, one after the other.
struct profiles {
    std::vector<std::int32_t> heights;
    std::vector<unsigned char> levels;
};

// The frames (anything with 2048 `peaks` and `intensity`) through the plain chain with the
// head `model`, flat_target's pitch and filter(), temporal filters on from the first frame;
// `change` is made just before frame `first_changed` (counted from 1).
template <typename Frame>
profiles run(const tr_laser_reg::laser_model& model, const std::vector<Frame>& frames,
             const register_change& change, int first_changed) {
    trq5_settings image;
    image.set_regvals(285, flat_target::x_pitch_register);
    filter(image);
    plain::profile_chain chain(image, model);
    profiles out;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        if (static_cast<int>(k) + 1 == first_changed) image.set_regvals(change.reg, change.value);
        chain.process(frames[k].peaks.data(), frames[k].intensity.data(), columns, true, false,
                      k == 0);
        const std::vector<std::int32_t> heights = chain.heights_x100();
        out.heights.insert(out.heights.end(), heights.begin(), heights.end());
        out.levels.insert(out.levels.end(), chain.intensity_out.begin(), chain.intensity_out.end());
    }
    return out;
}

// Names the first profile that differs.
inline testing::AssertionResult same(const profiles& got, const profiles& expected) {
    if (got.heights.size() != expected.heights.size() || got.levels.size() != got.heights.size()) {
        return testing::AssertionFailure()
               << got.heights.size() << " heights and " << got.levels.size()
               << " intensities, expected " << expected.heights.size() << " of each";
    }
    for (std::size_t at = 0; at < got.heights.size(); at += points) {
        const auto differs = [&](const auto& a, const auto& b) {
            return !std::equal(a.begin() + at, a.begin() + at + points, b.begin() + at);
        };
        const char* part = differs(got.heights, expected.heights) ? "heights"
                           : differs(got.levels, expected.levels) ? "intensities"
                                                                  : nullptr;
        if (part) {
            return testing::AssertionFailure()
                   << "profile " << at / points + 1 << ": other " << part;
        }
    }
    return testing::AssertionSuccess();
}

// Whether `expected`, the run with `change` from frame `first_changed` on, differs from the runs
// with the change one frame earlier and one later: what a frame taken at that edge with the
// other settings would give.
template <typename Frame>
testing::AssertionResult shows_at_its_edge(const profiles& expected,
                                           const tr_laser_reg::laser_model& model,
                                           const std::vector<Frame>& frames,
                                           const register_change& change, int first_changed) {
    for (const int edge : {first_changed - 1, first_changed + 1}) {
        if (same(run(model, frames, change, edge), expected)) {
            return testing::AssertionFailure()
                   << "the change from frame " << edge << " on gives the same profiles";
        }
    }
    return testing::AssertionSuccess();
}

// Calls check(change, expected) for every change, with the shared pool at one worker and at
// four, its frames ending in another order than given. `expected` is the run with the change
// from frame `first_changed` on, shown first to differ from what a frame taken at that edge with
// the other settings would give.
template <typename Frame, typename Check>
void check_each_change(const tr_laser_reg::laser_model& model, const std::vector<Frame>& frames,
                       int first_changed, Check check) {
    for (const register_change& change : changes) {
        SCOPED_TRACE(change.name);
        const profiles expected = run(model, frames, change, first_changed);
        ASSERT_TRUE(shows_at_its_edge(expected, model, frames, change, first_changed));
        for (const int workers : {1, 4}) {
            SCOPED_TRACE(std::to_string(workers) + " workers");
            const pool_workers pool(workers, 200);
            check(change, expected);
        }
    }
}

}  // namespace plain_stream
