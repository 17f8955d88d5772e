/*
 * Keeps a ring of frame slots tracked by `oldest` and `in_flight`. next() hands out the slot after
 * the last one in flight, and submit() queues it on the pool. deliver_oldest() waits for the frame
 * at `oldest` before passing it to the deliverer.
 */
#include "sdk/algo/profile_stream.h"

#include <algorithm>
#include <utility>

#include "sdk/algo/output_grid.h"

void profile_stream::frame::run() {
    // Each worker keeps its own columns and grid, so that a frame costs no allocation.
    thread_local profile_columns work;
    thread_local output_grid grid;
    thread_local std::vector<int> flags(points);
    if (fill_inputs) fill_inputs(*this);
    // The worker's columns may still hold another frame's intensities, so this frame's own are
    // copied in first.
    std::copy(column_levels.begin(), column_levels.end(), work.levels.begin());
    work.convert(settings, peaks.data(), columns);
    work.resample(settings, grid.of_pitch(settings.x_pitch), z.data(), levels.data(), flags.data());
    std::copy(work.levels.begin(), work.levels.end(), column_levels.begin());
}

profile_stream::profile_stream(deliverer deliver, int slot_count, profile_pool& pool)
    : deliver(std::move(deliver)),
      pool(pool),
      capacity(std::max(slot_count, 1)),
      ring(static_cast<std::size_t>(capacity)) {}

profile_stream::~profile_stream() {
    for (; in_flight > 0; --in_flight, oldest = (oldest + 1) % capacity) {
        pool.withdraw(*ring[oldest]);
    }
}

profile_stream::frame& profile_stream::next() {
    // With 32 slots, oldest at 5 and all in flight, slot 5 is delivered and then reused: (6 + 31)
    // % 32 = 5.
    if (in_flight == capacity) deliver_oldest();
    std::unique_ptr<frame>& slot = ring[(oldest + in_flight) % capacity];
    if (!slot) slot = std::make_unique<frame>();
    return *slot;
}

void profile_stream::submit(frame& filled) {
    pool.submit(filled);
    // A slot is counted only once submitted, so a slot taken from next() but never submitted is
    // handed out again.
    ++in_flight;
}

bool profile_stream::deliver_oldest() {
    if (in_flight == 0) return false;
    frame& oldest_frame = *ring[oldest];
    // The slot is free once delivered; an exception of its run leaves it free as well.
    oldest = (oldest + 1) % capacity;
    --in_flight;
    pool.wait(oldest_frame);
    deliver(oldest_frame);
    return true;
}

void profile_stream::drain() {
    while (deliver_oldest()) {
    }
}
