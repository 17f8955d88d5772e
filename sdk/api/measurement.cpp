/*
 * Drives the sensor's measurement through the mode register and start and stop strobes. Each start
 * first announces its kind of start, then strobes or waits, and then writes the done mode. A stop
 * strobes, writes the done mode, and ends a rolling batch: it stops the data connection and
 * restores the saved batch-rows value. announce leaves the mode register alone when it holds the
 * kept mode. measuring_flag records a software start, so that stop_if_started stops at most once
 * after it.
 */
#include "sdk/api/measurement.h"

#include <chrono>
#include <thread>

#include "corvane/trq5_result_codes.h"
#include "sdk/api/data_connection.h"
#include "sdk/net/kit_pauses.h"
#include "sdk/net/mirow_tr_clients.h"
#include "sdk/net/sensor_registers.h"

namespace {
// Values of the mode register.
constexpr std::uint32_t mode_done = 12;
constexpr std::uint32_t mode_io_start = 13;
constexpr std::uint32_t mode_software_start = 14;
// Written by the rolling-batch and callback starts; a start must not overwrite it.
constexpr std::uint32_t mode_kept = 15;

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int write_reg(laserclient_cmd& cmd, std::uint32_t reg, std::uint32_t value) {
    // Any status other than TRQ5_OK becomes the transfer error, and success becomes 0.
    return cmd.ops.write_register(reg, value) == TRQ5_OK ? 0 : TRQ5_ERR_TRANSFER;
}
}  // namespace

measurement::measurement(mirow_tr_clients& device) : device(device) {}

bool measurement::batch_mode_on() const {
    return device.cmd.settings.get_vals(sensor_registers::batch_mode) != 0;
}

int measurement::announce(std::uint32_t mode) {
    std::uint32_t current = 0;
    if (device.cmd.ops.read_register(sensor_registers::io_mode, current) != TRQ5_OK)
        return TRQ5_ERR_TRANSFER;
    return current == mode_kept ? 0 : write_reg(device.cmd, sensor_registers::io_mode, mode);
}

int measurement::start() {
    if (!batch_mode_on()) return TRQ5_ERR_BATCH_MODE_OFF;
    // A nonzero code from announce, a read or a write failure, ends the start before any strobe.
    if (const int code = announce(mode_software_start)) return code;
    if (device.cmd.ops.start_or_stop_measure(true) != 0) return TRQ5_ERR_TRANSFER;
    // The flag is set before the done-mode write, so a failure of that write still leaves
    // stop_if_started something to stop.
    device.cmd.measuring_flag = true;
    return write_reg(device.cmd, sensor_registers::io_mode, mode_done);
}

int measurement::stop() {
    if (device.cmd.ops.start_or_stop_measure(false) != 0) return TRQ5_ERR_TRANSFER;
    if (const int code = write_reg(device.cmd, sensor_registers::io_mode, mode_done)) return code;
    return end_rolling_batch();
}

int measurement::end_rolling_batch() {
    laserclient_height& data = device.data;
    if (!data.rolling()) return 0;
    stop_data_connection(data);
    // The flag stays set when the old value cannot be restored, so a later stop tries again.
    const auto saved = static_cast<std::uint32_t>(data.saved_register_value.load());
    // A failed restore returns the write's own code rather than the transfer error.
    if (const int code = device.cmd.ops.write_register(sensor_registers::batch_rows, saved))
        return code;
    data.set_rolling(false);
    return 0;
}

int measurement::start_io(int timeout_ms) {
    if (!batch_mode_on()) return TRQ5_ERR_BATCH_MODE_OFF;
    if (const int code = announce(mode_io_start)) return code;
    // The wait's result is held so that the done-mode write runs on every outcome of the wait.
    const int waited = device.cmd.ops.wait_io_measure(timeout_ms);
    if (const int code = write_reg(device.cmd, sensor_registers::io_mode, mode_done)) return code;
    return waited;
}

void measurement::stop_if_started() {
    // exchange clears the flag and yields its old value, so a second call without a new start does
    // nothing.
    if (!device.cmd.measuring_flag.exchange(false)) return;
    sleep_ms(kit_pauses.measurement_stop);
    stop();
}
