// The sensor's high-speed data connection: it accepts the kit's connection and streams
// batches of profile frames on it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "emulator/sensor_state.h"
#include "emulator/socket_io.h"

namespace emulator {

struct stream_plan {
    int frames = 10;
    int announced = -1;  // frames named in the "info" message; negative: `frames`
    double rate_hz = 1000.0;
    bool intensity = false;
    std::string token = "algdat3";
    bool end_in_payload = false;  // every frame's info block carries "end\r\n"
    std::uint32_t info_value = 100000;
};

class data_streamer {
  public:
    using observer = std::function<void(const std::string&)>;

    explicit data_streamer(sensor_state& state) : state_(state) {}
    ~data_streamer() { stop(); }

    bool start(const std::string& address, int port, std::string* error);
    void stop();
    int port() const { return listener_.port(); }
    void set_observer(observer watch);

    int connections() const { return connections_; }
    bool wait_connections(int count, int timeout_ms);
    // What a measurement start (register 141 := 1) streams; a stop (142 := 1) ends it early.
    void set_measure_stream(const stream_plan& plan);
    void measurement(exchange::measurement change);
    // Streams one batch on the current data connection; false when there is none.
    bool start_stream(const stream_plan& plan);
    // True once no stream is pending or running.
    bool wait_idle(int timeout_ms);

  private:
    void run();
    void accept_new();
    void send_stream(const stream_plan& plan);
    bool send(const bytes& message);
    bool pause_until(std::chrono::steady_clock::time_point when);

    sensor_state& state_;
    listen_socket listener_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> cancel_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int client_ = -1;
    std::optional<stream_plan> pending_;
    bool streaming_ = false;
    stream_plan measure_plan_;
    observer observer_;
};

}  // namespace emulator
