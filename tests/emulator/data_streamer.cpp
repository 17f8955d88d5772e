#include "emulator/data_streamer.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "emulator/stream_messages.h"

namespace emulator {

namespace {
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

void data_streamer::set_measure_stream(const stream_spec& spec) {
    std::lock_guard<std::mutex> hold(mutex_);
    measure_spec_ = spec;
}

void data_streamer::measurement(exchange::measurement change) {
    if (change == exchange::measurement::unchanged) return;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        if (change == exchange::measurement::stop) {
            cancel_ = true;
            pending_.reset();
        } else if (client_ >= 0) {
            pending_ = measure_spec_;
        }
    }
    changed_.notify_all();
}

bool data_streamer::start_stream(const stream_spec& spec) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (client_ < 0) return false;
    pending_ = spec;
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
        std::optional<stream_spec> spec;
        {
            std::unique_lock<std::mutex> hold(mutex_);
            if (client_ >= 0 && peer_closed(client_)) {
                ::close(client_);
                client_ = -1;
                pending_.reset();
            }
            changed_.wait_for(hold, std::chrono::milliseconds(idle_slice_ms),
                              [&] { return stopping_ || pending_.has_value(); });
            if (pending_ && client_ >= 0) {
                spec = pending_;
                pending_.reset();
                streaming_ = true;
                cancel_ = false;
            }
        }
        if (!spec) continue;
        send_stream(*spec);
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

void data_streamer::send_stream(const stream_spec& spec) {
    const std::uint32_t announced =
        static_cast<std::uint32_t>(spec.announced < 0 ? spec.frames : spec.announced);
    if (!send(stream_marker("MESSTA")) || !send(stream_info(announced, spec.info_value, 0))) return;
    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / std::max(spec.rate_hz, 0.001)));
    const auto begin = std::chrono::steady_clock::now();
    for (int k = 1; k <= spec.frames && !cancel_; ++k) {
        bytes message = stream_frame(spec.token, state_.stream_frame(k, spec.intensity));
        if (spec.end_in_payload) {
            const std::size_t info_at = message.size() - 6 - info_block_size;
            std::memcpy(message.data() + info_at + end_mark_offset, "end\r\n", 5);
        }
        if (!send(message)) return;
        if (k < spec.frames && !pause_until(begin + k * interval)) return;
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
    return !stopping_;
}

}  // namespace emulator
