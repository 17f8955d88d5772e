// Second family: the rolling batch over the high-speed data connection, and pointers into the
// data connection's stores.
#include "corvane/trq5_api.h"
#include "sdk/api/data_connection.h"
#include "sdk/api/device_lookup.h"
#include "sdk/net/sensor_registers.h"

namespace {
// Keeps later measurement starts from rewriting the mode register.
constexpr std::uint32_t mode_kept = 15;

int start_rolling_batch(mirow_tr_clients& device) {
    laserclient_cmd& cmd = device.cmd;
    laserclient_height& data = device.data;
    if (cmd.settings.get_vals(sensor_registers::batch_mode) == 0) return TRQ5_ERR_BATCH_MODE_OFF;
    stop_data_connection(data);
    // Set before the connection opens: its processing thread must see it from the first message.
    data.set_rolling(true);
    if (restart_data_connection(device, cmd.ip, sensor_data_port, 0) != TRQ5_OK) {
        // With the flag left set, a later stop would write a stale value into the register.
        data.set_rolling(false);
        return TRQ5_ERR_CONNECT;
    }
    std::uint32_t rows = 0;
    if (cmd.ops.read_register(sensor_registers::batch_rows, rows) != TRQ5_OK) {
        data.set_rolling(false);  // nothing saved that a stop could write back
        return TRQ5_ERR_MALFORMED;
    }
    data.saved_register_value = static_cast<int>(rows);
    if (cmd.ops.write_register(sensor_registers::batch_rows, 0) != TRQ5_OK)
        return TRQ5_ERR_MALFORMED;
    if (cmd.ops.write_register(sensor_registers::io_mode, mode_kept) != TRQ5_OK)
        return TRQ5_ERR_MALFORMED;
    return TRQ5_OK;
}

template <typename Pointer, typename Get>
Pointer* store_pointer(const int* id, Get&& get) {
    if (!id) return nullptr;
    return with_data_device(*id, static_cast<Pointer*>(nullptr),
                            [&](mirow_tr_clients& device) { return get(device.data); });
}
}  // namespace

int TRQ5_2_SatrtIOBatchRollData(int id) { return with_device(id, start_rolling_batch); }

int TRQ5_2_SatrtBatchRollData(int id) {
    if (const int code = TRQ5_2_SatrtIOBatchRollData(id)) return code;
    return with_device(id, [](mirow_tr_clients& device) {
        return device.cmd.ops.write_register(sensor_registers::measure_start, 1);
    });
}

int TRQ5_2_SetBatchRollProfilePoint(int id, void*, int count) {
    return with_device(id, [count](mirow_tr_clients& device) {
        device.data.set_batch_roll_profile_point(count);
        return 0;
    });
}

int TRQ5_2_GetBatchRollData(int id, void*, int32_t* profiles, uint8_t* intensities,
                            int32_t* encoders, uint64_t* values, void*, int count) {
    return with_device(id, [&](mirow_tr_clients& device) {
        // The connection reads a negative count as "all", more than the caller's arrays hold.
        if (count <= 0) return 0;
        return device.data.get_batch_roll_data(profiles, intensities, encoders, values, count);
    });
}

int32_t* TRQ5_2_GetBatchProfilePoint(const int* id, int) {
    return store_pointer<int32_t>(
        id, [](laserclient_height& data) { return data.get_batch_profile_point(nullptr); });
}

uint8_t* TRQ5_2_GetBatchIntensityPoint(const int* id, int) {
    return store_pointer<uint8_t>(
        id, [](laserclient_height& data) { return data.get_batch_intensity_point(nullptr); });
}

int32_t* TRQ5_2_GetBatchEncoderPoint(const int* id, int) {
    return store_pointer<int32_t>(
        id, [](laserclient_height& data) { return data.get_batch_encoder_point(nullptr); });
}

uint64_t* TRQ5_2_GetBatchTimestamps(const int* id, int) {
    return store_pointer<uint64_t>(
        id, [](laserclient_height& data) { return data.get_batch_timestamps(nullptr); });
}
