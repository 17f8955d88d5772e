/*
 * Builds the table of category-0 program items, where each item number pairs a write operation
 * with a read operation on device_ops. Simple items map onto one register through
 * write_copied_back and read_copied_out, which store into the caller's value only on success.
 * Compound items call device_ops members, which hold a setting change open through a scope_guard
 * for their whole register sequence. Switching batch mode on or off runs a fixed ordered write
 * sequence with settle pauses. The sync period is recomputed whenever the sampling frequency or
 * the sync mode changes.
 */
#include "sdk/api/program_items_trigger.h"

#include <algorithm>
#include <initializer_list>

#include "corvane/trq5_result_codes.h"
#include "sdk/api/device_ops.h"
#include "sdk/net/laserclient_cmd.h"
#include "sdk/net/sdk_tools.h"
#include "sdk/net/sensor_registers.h"

namespace {

// Every item value must be exactly four bytes; the checked operations refuse any other size with
// TRQ5_ERR_INVALID_ARGUMENT.
constexpr std::uint32_t value_size = 4;
// Converts between a frequency and a period in microseconds, for example 500 Hz is a 2000 us
// period.
constexpr std::uint32_t us_per_second = 1000000;
// This floor keeps the frequency from being zero, so the division never fails and the period never
// exceeds 100000 us.
constexpr std::uint32_t lowest_sampling_hz = 10;
// The batch point limits are inclusive: 2 and 60000 are accepted, while 1 and 60001 are refused.
constexpr std::uint32_t fewest_batch_points = 2;
constexpr std::uint32_t most_batch_points = 60000;
constexpr std::uint32_t highest_encoder_mode = 3;
constexpr std::uint32_t highest_sync_mode = 5;
constexpr std::uint32_t sync_mode_with_period = 2;

// delay_ms is handed to write_register as that write's pause.
struct register_write {
    std::uint32_t reg;
    std::uint32_t value;
    int delay_ms;
};

// The writes run in list order and stop at the first nonzero code. Earlier writes stay in effect
// and the remaining writes are skipped.
int write_in_order(device_ops& ops, std::initializer_list<register_write> writes) {
    for (const register_write& step : writes)
        if (const int code = ops.write_register(step.reg, step.value, step.delay_ms)) return code;
    return 0;
}

// The order matters here. The fixed writes come first, then batch_rows copies batch_points, then
// trigger_source gets the requested mode, and last intensity_section copies batch_content. A
// failure at any step returns its code and leaves the earlier writes in place.
int enter_batch_mode(device_ops& ops, std::uint32_t trigger_mode) {
    const int d = kit_pauses.register_write;
    const int settle = kit_pauses.batch_mode_switch;
    if (const int code = write_in_order(
            ops, {{208, 0, d}, {149, 1, settle}, {159, 1, settle}, {157, 10, d}, {194, 5, settle}}))
        return code;
    std::uint32_t rows = 0;
    if (const int code = ops.read_register(sensor_registers::batch_points, rows)) return code;
    // The comparison is signed, so a count of 2 or less is raised to 2. A word with its top bit
    // set, such as 0x80000000, counts as negative and also becomes 2.
    if (static_cast<std::int32_t>(rows) <= static_cast<std::int32_t>(fewest_batch_points))
        rows = fewest_batch_points;
    if (const int code = ops.write_register(sensor_registers::batch_rows, rows)) return code;
    get_sdk_tools().log("set run trigmodel...");
    if (const int code = ops.write_register(sensor_registers::trigger_source, trigger_mode, settle))
        return code;
    std::uint32_t content = 0;
    if (const int code = ops.read_register(sensor_registers::batch_content, content)) return code;
    return ops.write_register(sensor_registers::intensity_section, content);
}

// Sets trigger_source back to 1 before the fixed writes, with the same stop-at-first-failure rule.
int leave_batch_mode(device_ops& ops) {
    const int d = kit_pauses.register_write;
    const int settle = kit_pauses.batch_mode_switch;
    return write_in_order(ops, {{sensor_registers::trigger_source, 1, settle},
                                {149, 0, settle},
                                {208, 1, d},
                                {159, 1, settle},
                                {157, 3000, d}});
}

std::uint32_t unchanged(std::uint32_t value) { return value; }
// Clamps the encoder mode, so a request of 7 becomes 3.
std::uint32_t encoder_mode(std::uint32_t value) { return std::min(value, highest_encoder_mode); }
// Turns any nonzero value into 1.
std::uint32_t switch_state(std::uint32_t value) { return value != 0 ? 1 : 0; }

// A single-register item: writes the converted value and hands it back to the caller.
template <std::uint32_t reg, std::uint32_t (*convert)(std::uint32_t)>
int write_copied_back(device_ops& ops, setting_value value) {
    // When the write fails, the caller's value keeps the unconverted request.
    const std::uint32_t written = convert(value.word());
    const int code = ops.write_register(reg, written);
    if (code == 0) value.store(written);
    return code;
}

template <std::uint32_t reg>
int read_copied_out(device_ops& ops, setting_value value) {
    std::uint32_t word = 0;
    const int code = ops.read_register(reg, word);
    if (code == 0) value.store(word);
    return code;
}

int write_trigger_mode(device_ops& ops, setting_value value) { return ops.set_trigger_mode(value); }

int write_sampling_frequency(device_ops& ops, setting_value value) {
    return ops.set_sampling_frequency(value);
}

// Integer division truncates, so a period of 3000 us reads back as 333 Hz. A period of 0 is
// reported as 1 Hz so that no division by zero occurs.
int read_sampling_frequency(device_ops& ops, setting_value value) {
    if (value.size != value_size) return TRQ5_ERR_INVALID_ARGUMENT;
    std::uint32_t period = 0;
    const int code = ops.read_register(sensor_registers::sampling_period, period);
    // Callers display this value as it stands, so a failed read answers 0.
    if (code != 0)
        value.store(0);
    else
        value.store(period == 0 ? 1 : us_per_second / period);
    return code;
}

int write_batch_on(device_ops& ops, setting_value value) { return ops.set_batch_on(value); }

int write_batch_points(device_ops& ops, setting_value value) { return ops.set_batch_points(value); }

int read_batch_points(device_ops& ops, setting_value value) {
    if (value.size != value_size) return TRQ5_ERR_INVALID_ARGUMENT;
    return read_copied_out<sensor_registers::batch_points>(ops, value);
}

int write_sync_mode(device_ops& ops, setting_value value) {
    // Any mode above 5 falls back to 0. The result of the sync_mode write is ignored; only the
    // period write decides the returned code and whether the mode is stored back.
    const std::uint32_t mode = value.word() > highest_sync_mode ? 0 : value.word();
    // The period follows the requested mode even when the sensor did not confirm it.
    ops.write_register(sensor_registers::sync_mode, mode);
    const int code = ops.apply_sync_period(mode);
    if (code == 0) value.store(mode);
    return code;
}

}  // namespace

