// The frames of one stream (a data connection, a batch read) on their way through the profile
// pool: a fixed number of slots, filled in frame order by the stream's own thread, which also
// takes the results back in that order and finishes them. Whichever worker runs a frame and
// whenever it ends, the stream sees its frames in the order it gave them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "sdk/algo/profile_columns.h"
#include "sdk/algo/profile_pool.h"
#include "sdk/algo/profile_settings.h"

class profile_stream {
  public:
    static constexpr int columns = profile_columns::columns;
    static constexpr int points = profile_columns::points;
    static constexpr int info_size = 20;
    // Frames in flight at most: enough to keep the workers of a large machine busy.
    static constexpr int default_slots = 32;

    // One frame: the inputs of its per-frame steps, taken with its settings, and their result.
    struct frame : profile_pool::job {
        profile_settings settings;
        std::array<std::uint32_t, columns> peaks{};
        // In: the column intensities. Out: the same after gap filling.
        std::array<unsigned char, columns> column_levels{};
        std::array<unsigned char, info_size> info{};  // the profile's information record
        bool recreate = false;                        // the first frame of a batch
        // Out: resampled distances (µm, -1.0 invalid) and intensities on the X grid.
        std::array<double, points> z{};
        std::array<unsigned char, points> levels{};
        // When set, fills the inputs above (not the settings) on the worker, before the
        // steps: work that the stream's thread would otherwise do alone for every frame.
        std::function<void(frame&)> fill_inputs;

        void run() override;
    };

    // Receives each frame's result, in frame order, on the stream's thread. The frame is
    // valid until it returns.
    using deliverer = std::function<void(frame&)>;

    explicit profile_stream(deliverer deliver, int slot_count = default_slots,
                            profile_pool& pool = profile_pool::shared());
    // Frames still in flight are dropped (waited for if a worker is running one).
    ~profile_stream();
    profile_stream(const profile_stream&) = delete;
    profile_stream& operator=(const profile_stream&) = delete;

    // The slot of the next frame, to fill and then submit. When every slot is in flight the
    // oldest frame is first waited for and delivered.
    frame& next();
    // Hands the slot that next() gave to the pool.
    void submit(frame& filled);

    // Waits for the oldest frame in flight and delivers it; false when none is in flight.
    bool deliver_oldest();
    // Delivers every frame in flight, oldest first.
    void drain();

    bool empty() const { return in_flight == 0; }

  private:
    deliverer deliver;
    profile_pool& pool;
    int capacity;
    std::vector<std::unique_ptr<frame>> ring;  // the slots, allocated on first use
    int oldest = 0;
    int in_flight = 0;
};
