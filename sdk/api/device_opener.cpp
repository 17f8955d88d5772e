/*
 * Opens a device by registering a connection under its id and then running prepare. Prepare clears
 * the kit-ready register, checks firmware and description, loads registers and calibration, and
 * marks the sensor ready again. Any failure closes the device. Closing disconnects the data
 * connection, then the command connection, then drops the id. The order of steps matters:
 * calibration loads the table just read, and the stored batch mode is reapplied only after the
 * sensor is marked ready.
 */
#include "sdk/api/device_opener.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "corvane/trq5_result_codes.h"
#include "sdk/api/device_lookup.h"
#include "sdk/api/setting_value.h"
#include "sdk/net/laserclient_cmd.h"
#include "sdk/net/sensor_registers.h"

namespace {
// Written just before the ready flag, as the sensor expects of a kit that serves it.
constexpr std::uint32_t served_kit_mode = 3;

constexpr std::uint32_t oldest_firmware = 1024;
constexpr std::uint32_t newest_firmware = 3840;
// Firmware below this drives the laser up to the higher voltage.
constexpr std::uint32_t first_low_voltage_firmware = 1280;
constexpr double high_voltage_range_top = 4.9;
constexpr std::uint32_t oldest_second_version = 1290;
// Above this the register holds no version: not a sensor the kit serves.
constexpr std::uint32_t highest_second_version = 65280;

constexpr std::size_t calibration_rows = 2048;
constexpr std::size_t calibration_coefficients = 10;
constexpr char description_magic[4] = {'T', 'R', '-', 'H'};

std::string dotted(const std::uint8_t (&address)[4]) {
    return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." +
           std::to_string(address[2]) + "." + std::to_string(address[3]);
}
}  // namespace

int device_opener::open(int id, const TRQ5_ETHERNET_CONFIG& config) {
    client_manager& registry = get_client_manager();
    // An id already in use is refused before any connection is made.
    if (registry.get(id)) return TRQ5_ERR_ALREADY_OPEN;
    const std::string address = dotted(config.address);
    std::printf("recv ip: %s:%d \n", address.c_str(), config.port);
    if (!registry.open(id, address.c_str(), config.port)) return TRQ5_ERR_CONNECT;
    const client_manager::device device = registry.get(id);
    // The device is fetched from the registry after opening, to hold a reference to it for the
    // preparation.
    if (!device) return TRQ5_ERR_NO_DEVICE;
    const int code = device_opener(device->cmd).prepare();
    // Failure of any prepare step closes the device, so the id is free for another open.
    if (code != 0) close(id);
    return code;
}

int device_opener::close(int id) {
    return with_device(id, [id](mirow_tr_clients& device) {
        device.data.disconnect();
        device.cmd.close();
        get_client_manager().close(id);
        return 0;
    });
}

device_opener::device_opener(laserclient_cmd& cmd) : cmd(cmd) {}

int device_opener::prepare() {
    // The ready flag is cleared first; mark_ready sets it to 1 again as the last register step.
    if (const int code = cmd.ops.write_register(sensor_registers::kit_ready, 0)) return code;
    if (const int code = check_firmware()) return code;
    if (const int code = read_description()) return code;
    if (const int code = cmd.read_user_regs()) return code;
    std::vector<std::vector<double>> table;
    if (const int code = cmd.read_calib_table(table)) return code;
    if (const int code = load_calibration(std::move(table))) return code;
    if (const int code = mark_ready()) return code;
    reapply_batch_mode();
    return 0;
}

int device_opener::check_firmware() {
    std::uint32_t firmware = 0;
    if (const int code = cmd.ops.read_register(sensor_registers::fpga_version, firmware))
        return code;
    // The accepted range is 1024 to 3840 inclusive. For example, 1100 passes and also takes the
    // 4.9 range top, since it is below 1280.
    if (firmware < oldest_firmware || firmware > newest_firmware) return TRQ5_ERR_FIRMWARE;
    if (firmware < first_low_voltage_firmware) cmd.scale_max = high_voltage_range_top;

    std::uint32_t second_version = 0;
    if (const int code = cmd.ops.read_register(sensor_registers::firmware_version, second_version))
        return code;
    // A value above 65280 fails as a connection error rather than old firmware; one below 1290
    // fails as firmware too old.
    if (second_version > highest_second_version) return TRQ5_ERR_CONNECT;
    if (second_version < oldest_second_version) return TRQ5_ERR_FIRMWARE;

    // Read for the register image only.
    std::uint32_t build = 0;
    return cmd.ops.read_register(sensor_registers::firmware_build, build);
}

int device_opener::read_description() {
    if (const int code = cmd.refresh_laser_model()) return code;
    // The model's first four bytes must match the expected magic, else the open fails as a
    // connection error.
    if (std::memcmp(cmd.model.magic, description_magic, sizeof description_magic) != 0)
        return TRQ5_ERR_CONNECT;
    cmd.settings.set_laser_model(cmd.model);
    return 0;
}

int device_opener::load_calibration(std::vector<std::vector<double>> table) {
    // The size test comes first, so front() is reached only on a table of 2048 rows; only the
    // first row's width is checked.
    if (table.size() != calibration_rows || table.front().size() != calibration_coefficients)
        return TRQ5_ERR_BAD_DATA;
    return cmd.processor.load_calibration_table(std::move(table)) ? 0 : TRQ5_ERR_BAD_DATA;
}

int device_opener::mark_ready() {
    // Mode 3, then option 0, then ready 1; a failing write stops before ready is set.
    if (const int code = cmd.ops.write_register(sensor_registers::kit_mode, served_kit_mode))
        return code;
    if (const int code = cmd.ops.write_register(sensor_registers::kit_option, 0)) return code;
    return cmd.ops.write_register(sensor_registers::kit_ready, 1);
}

void device_opener::reapply_batch_mode() {
    // Batch mode is switched on again, with value bytes 1, 0, 0, 0, only when the stored
    // batch-mode setting is 1.
    if (cmd.settings.get_vals(sensor_registers::batch_mode) != 1) return;
    std::uint8_t on[4] = {1, 0, 0, 0};
    // The device is ready whether or not the sensor takes the item again.
    cmd.ops.set_batch_on(setting_value{on, sizeof on});
}
