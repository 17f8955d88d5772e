// Second family: single profiles, profile counts and the pitches of the profile grid.
#include <cstdio>

#include "corvane/trq5_api.h"
#include "sdk/api/device_lookup.h"
#include "sdk/api/trq5_private.h"
#include "sdk/net/delivered_rows.h"
#include "sdk/net/sensor_registers.h"

namespace {
// The outline transfer is asked for this many points, so `profile` must hold 4096 values.
constexpr int profile_points = 4096;
// Pitch registers count in 1/100000 mm: a register value of 2500 gives 0.025 mm.
constexpr double register_units_per_mm = 100000.0;
// The batch size item of program 0: type 16, category 0, item 10.
constexpr std::uint8_t program_type = 16;
constexpr std::uint8_t trigger_category = 0;
constexpr std::uint8_t batch_points_item = 10;
}  // namespace

// Refuses with the out-of-range code while the batch busy register is nonzero; a failing busy read
// gives -1. The encoder is read before the profile, and its -1 on failure is stored without
// stopping.
int TRQ5_2_GetSingleProfile(int id, int32_t* profile, int* encoder) {
    std::uint32_t busy = 0;
    if (trq5_pri_get_reg(id, sensor_registers::batch_busy, &busy) != TRQ5_OK) return -1;
    if (busy != 0) return TRQ5_ERR_OUT_OF_RANGE;
    *encoder = TRQ5_2_GetCurrentEncoder(id, nullptr);
    return trq5_pri_get_outline(id, profile, profile_points);
}

int TRQ5_2_GetCurrentEncoder(int id, void*) {
    std::uint32_t value = 0;
    if (trq5_pri_get_reg(id, sensor_registers::encoder_count, &value) != TRQ5_OK) return -1;
    return static_cast<int>(value);
}

int TRQ5_2_ProfilePointSetCount(int id, void*) {
    std::int32_t count = 0;
    const int code = TRQ5_2_GetSetting(id, program_type, trigger_category, batch_points_item, 0,
                                       &count, sizeof count);
    // A failing setting read returns the code negated, so errors come back as negative counts.
    return code == TRQ5_OK ? count : -code;
}

// Rows the last batch result delivered, after delivered_rows applies the current settings; -1 is
// the lookup's fallback for an id with no open device.
int TRQ5_2_ProfilePointCount(int id, void*) {
    return with_device(id, -1, [](mirow_tr_clients& device) {
        const auto received = static_cast<int>(device.cmd.batch_result.count);
        return delivered_rows(device.cmd.settings, received).count;
    });
}

// 4096 for an id with no open device.
int TRQ5_2_ProfileDataWidth(int id, void*) { return trq5_pri_get_point_counts(id).profile_points; }

double TRQ5_2_ProfileData_XPitch(int id, void*) {
    std::uint32_t pitch = 0;
    const int code = TRQ5_GetXpitch(id, &pitch);
    // On failure the result code itself is returned, converted to a double.
    return code == TRQ5_OK ? pitch / register_units_per_mm : code;
}

double TRQ5_2_ProfileData_YPitch(int id, void*) {
    std::uint32_t on = 0;
    std::uint32_t interval = 0;
    // -1.0 when either read fails or the y interval is switched off.
    if (trq5_pri_get_reg(id, sensor_registers::y_interval_on, &on) != TRQ5_OK || on == 0)
        return -1.0;
    if (trq5_pri_get_reg(id, sensor_registers::y_interval, &interval) != TRQ5_OK) return -1.0;
    return interval / register_units_per_mm;
}
