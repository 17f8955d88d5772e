// Runs an emulated sensor on loopback until interrupted, printing one line per connection and,
// with --batch, one per IO trigger.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "emulator/sensor_emulator.h"
#include "emulator/trigger_pacing.h"

namespace {

using steady_clock = std::chrono::steady_clock;

struct options {
    std::string address = "127.0.0.1";
    int port = 0;
    int data_port = 0;
    std::string scene = "flat";
    bool batch_mode = false;
    int batch_interval_ms = 2000;
};

void usage() {
    std::cerr << "usage: sensor-emulator [--address 127.x.y.z] [--port N] [--data-port N]\n"
                 "                       [--scene flat|step|slope|sine] [--batch [interval-ms]]\n";
}

bool parse(int argc, char** argv, options* out) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--address" && has_value)
            out->address = argv[++i];
        else if (arg == "--port" && has_value)
            out->port = std::atoi(argv[++i]);
        else if (arg == "--data-port" && has_value)
            out->data_port = std::atoi(argv[++i]);
        else if (arg == "--scene" && has_value)
            out->scene = argv[++i];
        else if (arg == "--batch") {
            out->batch_mode = true;
            if (has_value && argv[i + 1][0] != '-') out->batch_interval_ms = std::atoi(argv[++i]);
        } else
            return false;
    }
    return out->port >= 0 && out->port < 65536 && out->data_port >= 0 && out->data_port < 65536 &&
           out->batch_interval_ms > 0;
}

bool is_interrupt(int signal) { return signal == SIGINT || signal == SIGTERM; }

// Waits for SIGINT or SIGTERM until the deadline; true when one came.
bool interrupted_before(const sigset_t& interrupts, steady_clock::time_point deadline) {
    for (;;) {
        const auto left = deadline - steady_clock::now();
        if (left <= steady_clock::duration::zero()) return false;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        const timespec wait{static_cast<time_t>(ns / 1000000000),
                            static_cast<long>(ns % 1000000000)};
        if (is_interrupt(sigtimedwait(&interrupts, nullptr, &wait))) return true;
    }
}

// The IO trigger of --batch, until SIGINT or SIGTERM. It comes once the batches have lain
// unread for an interval: a client that reads a batch to its end gets the next one an interval
// later, however long its read took, and with no client reading a batch comes every interval
// and replaces the last.
void trigger_until_interrupted(emulator::sensor_state& state, const sigset_t& interrupts,
                               std::chrono::milliseconds interval) {
    auto next_trigger = steady_clock::now() + interval;
    while (!interrupted_before(interrupts, next_trigger)) {
        if (const auto held = emulator::trigger_held_until(state.batches_quiet_since(), interval,
                                                           steady_clock::now())) {
            next_trigger = *held;
            continue;
        }
        if (const auto made = state.trigger())
            std::printf("batch %u: %u profiles\n", static_cast<unsigned>(made->number),
                        static_cast<unsigned>(made->profiles));
        else
            std::printf("trigger: profile mode, no batch\n");
        std::fflush(stdout);
        next_trigger = steady_clock::now() + interval;
    }
}

}  // namespace

int main(int argc, char** argv) {
    options chosen;
    emulator::scene what;
    if (!parse(argc, argv, &chosen) || !emulator::scene::from_name(chosen.scene, &what)) {
        usage();
        return 2;
    }
    if (!emulator::is_loopback_ipv4(chosen.address)) {
        std::cerr << "sensor-emulator: " << chosen.address << " is not in 127.0.0.0/8\n";
        return 2;
    }

    sigset_t interrupts;
    sigemptyset(&interrupts);
    sigaddset(&interrupts, SIGINT);
    sigaddset(&interrupts, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &interrupts, nullptr);  // threads started below inherit it

    emulator::sensor_emulator sensor(chosen.address, chosen.port, chosen.data_port);
    sensor.set_observer([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    sensor.state().set_scene(what);
    // The sensor starts in profile mode, --batch or not: a client switches batch mode on.
    if (chosen.batch_mode) sensor.state().set_batch_capacity(1);  // each trigger's batch is read
    if (!sensor.start()) {
        std::cerr << "sensor-emulator: " << sensor.error() << "\n";
        return 1;
    }
    std::printf("sensor on %s: commands %d, data %d\n", sensor.address().c_str(),
                sensor.command_port(), sensor.data_port());
    std::fflush(stdout);

    if (chosen.batch_mode)
        trigger_until_interrupted(sensor.state(), interrupts,
                                  std::chrono::milliseconds(chosen.batch_interval_ms));
    else
        while (!is_interrupt(sigwaitinfo(&interrupts, nullptr))) {
        }
    sensor.stop();
    return 0;
}