// Item numbers 6 and 11 to 31 have no entry. The static table is built once, on the first call.
const std::vector<setting_item>& trigger_encoder_batch_items() {
    static const std::vector<setting_item> items = {
        {1, write_trigger_mode, read_copied_out<sensor_registers::trigger_mode>},
        {2, write_sampling_frequency, read_sampling_frequency},
        {3, write_batch_on, read_copied_out<sensor_registers::batch_mode>},
        {4, write_copied_back<sensor_registers::y_interval_on, unchanged>,
         read_copied_out<sensor_registers::y_interval_on>},
        {5, write_copied_back<sensor_registers::y_interval, unchanged>,
         read_copied_out<sensor_registers::y_interval>},
        {7, write_copied_back<sensor_registers::encoder_mode, encoder_mode>,
         read_copied_out<sensor_registers::encoder_mode>},
        {8, write_copied_back<sensor_registers::encoder_interval_on, switch_state>,
         read_copied_out<sensor_registers::encoder_interval_on>},
        {9, write_copied_back<sensor_registers::encoder_interval, unchanged>,
         read_copied_out<sensor_registers::encoder_interval>},
        {10, write_batch_points, read_batch_points},
        {32, write_sync_mode, read_copied_out<sensor_registers::sync_mode>},
        {33, write_copied_back<sensor_registers::batch_timeout, unchanged>,
         read_copied_out<sensor_registers::batch_timeout>},
    };
    return items;
}

