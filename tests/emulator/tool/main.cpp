// Runs an emulated sensor on loopback until interrupted, printing one line per connection.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "emulator/sensor_emulator.h"

namespace {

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

    // With --batch an IO trigger arrives every interval; in batch mode it leaves a finished
    // batch of the size the client set, with intensities when the client asked for them.
    const timespec slice{chosen.batch_interval_ms / 1000,
                         (chosen.batch_interval_ms % 1000) * 1000000L};
    for (;;) {
        const int signal = chosen.batch_mode ? sigtimedwait(&interrupts, nullptr, &slice)
                                             : sigwaitinfo(&interrupts, nullptr);
        if (signal == SIGINT || signal == SIGTERM) break;
        if (chosen.batch_mode && sensor.state().get_register(287) == 1) {
            emulator::batch_plan plan;
            plan.profiles = static_cast<std::uint16_t>(sensor.state().get_register(293));
            plan.has_intensity = sensor.state().get_register(318) == 1;  // batch content
            const std::uint32_t number = sensor.state().add_batch(plan);
            std::printf("batch %u: %u profiles\n", static_cast<unsigned>(number),
                        static_cast<unsigned>(plan.profiles));
            std::fflush(stdout);
        }
    }
    sensor.stop();
    return 0;
}
