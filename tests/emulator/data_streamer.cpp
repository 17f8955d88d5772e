/*
 * Emulates the data connection with one background thread: run polls for new connections, drops a
 * client whose peer closed, and waits for a pending stream_plan, which it sends as an info
 * message, numbered frames and a closing marker. Public calls only queue work by setting pending_
 * under mutex_, and changed_ wakes both the thread and callers of wait_connections and wait_idle.
 * stopping_ and cancel_ are atomics the sending loop reads without the lock.
 */
#include "emulator/data_streamer.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "emulator/stream_messages.h"

namespace emulator {

namespace {
// Longest wait per loop, so new connections and closed peers are noticed within about 20 ms even
// while idle.
constexpr int idle_slice_ms = 20;
constexpr std::size_t end_mark_offset = 100;  // inside the info block, past its record
}  // namespace

bool data_streamer::start(const std::string& address, int port, std::string* error) {
    if (!listener_.open(address, port, error)) return false;
    stopping_ = false;
    thread_ = std::thread(&data_streamer::run, this);
    return true;
}

void data_streamer::stop() {
    {
        std::lock_guard<std::mutex> hold(mutex_);  // so no waiter misses the wake-up
        stopping_ = true;
    }
    changed_.notify_all();
    // The thread is joined before the listener and client close, so no send overlaps closing its
    // socket.
    if (thread_.joinable()) thread_.join();
    listener_.close();
    std::lock_guard<std::mutex> hold(mutex_);
    if (client_ >= 0) ::close(client_);
    client_ = -1;
    pending_.reset();
}

void data_streamer::set_observer(observer watch) {
    std::lock_guard<std::mutex> hold(mutex_);
    observer_ = std::move(watch);
}

bool data_streamer::wait_connections(int count, int timeout_ms) {
    std::unique_lock<std::mutex> hold(mutex_);
    return changed_.wait_for(hold, std::chrono::milliseconds(timeout_ms),
                             [&] { return connections_ >= count; });
}

void data_streamer::set_measure_stream(const stream_plan& plan) {
    std::lock_guard<std::mutex> hold(mutex_);
    measure_plan_ = plan;
}

void data_streamer::measurement(exchange::measurement change) {
    if (change == exchange::measurement::unchanged) return;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        if (change == exchange::measurement::stop) {
            // cancel_ ends a running stream at its next frame or pause; the queued plan is
            // dropped.
            cancel_ = true;
            pending_.reset();
        } else if (client_ >= 0) {
            // A start without a data connection queues nothing.
            pending_ = measure_plan_;
        }
    }
    changed_.notify_all();
}

bool data_streamer::start_stream(const stream_plan& plan) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (client_ < 0) return false;
    pending_ = plan;
    changed_.notify_all();
    return true;
}

bool data_streamer::wait_idle(int timeout_ms) {
    std::unique_lock<std::mutex> hold(mutex_);
    return changed_.wait_for(hold, std::chrono::milliseconds(timeout_ms),
                             [&] { return !pending_ && !streaming_; });
}

void data_streamer::run() {
    while (!stopping_) {
        accept_new();
        std::optional<stream_plan> plan;
        {
            std::unique_lock<std::mutex> hold(mutex_);
            if (client_ >= 0 && peer_closed(client_)) {
                ::close(client_);
                client_ = -1;
                pending_.reset();
            }
            changed_.wait_for(hold, std::chrono::milliseconds(idle_slice_ms),
                              [&] { return stopping_ || pending_.has_value(); });
            // The plan is taken only if the client survived the peer check; cancel_ is cleared so
            // an earlier stop does not cut this stream.
            if (pending_ && client_ >= 0) {
                plan = pending_;
                pending_.reset();
                streaming_ = true;
                cancel_ = false;
            }
        }
        if (!plan) continue;
        send_stream(*plan);
        {
            std::lock_guard<std::mutex> hold(mutex_);
            streaming_ = false;
        }
        changed_.notify_all();
    }
}

void data_streamer::accept_new() {
    const int client = listener_.accept_for(0);
    if (client < 0) return;
    observer watch;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        if (client_ >= 0) ::close(client_);  // the kit's newer connection replaces the old one
        client_ = client;
        ++connections_;
        watch = observer_;
    }
    changed_.notify_all();
    if (watch) watch("data connection " + std::to_string(connections_));
}

void data_streamer::send_stream(const stream_plan& plan) {
    const std::uint32_t announced =
        static_cast<std::uint32_t>(plan.announced < 0 ? plan.frames : plan.announced);
    if (!send(stream_marker("MESSTA")) || !send(stream_info(announced, plan.info_value, 0))) return;
    // 1000 Hz gives a 1 ms interval; rates below 0.001 Hz, 0 included, are clamped to a 1000 s
    // interval.
    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / std::max(plan.rate_hz, 0.001)));
    const auto begin = std::chrono::steady_clock::now();
    for (int k = 1; k <= plan.frames && !cancel_; ++k) {
        bytes message = stream_frame(plan.token, state_.stream_frame(k, plan.intensity));
        if (plan.end_in_payload) {
            // The info block is taken as the 1024 bytes just before the message's last 6 bytes;
            // the mark lands 100 bytes into it.
            const std::size_t info_at = message.size() - 6 - info_block_size;
            std::memcpy(message.data() + info_at + end_mark_offset, "end\r\n", 5);
        }
        if (!send(message)) return;
        // Frame k+1 is due at begin + k intervals, so a slow send does not shift later frames; no
        // pause follows the last frame, and a stop returns without MESSTP while a cancel falls
        // through to it.
        if (k < plan.frames && !pause_until(begin + k * interval)) return;
    }
    send(stream_marker("MESSTP"));
}

bool data_streamer::send(const bytes& message) {
    int client = -1;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        client = client_;
    }
    return client >= 0 &&
           send_all(client, message.data(), message.size(), stopping_) == io_status::done;
}

bool data_streamer::pause_until(std::chrono::steady_clock::time_point when) {
    std::unique_lock<std::mutex> hold(mutex_);
    changed_.wait_until(hold, when, [&] { return stopping_ || cancel_; });
    // A cancel ends the wait early but still returns true, so send_stream closes with MESSTP.
    return !stopping_;
}

}  // namespace emulator