// The guard ends the setting change when the function returns, on every path.
int device_ops::set_trigger_mode(setting_value value) {
    if (value.size != value_size) return TRQ5_ERR_INVALID_ARGUMENT;
    const scope_guard change = begin_setting_change();
    // The sensor tells only modes 0 and 2 apart.
    const std::uint32_t mode = value.word() >= 2 ? 2 : 0;
    if (const int code = write_register(sensor_registers::trigger_mode, mode)) return code;
    std::uint32_t batch_mode = 0;
    if (const int code = read_register(sensor_registers::batch_mode, batch_mode)) return code;
    // Outside batch mode the sensor must keep triggering itself.
    return write_register(sensor_registers::trigger_source, batch_mode == 1 ? mode : 1);
}

int device_ops::set_sampling_frequency(setting_value value) {
    if (value.size != value_size) return TRQ5_ERR_INVALID_ARGUMENT;
    const scope_guard change = begin_setting_change();
    // For example, a request of 0 becomes 10 Hz and writes 100000 us, while 2000 Hz writes 500 us.
    // The sync period is then rewritten from the sync mode that is read back.
    const std::uint32_t hz = std::max(value.word(), lowest_sampling_hz);
    if (const int code = write_register(sensor_registers::sampling_period, us_per_second / hz))
        return code;
    std::uint32_t sync_mode = 0;
    if (const int code = read_register(sensor_registers::sync_mode, sync_mode)) return code;
    return apply_sync_period(sync_mode);
}

int device_ops::set_batch_on(setting_value value) {
    if (value.size != value_size || !value.data) return TRQ5_ERR_INVALID_ARGUMENT;
    // Only the first byte is read, as a signed value. It is checked before the setting change
    // begins, so a refused value opens no change.
    const std::int8_t mode = value.first_byte();
    // Any other value would store a batch state the sensor does not know.
    if (mode != 0 && mode != 1) return TRQ5_ERR_INVALID_ARGUMENT;
    const scope_guard change = begin_setting_change();
    std::uint32_t trigger_mode = 0;
    if (const int code = read_register(sensor_registers::trigger_mode, trigger_mode)) return code;
    if (trigger_mode == 1) trigger_mode = 0;
    // batch_mode is written only after the whole enter or leave sequence has succeeded.
    const int code = mode == 1 ? enter_batch_mode(*this, trigger_mode) : leave_batch_mode(*this);
    if (code != 0) return code;
    return write_register(sensor_registers::batch_mode, static_cast<std::uint32_t>(mode),
                          kit_pauses.batch_mode_switch);
}

int device_ops::set_batch_points(setting_value value) {
    if (value.size != value_size) return TRQ5_ERR_INVALID_ARGUMENT;
    const std::uint32_t points = value.word();
    if (points < fewest_batch_points || points > most_batch_points)
        return TRQ5_ERR_INVALID_ARGUMENT;
    const scope_guard change = begin_setting_change();
    // batch_rows is written only when the batch_points write succeeded.
    if (const int code = write_register(sensor_registers::batch_points, points)) return code;
    return write_register(sensor_registers::batch_rows, points);
}

int device_ops::apply_sync_period(std::uint32_t mode) {
    // Only sync mode 2 gets a nonzero period; every other mode writes 0.
    return write_register(sensor_registers::sync_period,
                          mode == sync_mode_with_period ? shortest_frame_period_us() : 0);
}

std::uint32_t device_ops::shortest_frame_period_us() {
    const int hz = client->settings.get_real_max_hz();
    // For example, 4000 Hz gives 250 us, and a rate of 0 or below gives 0.
    return hz > 0 ? static_cast<std::uint32_t>(static_cast<int>(us_per_second) / hz) : 0;
}
