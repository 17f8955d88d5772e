// Second family: batches received over the command connection into the device's batch record,
// and the getters that copy the delivered rows out of it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "corvane/trq5_api.h"
#include "sdk/algo/profile_processor.h"
#include "sdk/api/device_lookup.h"
#include "sdk/net/delivered_rows.h"
#include "sdk/net/sensor_registers.h"

namespace {
constexpr std::uint32_t status_complete = 0x10000;
constexpr double register_units_per_mm = 100000.0;

int profile_width(laserclient_cmd& cmd) {
    return std::max(cmd.settings.extwidth(profile_processor::points), 0);
}

// Copies the rows of `rows` that the store holds (`per_row` elements each) to `out`; rows the
// record does not hold are left out rather than read past its end.
template <typename Element>
void copy_rows(const std::vector<Element>& store, std::size_t per_row, row_range rows, void* out) {
    if (per_row == 0) return;
    const std::size_t held = store.size() / per_row;
    const auto first = static_cast<std::size_t>(rows.first);
    if (first >= held) return;
    const std::size_t count = std::min(static_cast<std::size_t>(rows.count), held - first);
    std::memcpy(out, store.data() + first * per_row, count * per_row * sizeof(Element));
}

// Runs copy(record, rows) for the delivered rows of the received batch; -1 before a profile came.
template <typename Copy>
int copy_delivered(int id, Copy&& copy) {
    return with_device(id, [&](mirow_tr_clients& device) {
        const batch_record& record = device.cmd.batch_result;
        if (record.count == 0) return -1;
        const row_range rows = delivered_rows(device.cmd.settings, static_cast<int>(record.count));
        copy(device.cmd, record, rows);
        return 0;
    });
}
}  // namespace

int TRQ5_2_ReceiveData(int id, void*) {
    return with_device(id, [](mirow_tr_clients& device) { return device.cmd.receive_batch(); });
}

int TRQ5_2_ReceiveDataAuto(int id, TRQ5_2_BATCH_INFO* info, void*, void*, int) {
    return with_device(id, [info](mirow_tr_clients& device) {
        laserclient_cmd& cmd = device.cmd;
        if (const int code = cmd.recv_batch_all_datas()) return code;
        if (!info) return static_cast<int>(TRQ5_ERR_INVALID_ARGUMENT);
        const batch_record& record = cmd.batch_result;
        // Bytes 12 to 15 and the handler-only enable field are left as the caller had them.
        info->points = profile_width(cmd);
        info->profiles = static_cast<int32_t>(record.count);
        info->batch_no = static_cast<int32_t>(record.batch_no);
        info->x_pitch_mm = cmd.settings.get_vals(sensor_registers::x_pitch) / register_units_per_mm;
        info->first_encoder = record.count > 0 && !record.encoders.empty()
                                  ? static_cast<int32_t>(record.encoders.front())
                                  : 0;
        info->one = 1;
        info->result = record.status == status_complete ? 0 : -1;
        return 0;
    });
}

int TRQ5_2_GetBatchTimes(int id, void*) {
    return with_device(id, [](mirow_tr_clients& device) {
        const batch_record& record = device.cmd.batch_result;
        return record.count == 0 ? -1 : static_cast<int>(record.batch_no);
    });
}

int TRQ5_2_GetProfileData(int id, void*, int32_t* heights) {
    return copy_delivered(
        id, [heights](laserclient_cmd& cmd, const batch_record& record, row_range rows) {
            // The record keeps each height as four little-endian bytes, as the host stores them.
            const std::size_t row_bytes =
                static_cast<std::size_t>(profile_width(cmd)) * sizeof(int32_t);
            copy_rows(record.heights, row_bytes, rows, heights);
        });
}

int TRQ5_2_GetIntensityData(int id, void*, uint8_t* intensities) {
    return copy_delivered(
        id, [intensities](laserclient_cmd& cmd, const batch_record& record, row_range rows) {
            copy_rows(record.intensities, static_cast<std::size_t>(profile_width(cmd)), rows,
                      intensities);
        });
}

int TRQ5_2_GetEncoder(int id, void*, int32_t* encoders) {
    return copy_delivered(id,
                          [encoders](laserclient_cmd&, const batch_record& record, row_range rows) {
                              copy_rows(record.encoders, 1, rows, encoders);
                          });
}

int TRQ5_2_GetTimestamps(int id, void*, uint64_t* timestamps) {
    return copy_delivered(
        id, [timestamps](laserclient_cmd&, const batch_record& record, row_range rows) {
            copy_rows(record.timestamps, 1, rows, timestamps);
        });
}
