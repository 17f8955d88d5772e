/*
 * Runs each sensor command either as one register transfer or as a call on the laserclient_cmd it
 * holds by reference. The private write and read turn any nonzero transfer result into
 * TRQ5_ERR_TRANSFER. Methods that call cmd.ops directly, or forward cmd's own setting calls, pass
 * the transfer's own code. Identity texts are copied from the description held in cmd as 16 bytes
 * and a terminator.
 */
#include "sdk/api/sensor_commands.h"

#include <algorithm>
#include <cstring>

#include "corvane/trq5_result_codes.h"
#include "sdk/net/laserclient_cmd.h"
#include "sdk/net/sensor_registers.h"

namespace {
// Batch memory area whose reset empties it.
constexpr int clear_memory_area = 2;
constexpr std::uint8_t highest_laser_level = 99;
constexpr std::size_t text_length = 16;

// Every nonzero transfer code becomes the same TRQ5_ERR_TRANSFER.
int as_transfer_result(int code) { return code == TRQ5_OK ? 0 : TRQ5_ERR_TRANSFER; }

// 16 bytes of text and a terminating 0.
void copy_text(char* out, const char* text) {
    // Copies exactly 16 bytes whatever the source holds, so `out` needs 17 bytes and longer texts
    // are cut at 16.
    std::memcpy(out, text, text_length);
    out[text_length] = 0;
}
}  // namespace

sensor_commands::sensor_commands(laserclient_cmd& cmd) : cmd(cmd) {}

int sensor_commands::write(std::uint32_t reg, std::uint32_t value) {
    return as_transfer_result(cmd.ops.write_register(reg, value));
}

int sensor_commands::read(std::uint32_t reg, std::uint32_t& value) {
    return as_transfer_result(cmd.ops.read_register(reg, value));
}

int sensor_commands::reboot() { return write(sensor_registers::reboot, 1); }

int sensor_commands::control_laser(std::uint8_t level) {
    // Scales to the 16-bit power register: 50 gives 65535*50/100 = 32767, and 200 is capped to 99,
    // giving 64879.
    const std::uint32_t percent = std::min(level, highest_laser_level);
    return write(sensor_registers::laser_power, 65535u * percent / 100u);
}

int sensor_commands::trigger_and_pulse_count(int& trigger_count, int& pulse_count) {
    std::uint32_t value = 0;
    if (const int code = cmd.ops.read_register(sensor_registers::trigger_count, value)) return code;
    trigger_count = static_cast<int>(value);
    if (const int code = cmd.ops.read_register(sensor_registers::encoder_count, value)) return code;
    pulse_count = static_cast<int>(value);
    return 0;
}

int sensor_commands::head_temperature(std::int16_t& t1, std::int16_t& t2, std::int16_t& t3) {
    // Pending input is discarded before the three reads.
    cmd.flush_recv();
    std::uint32_t value = 0;
    if (const int code = read(sensor_registers::temperature_1, value)) return code;
    // Through 64 bits: a reading beyond the 16-bit range wraps instead of being undefined.
    t1 = static_cast<std::int16_t>(
        static_cast<std::int64_t>(static_cast<float>(value) / 128.0f * 100.0f));
    if (const int code = read(sensor_registers::temperature_2, value)) return code;
    // Converts at 503.975/65536 kelvin per count, then to hundredths above 273.15: a raw 38000
    // gives about 292.22 K and t2 = 1907.
    const double kelvin = static_cast<double>(static_cast<float>(value)) * 503.975 / 65536;
    t2 = static_cast<std::int16_t>(static_cast<std::int64_t>((kelvin - 273.15) * 100));
    if (const int code = read(sensor_registers::temperature_3, value)) return code;
    // t3 is the raw value truncated to 16 bits.
    t3 = static_cast<std::int16_t>(static_cast<std::int64_t>(static_cast<float>(value)));
    return 0;
}

void sensor_commands::head_model(char* model) const { copy_text(model, cmd.model.head_model); }

int sensor_commands::serial_number(char* controller, char* head) {
    // The head text is written before the read, so it is filled even when the serial read fails; a
    // null controller skips only its copy.
    copy_text(head, cmd.model.model_name);
    serial_info record{};
    if (const int code = cmd.read_serial_info(&record)) return code;
    if (controller) copy_text(controller, record.serial);
    return 0;
}

int sensor_commands::software_trigger() { return write(sensor_registers::trigger, 1); }

// Resetting area 2 empties the batch memory; the transfer's own code is returned.
int sensor_commands::clear_memory() { return cmd.ops.write_batch_control(clear_memory_area); }

int sensor_commands::set_x_pitch(int pitch) {
    return write(sensor_registers::x_pitch, static_cast<std::uint32_t>(pitch));
}

int sensor_commands::get_x_pitch(std::uint32_t& pitch) {
    std::uint32_t value = 0;
    if (const int code = read(sensor_registers::x_pitch, value)) return code;
    pitch = value;
    return 0;
}

int sensor_commands::change_active_program(std::uint8_t program) {
    return as_transfer_result(cmd.change_active_program(program));
}

int sensor_commands::get_active_program(std::uint8_t& program) {
    return as_transfer_result(cmd.get_active_program(&program));
}

int sensor_commands::return_to_factory_setting() { return cmd.return_to_factory_setting(); }

int sensor_commands::reflect_setting() { return cmd.reflect_setting(); }

int sensor_commands::rewrite_temporary_setting() { return cmd.rewrite_temporary_setting(); }
