// Private entries around single register transactions and the register image.
#include <chrono>
#include <mutex>
#include <thread>

#include "sdk/api/device_lookup.h"
#include "sdk/api/frame_rate_choices.h"
#include "sdk/api/io_status_reply.h"
#include "sdk/api/realtime_mode_switch.h"
#include "sdk/api/trq5_private.h"
#include "sdk/net/kit_pauses.h"
#include "sdk/net/sensor_registers.h"

namespace {
constexpr int camera_columns = 2048;
constexpr int full_profile_points = 4096;
}  // namespace

int trq5_pri_get_reg(int id, std::int32_t reg, std::uint32_t* value) {
    return with_device(id, [&](mirow_tr_clients& device) {
        std::uint32_t word = 0;
        const int code = device.cmd.ops.read_register(static_cast<std::uint32_t>(reg), word);
        if (code == TRQ5_OK) *value = word;
        return code;
    });
}

int trq5_pri_set_reg(int id, std::int32_t reg, std::uint32_t value) {
    return with_device(id, [&](mirow_tr_clients& device) {
        return device.cmd.ops.write_register(static_cast<std::uint32_t>(reg), value);
    });
}

int trq5_pri_get_cached_reg(int id, std::int32_t reg, std::int32_t* value) {
    return with_device(id, [&](mirow_tr_clients& device) {
        *value = static_cast<std::int32_t>(
            device.cmd.settings.get_vals(static_cast<std::uint32_t>(reg)));
        return TRQ5_OK;
    });
}

int trq5_pri_get_io_status(int id, std::uint16_t* word, std::uint32_t* value) {
    return with_device(id, [&](mirow_tr_clients& device) {
        std::vector<unsigned char> reply;
        // A short or missing reply shows in its length.
        device.cmd.send_recv_raw(laserclient_cmd::cmd_read, sensor_registers::io_status, reply);
        return io_status_reply::decode(reply, word, value) ? TRQ5_OK : TRQ5_ERR_MALFORMED;
    });
}

int trq5_pri_set_online(int id, bool on) {
    return with_device(id, [&](mirow_tr_clients& device) {
        // A register transaction like any other: a reply read beside a data block in flight
        // would take the block's first bytes and leave its own answer to the next read.
        std::lock_guard<std::mutex> exchange(device.cmd.trans_mutex);
        device.cmd.send_cmd(laserclient_cmd::cmd_write, sensor_registers::kit_ready, on ? 1 : 0,
                            kit_pauses.kit_online, nullptr);
        return TRQ5_OK;
    });
}

int trq5_pri_set_realtime_mode(int id, std::int32_t mode) {
    return with_device(id, [&](mirow_tr_clients& device) {
        if (device.cmd.measuring_flag.exchange(false)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kit_pauses.measurement_stop));
            TRQ5_StopMeasure(id);
        }
        device.cmd.setting_hook(false);
        const int code = realtime_mode_switch(device.cmd).apply(mode);
        device.cmd.setting_hook(true);
        return code;
    });
}

int trq5_pri_get_firmware_versions(int id, std::int32_t flag, std::int32_t* a, std::int32_t* b) {
    return with_device(id, [&](mirow_tr_clients& device) {
        trq5_settings& image = device.cmd.settings;
        if (flag == 0) {
            *a = static_cast<std::int32_t>(image.get_vals(sensor_registers::fpga_version));
        } else {
            *a = static_cast<std::int32_t>(image.get_vals(sensor_registers::firmware_version));
            *b = static_cast<std::int32_t>(image.get_vals(sensor_registers::firmware_build));
        }
        return TRQ5_OK;
    });
}

point_counts trq5_pri_get_point_counts(int id) {
    const point_counts full{full_profile_points, camera_columns};
    return with_device(id, full, [&](mirow_tr_clients& device) {
        return point_counts{device.cmd.settings.extwidth(full_profile_points), camera_columns};
    });
}

int trq5_pri_get_real_max_hz(int id) {
    return with_device(
        id, 0, [](mirow_tr_clients& device) { return device.cmd.settings.get_real_max_hz(); });
}

int frequency_choices(int id, std::vector<int>* out) {
    frame_rate_choices::append_up_to(trq5_pri_get_real_max_hz(id), *out);
    return TRQ5_OK;
}

int trq5_pri_take_warning(int id) {
    return with_device(id, 0, [](mirow_tr_clients& device) {
        const int warning = device.cmd.warning;
        device.cmd.warning = 0;
        return warning;
    });
}

int trq5_pri_write_batch_control(int id, std::int32_t sub) {
    return with_device(
        id, [&](mirow_tr_clients& device) { return device.cmd.ops.write_batch_control(sub); });
}

int trq5_pri_set_batch_dist(int id, std::int32_t value, std::int32_t sub) {
    return with_device(
        id, [&](mirow_tr_clients& device) { return device.cmd.ops.set_batch_dist(value, sub); });
}

int trq5_pri_read_user_regs(int id) {
    return with_device(id, [](mirow_tr_clients& device) { return device.cmd.read_user_regs(); });
}
