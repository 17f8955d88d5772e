// The sensor's registers that the kit and the application use by meaning, each named once:
// number, the width of the value as it is read, and what it does. Every register travels as
// one 32-bit word; i32 marks a signed value, u16/u8 a value in the word's low bits, "bits"
// single flags. The application reaches them through the names its client publishes
// (app/client/client_registers.h).
// The user setting's table (trq5_settings.cpp) lists its 88 registers by number, because their
// order is the stored programs' format; the emulator (tests/emulator) keeps its own numbers.
#pragma once

#include <cstdint>

namespace sensor_registers {

using number = std::uint32_t;

// Acquisition and data requests.
constexpr number trigger = 2;         // u32: 1 takes one frame (software trigger)
constexpr number data_request = 319;  // u32: a read sends the frame's data block instead of a reply
constexpr number camera_rows = 11;    // u32: camera image rows (measuring range) 1024..128
constexpr number intensity_section = 233;  // u32: 1 adds the intensity section to data blocks
constexpr number exposure_count = 238;     // u32: exposures of a multiple-exposure capture
constexpr number exposure_output = 221;    // u32: exposure sent while multiple exposure is on
constexpr number line_source = 194;        // u32: 5 profiles, 0 the camera image
constexpr number image_output = 296;       // u32: 0 profile mode, 1 camera-image mode
constexpr number imaging_mode = 289;       // u32: imaging mode, 1 multiple exposure

// Identity, state and health.
constexpr number temperature_1 = 131;     // u32: head temperature, 1/128 degree
constexpr number temperature_2 = 132;     // u32: head temperature, 503.975/65536 kelvin
constexpr number temperature_3 = 133;     // u32: head temperature, degrees
constexpr number fpga_version = 134;      // u32: FPGA version; the kit serves 1024..3840
constexpr number firmware_version = 135;  // u32: firmware version; the kit serves 1290..65280
constexpr number firmware_build = 166;    // u32: firmware build, read into the register image
constexpr number kit_ready = 272;         // u32: 0 while a kit prepares the sensor, 1 when served
constexpr number kit_mode = 297;          // u32: 3, written by a kit that serves the sensor
constexpr number kit_option = 299;        // u32: 0, written by a kit that serves the sensor
constexpr number reboot = 227;            // u32: 1 restarts the sensor
constexpr number io_status = 300;         // u16: the IO inputs, read raw
constexpr number heartbeat = 65532;       // u32: read to see that the connection lives
constexpr number alive = 65534;           // u32: 0 when the sensor reports itself not alive

// Trigger, encoder and synchronisation.
constexpr number trigger_source = 143;       // u32: trigger source; a mode switch needs 1
constexpr number sampling_period = 144;      // u32: sampling period, µs
constexpr number encoder_mode = 145;         // u32: encoder mode 0..3
constexpr number encoder_input_time = 146;   // u32: encoder input filter, 20 µs steps
constexpr number encoder_interval = 176;     // u32: encoder pulses per profile
constexpr number terminal_input_time = 205;  // u32: terminal input filter
constexpr number sync_mode = 206;            // u32: synchronisation; non-zero two exposures
constexpr number sync_period = 260;          // u32: shortest frame period in sync mode 2, µs
constexpr number encoder_interval_on = 282;  // u32: 1 profiles on the encoder interval
constexpr number trigger_mode = 292;         // u32: 0 continuous, 2 external
constexpr number trigger_count = 203;        // u32: triggers counted by the sensor
constexpr number encoder_count = 196;        // u32: encoder pulses counted by the sensor
constexpr number io_counters_reset = 207;    // u32: writing 0 clears the two counts above

// Batches.
constexpr number batch_rows = 138;      // u32: profiles of a batch (0 rolling)
constexpr number measure_start = 141;   // u32: 1 starts measuring
constexpr number measure_stop = 142;    // u32: 1 stops measuring
constexpr number batch_busy = 149;      // u32: non-zero while a batch is acquired
constexpr number batch_position = 277;  // u32: batch read pointer; sub << 16 resets an area
constexpr number batch_header = 278;    // u32: a read sends the batch header's length and header
constexpr number y_interval_on = 283;   // u32: 1 profiles a fixed Y distance apart
constexpr number y_interval = 284;      // u32: Y distance between profiles, 0.01 µm
constexpr number batch_mode = 287;      // u32: 1 batch mode, 0 single profiles
constexpr number batch_points = 293;    // u32: profiles per batch, 2..60000
constexpr number batch_counter = 294;   // u32: frames measured; counts IO-triggered ones
constexpr number batch_timeout = 309;   // u32: batch receive time-out, ms (0 none)
constexpr number batch_start_timeout = 310;  // u32: batch start time-out, ms
constexpr number batch_content = 318;        // u32: 1 batch blocks carry intensities
constexpr number batch_start_edge = 311;     // u32: the start input's edge: 0 falling, 1 rising
constexpr number batch_stop_edge = 312;      // u32: the stop input's edge: 0 falling, 1 rising
constexpr number io_mode = 336;  // u32: 12 idle, 13 IO start, 14 software start, 15 kept

// Imaging and laser.
constexpr number peak_threshold = 150;          // u32: peak detection threshold
constexpr number peak_selection = 152;          // u32: which peak a column keeps
constexpr number laser_adjust = 156;            // u32: 1 lets the sensor adjust the laser
constexpr number auto_laser_preset_1 = 153;     // u32: automatic laser control preset (180)
constexpr number auto_laser_preset_2 = 155;     // u32: automatic laser control preset (30)
constexpr number auto_exposure_preset_1 = 213;  // u32: automatic exposure preset (0)
constexpr number auto_exposure_preset_2 = 214;  // u32: automatic exposure preset (3)
constexpr number laser_power_source = 157;      // u32: laser power source setting
constexpr number laser_power = 158;             // u16: laser power, 0..65535 full scale
constexpr number gain = 161;                    // u32: camera gain
constexpr number exposure = 162;                // u32: exposure time, µs
constexpr number hdr_enable = 165;              // u32: 1 high dynamic range
constexpr number power_lower_limit = 174;       // u16: automatic laser power, lowest
constexpr number power_upper_limit = 175;       // u16: automatic laser power, highest
constexpr number power_consumption = 199;       // u32: power consumption setting
constexpr number exposure_upper_limit = 211;    // u32: automatic exposure, longest, µs
constexpr number exposure_lower_limit = 212;    // u32: automatic exposure, shortest, µs
constexpr number light_area_start = 223;        // u16: first row of the light area
constexpr number light_area_window = 224;       // u16: light area height, a power of two
constexpr number mask_enable = 230;             // u32: 1 applies the mask areas
constexpr number hdr_steps = 235;               // u32: 2 x the HDR table index
constexpr number hdr_gain = 236;                // u32: HDR gain of that index
constexpr number first_exposure_share = 261;    // u32: first of the exposures' shares, one each
constexpr number exposure_step = 286;           // u32: exposure table index 0..16
constexpr number hdr_level = 288;               // u32: HDR level; non-zero adds exposures
constexpr number laser_control = 290;           // u8: laser control mode
constexpr number peak_threshold_second = 298;   // u32: peak threshold, second copy
// u32: image sharpening, 0 on with window code 0..3, any other value off; the transparent
// setting writes 1 here to apply itself
constexpr number transparent_apply = 303;
constexpr number transparent = 304;             // u32: transparent-object mode (3 on)
constexpr number peak_threshold_third = 307;    // u32: peak threshold, third copy
constexpr number peak_code = 308;               // u32: peak selection code

// Profile processing (read by the profile processor from the register image).
constexpr number gap_fill = 183;         // u32: largest gap filled, columns 0..255
constexpr number gap_mode = 185;         // u32: gap filling mode 0..2
constexpr number x_median = 186;         // u32: median window along X, 1..512
constexpr number x_average = 187;        // u32: mean width along X, 1..512
constexpr number invalid_hold = 190;     // u32: invalid-hold profiles, 1..512
constexpr number invalid_confirm = 191;  // u32: invalid-confirm profiles, 1..512
constexpr number y_median = 192;         // u32: temporal median depth, 1..512
constexpr number y_average = 193;        // u32: temporal moving average, 1..512
constexpr number x_pitch = 285;          // u32: X pitch of the output grid, 0.01 µm
constexpr number output_bits = 291;      // bits: 0 mirror, 1 invert
constexpr number levelling = 324;        // u32: 1 levels the profile
constexpr number levelling_angle = 325;  // i32: levelling angle, 0.00001 degree
// i32: the edges of the levelling's two areas, begin and end, 0.00001 mm; the application
// stores and reads them, the kit does not use them
constexpr number levelling_begin_left = 326;
constexpr number levelling_begin_right = 327;
constexpr number levelling_end_left = 328;
constexpr number levelling_end_right = 329;
constexpr number height_correction = 330;  // u32: 1 scales the heights by height_factor
constexpr number height_factor = 331;      // u32: height scale, 0.00001

// Network.
constexpr number ip_address = 167;     // u32: the sensor's IPv4 address
constexpr number gateway = 168;        // u32: its gateway
constexpr number subnet_mask = 169;    // u32: its subnet mask
constexpr number apply_network = 170;  // u32: 1 applies the three above

}  // namespace sensor_registers
