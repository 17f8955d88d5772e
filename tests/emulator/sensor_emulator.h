// A sensor on loopback for tests and for trying the application without hardware: the
// sensor's side of the command connection and of the high-speed data connection over TCP.
//
//   emulator::sensor_emulator sensor("127.0.1.1");
//   ASSERT_TRUE(sensor.start());             // free ports: command_port(), data_port()
//   sensor.state().set_register(287, 1);      // registers, records, scene, batches
//   sensor.inject({emulator::fault_kind::no_reply, 161, 294});
//   ... drive the kit against sensor.address() : sensor.command_port() ...
//   EXPECT_EQ(sensor.traffic().front().reg, 272u);
//
// The sensor's state outlives its connections: the kit may reconnect at any time.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "emulator/data_streamer.h"
#include "emulator/fault_plan.h"
#include "emulator/sensor_state.h"
#include "emulator/socket_io.h"
#include "emulator/traffic_log.h"

namespace emulator {

class sensor_emulator {
  public:
    using observer = std::function<void(const std::string&)>;

    // Port 0 picks a free port.
    explicit sensor_emulator(std::string address = "127.0.0.1", int command_port = 0,
                             int data_port = 0);
    ~sensor_emulator();
    sensor_emulator(const sensor_emulator&) = delete;
    sensor_emulator& operator=(const sensor_emulator&) = delete;

    // Listens on both ports; false (reason in error()) for an address outside 127.0.0.0/8 or
    // a port that cannot be bound.
    bool start();
    // Closes listeners and connections and joins every thread; bounded, also mid-reply.
    void stop();
    const std::string& error() const { return error_; }
    const std::string& address() const { return address_; }
    int command_port() const { return command_listener_.port(); }
    int data_port() const { return streamer_.port(); }

    sensor_state& state() { return state_; }

    void inject(const fault& planned) { faults_.add(planned); }
    void clear_faults() { faults_.clear(); }
    // Closes the open command connections, as a sensor that drops the link.
    void close_command_connections();

    std::vector<traffic_entry> traffic() const { return traffic_.entries(); }
    void clear_traffic() { traffic_.clear(); }
    bool wait_traffic(std::size_t count, int timeout_ms) const {
        return traffic_.wait_for(count, timeout_ms);
    }

    // Command connections accepted so far, closed ones included.
    int command_connections() const { return command_connections_; }
    bool wait_command_connections(int count, int timeout_ms);
    // Command connections still open: the sensor has not yet seen them end.
    int open_command_connections();
    // Waits until exactly `count` are open, e.g. 0 once the kit has closed its device.
    bool wait_open_command_connections(int count, int timeout_ms);

    data_streamer& data() { return streamer_; }
    // Called with one line per accepted connection, from the emulator's threads.
    void set_observer(observer watch);

  private:
    struct connection {
        int fd = -1;
        int number = 0;
        std::thread thread;
        std::atomic<bool> finished{false};
    };

    void accept_loop();
    void serve(connection& link);
    bool answer(connection& link, exchange& answer, const std::vector<fault>& faults);
    bool send_reply(connection& link, bytes reply, const std::vector<fault>& faults);
    bool pause(int ms);
    void reap_finished();
    int open_links_locked() const;

    std::string address_;
    int requested_command_port_;
    int requested_data_port_;
    std::string error_;
    sensor_state state_;
    fault_plan faults_;
    traffic_log traffic_;
    data_streamer streamer_{state_};
    listen_socket command_listener_;
    std::thread accept_thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> command_connections_{0};
    std::mutex links_mutex_;
    std::condition_variable links_changed_;
    std::list<connection> links_;
    observer observer_;
};

}  // namespace emulator
