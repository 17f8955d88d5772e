// The kit's private entry points for the application's own sensor client. Each takes the
// device id first and returns a result code of corvane/trq5_result_codes.h unless its comment
// says otherwise; an id with no open device gives 4097 and sends nothing. Only
// trq5_pri_startiomeasure and trq5_test_add are exported (corvane/trq5_api.h).
#pragma once

#include <cstdint>
#include <vector>

#include "corvane/laser_model.h"
#include "corvane/trq5_api.h"
#include "corvane/trq5_settings.h"
#include "sdk/api/sdk_log.h"  // trq5_pri_set_log_callback: the kit log's line sink
#include "sdk/net/serial_info.h"

// Profile points after the extension block (low half when read as one 64-bit value) and
// camera columns (high half).
struct point_counts {
    std::int32_t profile_points;
    std::int32_t camera_columns;
};

extern "C" {

// Register transactions and the register image.
int trq5_pri_get_reg(int id, std::int32_t reg, std::uint32_t* value);
int trq5_pri_set_reg(int id, std::int32_t reg, std::uint32_t value);
// The register image's value, nothing sent; always 0 for an open device.
int trq5_pri_get_cached_reg(int id, std::int32_t reg, std::int32_t* value);
// 4099, outputs untouched, unless the reply is exactly 11 bytes.
int trq5_pri_get_io_status(int id, std::uint16_t* word, std::uint32_t* value);
// Marks the sensor served (true) or not; the reply is not looked at.
int trq5_pri_set_online(int id, bool on);
// mode 1 profile mode, 0 camera-image mode; a running kit measurement is stopped first.
int trq5_pri_set_realtime_mode(int id, std::int32_t mode);
// flag 0: *a = register 134; otherwise *a = register 135 and *b = register 166.
int trq5_pri_get_firmware_versions(int id, std::int32_t flag, std::int32_t* a, std::int32_t* b);
// {4096, 2048} for an id with no open device.
point_counts trq5_pri_get_point_counts(int id);
// The highest frame rate the current setting reaches, in Hz; 0 for no open device.
int trq5_pri_get_real_max_hz(int id);
// The pending batch warning (6001 or 0), cleared; 0 for no open device.
int trq5_pri_take_warning(int id);
int trq5_pri_write_batch_control(int id, std::int32_t sub);
int trq5_pri_set_batch_dist(int id, std::int32_t value, std::int32_t sub);
int trq5_pri_read_user_regs(int id);

// Connection life. The heartbeat and the alive check close the device on any failure.
// 4091 when the id is open, 4096 when the connection fails; reads and writes nothing.
int trq5_pri_open_connection(int id, TRQ5_ETHERNET_CONFIG address);
int trq5_pri_heartbeat(int id, std::int32_t* value);
int trq5_pri_check_alive(int id);
int trq5_pri_reconnect(int id);
// Bytes sent, or 4098; no frame and no lock around it.
int trq5_pri_send_raw(int id, std::vector<unsigned char> bytes);
int trq5_pri_flush_input(int id);
int trq5_pri_noop(int, void*);

// Profiles and camera images. `profile` must hold 4096 values whatever `length` says.
int trq5_pri_get_outline(int id, std::int32_t* profile, std::int32_t length);
// The image as *rows x 2048 bytes and one peak row per column in 1/100 row.
int trq5_pri_get_img_and_center(int id, unsigned char* image, std::int32_t image_bytes,
                                std::int32_t* centre, std::int32_t centre_count,
                                std::int32_t* rows);
// 5001 unless the register image shows multiple exposure on (289 = 1).
int trq5_pri_get_multi_exposure_images(int id, std::vector<std::vector<unsigned char>>* images,
                                       std::vector<std::vector<int>>* centres,
                                       std::vector<std::vector<unsigned char>>* extra,
                                       std::int32_t* rows);

// Identity and calibration. The model record is 82 bytes, the identity record 22.
int trq5_pri_read_model_info(int id, unsigned char* record);
int trq5_pri_write_model_info(int id, tr_laser_reg::laser_model record);
int trq5_pri_read_serial_info(int id, unsigned char* record);
int trq5_pri_write_serial_info(int id, serial_info record);
// The flat table (coefficient-major, 20480 values), sent in blocks of 32.
int trq5_pri_write_calib_table(int id, const double* values, std::int32_t count);
int trq5_pri_write_calib_vector(int id, std::vector<double> values);
int trq5_pri_read_calib_blocks(int id, std::vector<double>* out);
// Copies min(count, values read) values, and nothing when the read fails.
int trq5_pri_read_calib_array(int id, double* out, std::int32_t count);
int trq5_pri_read_calib_table(int id, std::vector<std::vector<double>>* out);

// Stored programs: the transfers work on stored program 0.
int trq5_pri_read_program_regs(int id, std::vector<std::uint32_t>* out);
int trq5_pri_load_program_settings(int id, trq5_settings* image);
int trq5_pri_change_active_program(int id, const std::uint8_t* program);
// *program is written only on success.
int trq5_pri_get_active_program(int id, std::uint8_t* program);
int trq5_pri_rewrite_temporary_setting(int id);
int trq5_pri_reflect_setting(int id);

// The 256-byte mask-area block. The set switches masking on first, even when the block is
// then refused; sub 1 sends the block, other subs are sent alone.
int trq5_pri_set_ignore_area(int id, std::int32_t sub, const unsigned char* block,
                             std::int32_t length);
int trq5_pri_get_ignore_area(int id, std::int32_t sub, unsigned char* block, std::int32_t length);

}  // extern "C"

// Appends the selectable frame rates up to the device's maximum; always 0.
int frequency_choices(int id, std::vector<int>* out);
