// Private entries around block commands and data blocks: identity, calibration,
// stored programs, the mask-area block, profiles and camera images.
#include <algorithm>
#include <cstring>

#include "sdk/api/device_lookup.h"
#include "sdk/api/trq5_private.h"
#include "sdk/net/sensor_registers.h"

namespace {
// Every program transfer below addresses stored program 0.
constexpr int stored_program = 0;
constexpr std::uint32_t profile_points = 4096;
constexpr std::size_t optional_section_size = 2048;
}  // namespace

// The length argument is ignored and 4096 points are always requested.
int trq5_pri_get_outline(int id, std::int32_t* profile, std::int32_t /*length*/) {
    return with_device(id, [&](mirow_tr_clients& device) {
        // The optional section after the information block is received and dropped.
        unsigned char scratch[optional_section_size];
        return device.cmd.get_outline(profile, scratch, profile_points);
    });
}

int trq5_pri_get_img_and_center(int id, unsigned char* image, std::int32_t image_bytes,
                                std::int32_t* centre, std::int32_t centre_count,
                                std::int32_t* rows) {
    return with_device(id, [&](mirow_tr_clients& device) {
        return device.cmd.get_img_and_center(image, static_cast<std::uint32_t>(image_bytes), centre,
                                             static_cast<std::uint32_t>(centre_count), rows);
    });
}

int trq5_pri_get_multi_exposure_images(int id, std::vector<std::vector<unsigned char>>* images,
                                       std::vector<std::vector<int>>* centres,
                                       std::vector<std::vector<unsigned char>>* extra,
                                       std::int32_t* rows) {
    return with_device(id, [&](mirow_tr_clients& device) {
        // Checks only the cached register image, without asking the sensor. The unary plus makes
        // both returns of the lambda plain ints.
        if (device.cmd.get_cached_reg(sensor_registers::imaging_mode) != 1)
            return +TRQ5_ERR_OUT_OF_RANGE;
        return device.cmd.recv_to_end(*images, *centres, *extra, rows);
    });
}

int trq5_pri_read_model_info(int id, unsigned char* record) {
    return with_device(id, [&](mirow_tr_clients& device) {
        tr_laser_reg::laser_model model{};
        const int code = device.cmd.read_laser_model(&model);
        // `record` is written only on success and must hold sizeof(laser_model) bytes.
        if (code == TRQ5_OK) std::memcpy(record, &model, sizeof model);
        return code;
    });
}

int trq5_pri_write_model_info(int id, tr_laser_reg::laser_model record) {
    return with_device(
        id, [&](mirow_tr_clients& device) { return device.cmd.write_laser_model(record); });
}

int trq5_pri_read_serial_info(int id, unsigned char* record) {
    return with_device(id, [&](mirow_tr_clients& device) {
        serial_info info{};
        const int code = device.cmd.read_serial_info(&info);
        // `record` is written only on success and must hold sizeof(serial_info) bytes.
        if (code == TRQ5_OK) std::memcpy(record, &info, sizeof info);
        return code;
    });
}

int trq5_pri_write_serial_info(int id, serial_info record) {
    return with_device(
        id, [&](mirow_tr_clients& device) { return device.cmd.write_serial_info(record); });
}

int trq5_pri_write_calib_table(int id, const double* values, std::int32_t count) {
    // Copies `count` values into a vector and sends them through the vector entry, so `values`
    // must hold `count` doubles and `count` must not be negative.
    return trq5_pri_write_calib_vector(id, std::vector<double>(values, values + count));
}

int trq5_pri_write_calib_vector(int id, std::vector<double> values) {
    return with_device(id, [&](mirow_tr_clients& device) {
        // The vector taken by value is moved on to the command client.
        return device.cmd.write_calib_table(std::move(values));
    });
}

int trq5_pri_read_calib_blocks(int id, std::vector<double>* out) {
    return with_device(
        id, [&](mirow_tr_clients& device) { return device.cmd.read_calib_blocks(*out); });
}

// Reads all blocks into a local vector and then copies from it. A count of 0 or below copies
// nothing but still returns TRQ5_OK. With a count of 100 and 64 values read, 64 are copied and the
// rest of `out` is left untouched.
int trq5_pri_read_calib_array(int id, double* out, std::int32_t count) {
    std::vector<double> values;
    const int code = trq5_pri_read_calib_blocks(id, &values);
    if (code != TRQ5_OK) return code;
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    std::copy_n(values.begin(), std::min(wanted, values.size()), out);
    return TRQ5_OK;
}

int trq5_pri_read_calib_table(int id, std::vector<std::vector<double>>* out) {
    return with_device(id,
                       [&](mirow_tr_clients& device) { return device.cmd.read_calib_table(*out); });
}

int trq5_pri_read_program_regs(int id, std::vector<std::uint32_t>* out) {
    return with_device(id, [&](mirow_tr_clients& device) {
        return device.cmd.read_program_regs(*out, stored_program);
    });
}

int trq5_pri_load_program_settings(int id, trq5_settings* image) {
    return with_device(id, [&](mirow_tr_clients& device) {
        return device.cmd.load_program_settings(*image, stored_program);
    });
}

// `program` is dereferenced without a check, so it must not be null.
int trq5_pri_change_active_program(int id, const std::uint8_t* program) {
    return with_device(
        id, [&](mirow_tr_clients& device) { return device.cmd.change_active_program(*program); });
}

int trq5_pri_get_active_program(int id, std::uint8_t* program) {
    return with_device(
        id, [&](mirow_tr_clients& device) { return device.cmd.get_active_program(program); });
}

int trq5_pri_rewrite_temporary_setting(int id) {
    return with_device(
        id, [](mirow_tr_clients& device) { return device.cmd.rewrite_temporary_setting(); });
}

int trq5_pri_reflect_setting(int id) {
    return with_device(id, [](mirow_tr_clients& device) { return device.cmd.reflect_setting(); });
}

int trq5_pri_set_ignore_area(int id, std::int32_t sub, const unsigned char* block,
                             std::int32_t length) {
    return with_device(id, [&](mirow_tr_clients& device) {
        // The mask register write comes first; when it fails, its code is returned and the block
        // is never sent.
        if (const int code = device.cmd.ops.write_register(sensor_registers::mask_enable, 1))
            return code;
        return device.cmd.write_user_block(static_cast<std::uint32_t>(sub), block, length);
    });
}

int trq5_pri_get_ignore_area(int id, std::int32_t sub, unsigned char* block, std::int32_t length) {
    return with_device(id, [&](mirow_tr_clients& device) {
        // `sub` is cast to unsigned and passed with the caller's buffer and length to the block
        // read.
        return device.cmd.read_user_block(static_cast<std::uint32_t>(sub), block, length);
    });
}
