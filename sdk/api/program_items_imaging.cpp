/*
 * Builds the table of imaging items. Each item pairs an item number with a write operation and a
 * read operation over sensor registers. Most operations translate between the caller's value and
 * register contents through lookup tables or laser_power_scale. The exposure path in
 * write_exposure runs again after HDR, laser-lock and exposure-step changes, so that the sampling
 * period, the exposure split and the sync period follow them. Several writes hold a setting-change
 * guard for their whole run. Each operation returns 0 or the code of the first checked register
 * access that failed.
 */
#include "sdk/api/program_items_imaging.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "corvane/trq5_result_codes.h"
#include "sdk/api/device_ops.h"
#include "sdk/api/laser_power_scale.h"
#include "sdk/api/register_item_ops.h"
#include "sdk/net/laserclient_cmd.h"
#include "sdk/net/sensor_registers.h"

namespace {

using register_item::as_change;
using register_item::exactly_four;
using register_item::read_value;
using register_item::value_size;
using register_item::write_in_order;
using register_item::write_value;

// The index is the exposure step held by the step register. For example, step 5 selects 100 µs.
constexpr std::array<std::uint32_t, 17> exposure_steps_us = {
    2, 5, 10, 25, 50, 100, 150, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 2000};
// The index is the measuring-range value. Range 1 writes 512 rows, and 512 read back gives 1.
constexpr std::array<std::uint32_t, 4> sensor_rows = {1024, 512, 256, 128};
// Indexed by HDR level. The steps register gets twice the level, so level 3 writes steps 6 and
// gain 16.
constexpr std::array<std::uint32_t, 10> hdr_gains = {0, 4, 8, 16, 32, 64, 96, 128, 192, 256};
// Indexed by peak sensitivity 0 to 6; a higher index gives a lower threshold. For example, index 4
// writes 50.
constexpr std::array<std::uint32_t, 7> peak_thresholds = {130, 110, 90, 70, 50, 30, 20};
// Maps a selection index to a sensor code: index 0 gives code 2, index 1 gives 0, index 2 gives 1
// and index 3 gives 3.
constexpr std::array<std::uint32_t, 4> peak_selection_codes = {2, 0, 1, 3};
// Indexed by the first byte of item 2's value; any other byte gives 4096.
constexpr std::array<int, 4> points_per_profile_codes = {4096, 3072, 2048, 1024};
constexpr int default_points_per_profile = 4096;

// Shares of the exposure per frame, for 2 to 5 exposures; the frames beyond the count get
// none. Registers 261 to 265 hold one frame each.
constexpr std::size_t most_exposures = 5;
constexpr std::uint32_t fewest_split_exposures = 2;
// Row count - 2 holds the shares for that count. Missing entries are 0, and split_exposure raises
// them to 2 µs. For example, count 2 with 1000 µs writes 150, 850, 2, 2 and 2.
constexpr std::array<std::array<double, most_exposures>, 4> exposure_shares = {{
    {0.15, 0.85},
    {0.1, 0.2, 0.7},
    {0.05, 0.1, 0.25, 0.6},
    {0.03, 0.06, 0.12, 0.24, 0.55},
}};
constexpr std::uint32_t shortest_exposure_share_us = 2;

// The last index of peak_thresholds; larger first bytes are rejected as invalid arguments.
constexpr std::uint8_t most_sensitive_index = 6;
// Register 308 holds the selected code; register 152 takes code 2 in place of code 3.
constexpr std::uint32_t peak_code_308_only = 3;
constexpr std::uint32_t peak_code_in_its_place = 2;
// Only this exact register state reads back as on.
constexpr std::uint32_t transparent_on = 3;
constexpr std::uint32_t laser_power_source = 10;  // batch-off writes 3000 instead

// Light control windows are powers of two between these sizes.
constexpr std::uint32_t smallest_light_window = 32;
constexpr std::uint32_t largest_light_window = 2048;

// Values of item 11's mode byte. Any byte other than manual or lock takes the auto path.
enum laser_control_mode : std::int8_t { laser_auto = 0, laser_manual = 1, laser_lock = 2 };
// Values of item 7's mode byte. Optimised is rejected, and every byte other than composite takes
// the standard path.
enum imaging_mode : std::int8_t {
    imaging_standard = 0,
    imaging_composite = 1,
    imaging_optimised = 2
};

// The position of `value` in `table`, or the value itself when the table lacks it.
template <std::size_t n>
std::uint32_t index_in(const std::array<std::uint32_t, n>& table, std::uint32_t value) {
    const auto found = std::find(table.begin(), table.end(), value);
    // A value missing from the table passes through unchanged, so a read can return a number
    // beyond the table's indices.
    return found == table.end() ? value : static_cast<std::uint32_t>(found - table.begin());
}

laser_power_scale power_scale(const device_ops& ops) {
    // Built afresh on each call from the client's current scale_min and scale_max volts.
    return laser_power_scale(ops.client->scale_min, ops.client->scale_max);
}

std::uint32_t sign_extended(std::int8_t value) {
    // A negative byte becomes a large word, so -1 gives 0xFFFFFFFF rather than 255.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}

// Registers 261 to 265: the exposure divided over the frames of a multiple exposure, each
// frame at least 2 µs; the exposure is taken in single precision. Counts other than 2 to 5
// leave them alone. Failed writes of the shares are not reported.
int split_exposure(device_ops& ops, std::uint32_t exposure_us) {
    std::uint32_t count = 0;
    if (const int code = ops.read_register(sensor_registers::exposure_count, count)) return code;
    // Counts of 0, 1 or more than 5 return success without any write.
    if (count < fewest_split_exposures || count > most_exposures) return 0;
    // The exposure is rounded through float before being widened to double.
    const double exposure = static_cast<float>(exposure_us);
    const auto& shares = exposure_shares[count - fewest_split_exposures];
    for (std::size_t frame = 0; frame < most_exposures; ++frame) {
        // Truncates toward zero before the 2 µs floor is applied.
        const auto share_us = static_cast<std::uint32_t>(exposure * shares[frame]);
        ops.write_register(
            sensor_registers::first_exposure_share + static_cast<std::uint32_t>(frame),
            std::max(share_us, shortest_exposure_share_us));
    }
    return 0;
}

// Writes the exposure, lengthens the sampling period when the new exposure no longer
// allows it, splits the exposure and renews the synchronisation period.
int write_exposure(device_ops& ops, std::uint32_t exposure_us) {
    // The guard lives until the function returns, including every early return below.
    const scope_guard change = ops.begin_setting_change();
    if (const int code = ops.write_register(sensor_registers::exposure, exposure_us)) return code;
    // Both reads refresh the register image that the frame-rate limit comes from.
    std::uint32_t mode = 0;
    if (const int code = ops.read_register(sensor_registers::imaging_mode, mode)) return code;
    std::uint32_t period = 0;
    if (const int code = ops.read_register(sensor_registers::sampling_period, period)) return code;
    const std::uint32_t shortest = ops.shortest_frame_period_us();
    // The period only lengthens; a period already at or above the shortest allowed is kept.
    if (period < shortest)
        if (const int code = ops.write_register(sensor_registers::sampling_period, shortest))
            return code;
    split_exposure(ops, exposure_us);
    std::uint32_t sync_mode = 0;
    if (const int code = ops.read_register(sensor_registers::sync_mode, sync_mode)) return code;
    // The sync period is applied last, after the sampling period may have changed.
    return ops.apply_sync_period(sync_mode);
}

// Writes the exposure the sensor holds again, so that everything derived from it follows
// a change of the settings it depends on.
int renew_exposure(device_ops& ops) {
    std::uint32_t exposure_us = 0;
    if (const int code = ops.read_register(sensor_registers::exposure, exposure_us)) return code;
    return write_exposure(ops, exposure_us);
}

int write_points_per_profile(device_ops& ops, setting_value value) {
    // Only the first byte counts. Nothing is written to the sensor; the profile length is kept in
    // ops.points_per_profile.
    const auto code = static_cast<std::uint8_t>(value.first_byte());
    ops.points_per_profile = code < points_per_profile_codes.size() ? points_per_profile_codes[code]
                                                                    : default_points_per_profile;
    return 0;
}

// Used where a write or read of an item succeeds without touching the sensor or the value.
int accept_without_effect(device_ops&, setting_value) { return 0; }

int write_measuring_range(device_ops& ops, setting_value value) {
    // The whole word is the index: 0 to 3 select 1024, 512, 256 or 128 rows, and larger words are
    // bad data.
    const std::uint32_t index = value.word();
    if (index >= sensor_rows.size()) return TRQ5_ERR_BAD_DATA;
    const scope_guard change = ops.begin_setting_change();
    // Taken before the row write so that the limits before and after can be compared.
    const int limit_before = ops.client->settings.get_real_max_hz();
    if (const int code = ops.write_register(sensor_registers::camera_rows, sensor_rows[index]))
        return code;
    // Fewer frames per second than before: the sampling period must lengthen to match. Only
    // the rows bound the limit when it drops here, so it never drops to 0.
    if (ops.client->settings.get_real_max_hz() >= limit_before) return 0;
    return ops.write_register(sensor_registers::sampling_period, ops.shortest_frame_period_us());
}

// A failed read answers 0.
int read_measuring_range(device_ops& ops, setting_value value) {
    std::uint32_t rows = 0;
    const int code = ops.read_register(sensor_registers::camera_rows, rows);
    value.store(code == 0 ? index_in(sensor_rows, rows) : 0);
    return code;
}

int write_hdr(device_ops& ops, setting_value value) {
    // Only the first byte carries the level. Any nonzero byte, even a negative one, turns HDR on.
    const std::int8_t level = value.first_byte();
    if (level != 0) {
        std::uint32_t enabled = 0;
        if (const int code = ops.read_register(sensor_registers::hdr_enable, enabled)) return code;
        // Skips the write when the enable register already holds 1.
        if (enabled != 1)
            if (const int code = ops.write_register(sensor_registers::hdr_enable, 1)) return code;
    } else if (const int code = ops.write_register(sensor_registers::hdr_enable, 0)) {
        return code;
    }
    if (const int code = ops.write_register(sensor_registers::hdr_level, sign_extended(level)))
        return code;
    // Levels outside 0 to 9 fall back to entry 0, giving steps 0 and gain 0 while the level
    // register keeps the byte.
    const std::size_t index = level >= 0 && static_cast<std::size_t>(level) < hdr_gains.size()
                                  ? static_cast<std::size_t>(level)
                                  : 0;
    if (const int code = write_in_order(
            ops, {{sensor_registers::hdr_steps, 2 * static_cast<std::uint32_t>(index)},
                  {sensor_registers::hdr_gain, hdr_gains[index]}}))
        return code;
    // The exposure is written again last, so that its derived period, split and sync period follow
    // the new HDR settings.
    return renew_exposure(ops);
}

int write_exposure_step(device_ops& ops, setting_value value) {
    const std::uint32_t step = value.word();
    // The step is stored even when it lies beyond the table.
    if (const int code = ops.write_register(sensor_registers::exposure_step, step)) return code;
    // Steps beyond the table are kept by the sensor but set no exposure.
    if (step >= exposure_steps_us.size()) return 0;
    return write_exposure(ops, exposure_steps_us[step]);
}

int write_imaging_mode(device_ops& ops, setting_value value) {
    const std::int8_t mode = value.first_byte();
    std::uint32_t count = 0;
    // The count is read before the mode is checked, so a failed read is reported even for the
    // rejected optimised mode.
    if (const int code = ops.read_register(sensor_registers::exposure_count, count)) return code;
    if (mode == imaging_optimised) return TRQ5_ERR_INVALID_ARGUMENT;
    // Composite keeps the current count, turning 0 into 1, and selects output 1 while batch
    // acquisition is busy, otherwise 3. Other modes force count 1 and output 0.
    if (mode == imaging_composite) {
        std::uint32_t batch_acquisition = 0;
        if (const int code = ops.read_register(sensor_registers::batch_busy, batch_acquisition))
            return code;
        if (const int code = write_in_order(
                ops, {{sensor_registers::exposure_count, count == 0 ? 1u : count},
                      {sensor_registers::exposure_output, batch_acquisition != 0 ? 1u : 3u}}))
            return code;
    } else if (const int code = write_in_order(ops, {{sensor_registers::exposure_count, 1},
                                                     {sensor_registers::exposure_output, 0}})) {
        return code;
    }
    // The mode register is written last, after the count and output registers match the mode.
    return ops.write_register(sensor_registers::imaging_mode, sign_extended(mode));
}

int write_laser_power(device_ops& ops, setting_value value) {
    // Selects the power source before the power value is written.
    ops.write_register(sensor_registers::laser_power_source, laser_power_source);
    return ops.write_register(sensor_registers::laser_power,
                              power_scale(ops).power_counts(value.word()));
}

int read_laser_power(device_ops& ops, setting_value value) {
    std::uint32_t counts = 0;
    const int code = ops.read_register(sensor_registers::laser_power, counts);
    // The value is stored only on success; a failed read leaves it as it was.
    if (code == 0) value.store(static_cast<std::uint32_t>(power_scale(ops).percent(counts)));
    return code;
}

int renew_laser_power(device_ops& ops) {
    std::uint32_t percent = 0;
    // A local four-byte word receives the current percent and is written straight back, so the
    // counts are recomputed with the current scale.
    setting_value read_back{reinterpret_cast<std::uint8_t*>(&percent), value_size};
    if (const int code = read_laser_power(ops, read_back)) return code;
    return write_laser_power(ops, read_back);
}

int write_laser_power_control(device_ops& ops, setting_value value) {
    // This item's write is not wrapped in exactly_four, so it checks for its mode byte itself.
    if (value.size == 0) return TRQ5_ERR_INVALID_ARGUMENT;  // no mode byte
    const scope_guard change = ops.begin_setting_change();
    const std::int8_t mode = value.first_byte();
    // Any mode byte other than manual or lock keeps this code and takes the auto branch. That
    // branch turns adjustment on and resets the power and exposure limits and the auto-exposure
    // presets.
    std::uint32_t mode_code = laser_auto;
    // Auto and manual reset the two auto-laser presets; lock leaves them.
    if (mode != laser_lock)
        if (const int code = write_in_order(ops, {{sensor_registers::auto_laser_preset_1, 180},
                                                  {sensor_registers::auto_laser_preset_2, 30}}))
            return code;
    // Manual only turns adjustment on and keeps the current limits.
    if (mode == laser_manual) {
        if (const int code = ops.write_register(sensor_registers::laser_adjust, 1)) return code;
        mode_code = laser_manual;
    } else if (mode == laser_lock) {
        // Lock turns adjustment off, then writes back the held exposure and laser power so that
        // their derived registers follow.
        if (const int code = ops.write_register(sensor_registers::laser_adjust, 0)) return code;
        if (const int code = renew_exposure(ops)) return code;
        if (const int code = renew_laser_power(ops)) return code;
        mode_code = laser_lock;
    } else if (const int code =
                   write_in_order(ops, {{sensor_registers::laser_adjust, 1},
                                        {sensor_registers::power_lower_limit, 10},
                                        {sensor_registers::power_upper_limit, 65534},
                                        {sensor_registers::exposure_lower_limit, 2},
                                        {sensor_registers::exposure_upper_limit, 2000},
                                        {sensor_registers::auto_exposure_preset_1, 0},
                                        {sensor_registers::auto_exposure_preset_2, 3}})) {
        return code;
    }
    // The control register is written only after every checked mode-specific write succeeded.
    return ops.write_register(sensor_registers::laser_control, mode_code);
}

int read_laser_power_control(device_ops& ops, setting_value value) {
    std::uint32_t mode = 0;
    const int code = ops.read_register(sensor_registers::laser_control, mode);
    // Only byte 0 is written; the other bytes of the value keep what they held.
    if (code == 0) value.data[0] = static_cast<std::uint8_t>(mode);
    return code;
}

// One instantiation per limit register. With a 0 to 5 V scale, 50 percent writes 32767.
template <std::uint32_t reg>
int write_power_limit(device_ops& ops, setting_value value) {
    return ops.write_register(reg, power_scale(ops).limit_counts(value.word()));
}

template <std::uint32_t reg>
int read_power_limit(device_ops& ops, setting_value value) {
    std::uint32_t counts = 0;
    const int code = ops.read_register(reg, counts);
    // Uses the same inverse as the laser power, including reading 0 as 1.
    if (code == 0) value.store(static_cast<std::uint32_t>(power_scale(ops).percent(counts)));
    return code;
}

// The smallest window that covers the span from the start to the end row, within the
// window sizes the sensor knows.
std::uint32_t light_window(std::uint16_t start, std::uint16_t end) {
    // Computed in int, so an end before the start gives a negative span and the smallest window.
    const int span = static_cast<int>(end) - static_cast<int>(start);
    std::uint32_t window = smallest_light_window;
    while (window < largest_light_window && static_cast<int>(window) < span) window *= 2;
    return window;
}

int write_light_area(device_ops& ops, setting_value value) {
    // Bytes 0 and 1 hold the start row and bytes 2 and 3 the end row, low byte first.
    const auto start = static_cast<std::uint16_t>(value.data[0] | value.data[1] << 8);
    const auto end = static_cast<std::uint16_t>(value.data[2] | value.data[3] << 8);
    return write_in_order(ops, {{sensor_registers::light_area_start, start},
                                {sensor_registers::light_area_window, light_window(start, end)}});
}

int read_light_area(device_ops& ops, setting_value value) {
    std::uint32_t start = 0;
    if (const int code = ops.read_register(sensor_registers::light_area_start, start)) return code;
    std::uint32_t window = 0;
    if (const int code = ops.read_register(sensor_registers::light_area_window, window))
        return code;
    // The window goes in the high half and the start in the low half, so the read returns a window
    // where the write took an end row.
    value.store((window & 0xFFFF) << 16 | (start & 0xFFFF));
    return 0;
}

int write_peak_sensitivity(device_ops& ops, setting_value value) {
    // Only byte 0 is used, and as an unsigned byte it cannot be negative, so one upper check
    // covers the table.
    const std::uint8_t index = value.data[0];
    if (index > most_sensitive_index) return TRQ5_ERR_INVALID_ARGUMENT;
    const scope_guard change = ops.begin_setting_change();
    const std::uint32_t threshold = peak_thresholds[index];
    // All three threshold registers take the same value; the read reports only the first.
    return write_in_order(ops, {{sensor_registers::peak_threshold, threshold},
                                {sensor_registers::peak_threshold_second, threshold},
                                {sensor_registers::peak_threshold_third, threshold}});
}

int read_peak_sensitivity(device_ops& ops, setting_value value) {
    std::uint32_t threshold = 0;
    const int code = ops.read_register(sensor_registers::peak_threshold, threshold);
    // A threshold missing from the table comes back as its raw value cut to one byte.
    if (code == 0) value.data[0] = static_cast<std::uint8_t>(index_in(peak_thresholds, threshold));
    return code;
}

int write_peak_selection(device_ops& ops, setting_value value) {
    const std::uint32_t index = value.word();
    if (index >= peak_selection_codes.size()) return TRQ5_ERR_INVALID_ARGUMENT;
    const std::uint32_t code = peak_selection_codes[index];
    // Code 3 puts 2 here and 3 in the code register. Index 0 writes 2 to both registers.
    ops.write_register(sensor_registers::peak_selection,
                       code == peak_code_308_only ? peak_code_in_its_place : code);
    return ops.write_register(sensor_registers::peak_code, code);
}

int read_peak_selection(device_ops& ops, setting_value value) {
    std::uint32_t code = 0;
    if (const int result = ops.read_register(sensor_registers::peak_code, code)) return result;
    // Code 3 is also at index 3 of the table, so returning it as it stands gives the same index.
    // Other codes come from the selection register and are mapped to their index.
    if (code != peak_code_308_only) {
        if (const int result = ops.read_register(sensor_registers::peak_selection, code))
            return result;
        code = index_in(peak_selection_codes, code);
    }
    value.store(code);
    return 0;
}

int write_exposure_item(device_ops& ops, setting_value value) {
    // The whole word is the exposure in µs and takes the full exposure path.
    return write_exposure(ops, value.word());
}

// A failed read answers 0.
template <std::uint32_t reg>
int read_value_or_zero(device_ops& ops, setting_value value) {
    std::uint32_t word = 0;
    const int code = ops.read_register(reg, word);
    value.store(code == 0 ? word : 0);
    return code;
}

int write_transparent_detection(device_ops& ops, setting_value value) {
    // The state is written first and then applied by writing 1 to the apply register.
    ops.write_register(sensor_registers::transparent, value.word());
    return ops.write_register(sensor_registers::transparent_apply, 1);
}

int read_transparent_detection(device_ops& ops, setting_value value) {
    std::uint32_t state = 0;
    const int code = ops.read_register(sensor_registers::transparent, state);
    // Any state other than 3, or a failed read, reads as 0.
    value.store(code == 0 && state == transparent_on ? transparent_on : 0);
    return code;
}

// A four-byte value written straight to one register.
template <std::uint32_t reg>
constexpr setting_item::operation plain_write = exactly_four<write_value<reg>>;

}  // namespace

const std::vector<setting_item>& imaging_items() {
    // Built once on the first call. Each entry holds an item number, its write operation and its
    // read operation. as_change wraps the writes of items 2, 5, 7, 12, 13 and 14, and the read of
    // item 34. Item 11 and several reads are not wrapped in exactly_four.
    static const std::vector<setting_item> items = {
        {2, exactly_four<as_change<write_points_per_profile>>, accept_without_effect},
        {3, exactly_four<write_measuring_range>, exactly_four<read_measuring_range>},
        {5, exactly_four<as_change<write_hdr>>,
         exactly_four<read_value<sensor_registers::hdr_level>>},
        {6, exactly_four<write_exposure_step>, read_value<sensor_registers::exposure_step>},
        {7, exactly_four<as_change<write_imaging_mode>>,
         exactly_four<read_value<sensor_registers::imaging_mode>>},
        {9, plain_write<sensor_registers::exposure_count>,
         read_value<sensor_registers::exposure_count>},
        {10, accept_without_effect, accept_without_effect},
        {11, write_laser_power_control, read_laser_power_control},
        {12, exactly_four<as_change<write_power_limit<sensor_registers::power_upper_limit>>>,
         read_power_limit<sensor_registers::power_upper_limit>},
        {13, exactly_four<as_change<write_power_limit<sensor_registers::power_lower_limit>>>,
         read_power_limit<sensor_registers::power_lower_limit>},
        {14, exactly_four<as_change<write_light_area>>, exactly_four<read_light_area>},
        {15, exactly_four<write_peak_sensitivity>, exactly_four<read_peak_sensitivity>},
        {16, plain_write<sensor_registers::gap_fill>,
         exactly_four<read_value<sensor_registers::gap_fill>>},
        {17, exactly_four<write_peak_selection>, read_peak_selection},
        {32, plain_write<sensor_registers::gain>, read_value<sensor_registers::gain>},
        {33, exactly_four<write_exposure_item>,
         exactly_four<read_value<sensor_registers::exposure>>},
        {34, exactly_four<write_laser_power>, as_change<read_laser_power>},
        {35, plain_write<sensor_registers::exposure_upper_limit>,
         read_value_or_zero<sensor_registers::exposure_upper_limit>},
        {36, plain_write<sensor_registers::exposure_lower_limit>,
         read_value_or_zero<sensor_registers::exposure_lower_limit>},
        {37, plain_write<sensor_registers::power_consumption>,
         read_value_or_zero<sensor_registers::power_consumption>},
        {38, exactly_four<write_transparent_detection>, read_transparent_detection},
    };
    return items;
}
