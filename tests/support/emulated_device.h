// A command connection to a sensor emulator on loopback, left the way the kit's open leaves it
// for batch work: batch mode on in the register image, the processor fed the sensor's model.
#pragma once

#include <string>

#include "emulator/sensor_emulator.h"
#include "sdk/net/laserclient_cmd.h"
#include "support/answer_timeout.h"
#include "support/flat_target.h"

struct emulated_device {
    static constexpr int batch_mode_register = 287;
    static constexpr int x_pitch_register = 285;
    static constexpr int batch_timeout_register = 309;
    static constexpr int frame_counter_register = 294;
    static constexpr int centre_point = flat_target::centre_point;

    emulator::sensor_emulator sensor;
    laserclient_cmd cmd;

    explicit emulated_device(const char* address) : sensor(address) {}

    // Starts the sensor and connects; `timeout_ms` bounds every wait of the connection.
    bool open(int timeout_ms = answer_timeout_ms) {
        if (!sensor.start()) return false;
        cmd.set_timeout(timeout_ms);
        if (!cmd.connect(1, sensor.address().c_str(), sensor.command_port())) return false;
        const emulator::laser_model model = sensor.state().get_laser_model();
        cmd.model.x_a = model.x_a;
        cmd.model.x_b = model.x_b;
        cmd.model.x_c = model.x_c;
        cmd.model.gap_slope = model.gap_slope;
        cmd.model.z_max = model.z_max;
        cmd.model.z_min = model.z_min;
        cmd.model.z_ref = model.z_ref;
        cmd.settings.set_regvals(batch_mode_register, 1);
        cmd.settings.set_regvals(x_pitch_register, sensor.state().get_register(x_pitch_register));
        sensor.state().set_register(batch_mode_register, 1);
        // The table is used for camera images only; loading it builds the X grid.
        cmd.processor.load_calibration_table(flat_target::calibration_rows());
        return true;
    }

    // Height of one point of one profile of a heights list, in 0.01 µm.
    static std::int32_t height_at(const std::vector<unsigned char>& heights, std::size_t profile,
                                  std::size_t point) {
        const std::size_t at = 4 * (profile * flat_target::points + point);
        std::uint32_t value = 0;
        for (int b = 3; b >= 0; --b) value = value << 8 | heights.at(at + b);
        return static_cast<std::int32_t>(value);
    }
};
