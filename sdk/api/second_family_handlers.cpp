// Batches pushed to the caller: the high-speed connection with its callback, the one-time
// batch handlers, and the starts that go with them.
#include <cstdio>
#include <string>
#include <utility>

#include "corvane/trq5_api.h"
#include "sdk/api/data_connection.h"
#include "sdk/api/device_lookup.h"
#include "sdk/net/sensor_registers.h"

namespace {

// Tells the sensor that the caller's start must not be overwritten by the kit's own starts.
constexpr std::uint32_t mode_kept = 15;
constexpr std::uint8_t program_items = 16;
constexpr std::uint8_t trigger_category = 0;
constexpr std::uint8_t batch_on_item = 3;

// Reopens the device's data connection on the sensor's data port; only a connection that
// opened gets the handler, so a failed registration leaves the earlier ones in place.
template <typename Store>
int register_handler(int id, Store&& store) {
    return with_device(id, [&](mirow_tr_clients& device) {
        if (const int code = restart_data_connection(device, device.cmd.ip, sensor_data_port, 0))
            return code;
        store(device.data);
        return static_cast<int>(TRQ5_OK);
    });
}

}  // namespace

int TRQ5_2_HighSpeedDataEthernetCommunicationInitalize(int id, const uint8_t* address, int port,
                                                       TRQ5_2_HIGHSPEED_CALLBACK callback, void*,
                                                       int caller_value) {
    return with_device(id, [&](mirow_tr_clients& device) {
        char ip[16];
        std::snprintf(ip, sizeof ip, "%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
        std::printf("recv ip: %s:%d \n", ip, port);
        // A connection that cannot be opened shows only on standard output.
        if (restart_data_connection(device, ip, port, caller_value) == TRQ5_OK)
            device.data.set_data_callback(callback);
        return static_cast<int>(TRQ5_OK);
    });
}

int TRQ5_2_SetBatchOneTimeDataHandler(int id, TRQ5_2_BATCH_HANDLER handler) {
    return register_handler(
        id, [handler](laserclient_height& data) { data.set_batch_handler(handler); });
}

int TRQ5_2_SetBatchOneTimeDataHandler_V2(int id, TRQ5_2_BATCH_HANDLER_FUNCTION handler) {
    return register_handler(
        id, [&handler](laserclient_height& data) { data.set_batch_function(std::move(handler)); });
}

int TRQ5_2_StartMeasureWithCallback(int id, int no_start) {
    const std::uint32_t on = 1;
    const TRQ5_TARGET_SETTING batch_on{
        program_items, trigger_category, batch_on_item, 0, 0, 0, 0, 0};
    int unused = 0;
    const int code = TRQ5_SetSetting(id, 1, batch_on, &on, sizeof on, &unused);
    std::printf("TRQ5_SetSetting code = %d \n", code);
    if (code != TRQ5_OK) return code;
    // Batch mode stays on when a later step fails.
    return with_device(id, static_cast<int>(TRQ5_OK), [no_start](mirow_tr_clients& device) {
        if (device.cmd.ops.write_register(sensor_registers::io_mode, mode_kept) != TRQ5_OK)
            return static_cast<int>(TRQ5_ERR_TRANSFER);
        if (no_start != 0) return static_cast<int>(TRQ5_OK);
        return device.cmd.ops.write_register(sensor_registers::measure_start, 1);
    });
}

int TRQ5_2_TriggerOneBatch(int id) {
    return with_device(id, [](mirow_tr_clients& device) {
        if (const int code = device.cmd.ops.start_or_stop_measure(true)) return code;
        device.cmd.measuring_flag = true;
        return static_cast<int>(TRQ5_OK);
    });
}
