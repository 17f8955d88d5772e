// Second family: the sensor's identity texts and the record that sums up its geometry.
#include <cstdio>
#include <cstring>
#include <vector>

#include "corvane/trq5_api.h"
#include "sdk/api/device_lookup.h"
#include "sdk/api/trq5_private.h"
#include "sdk/net/sensor_registers.h"

namespace {
// The laser model's z range is divided by this to fill the record's millimetre fields: a z_min of
// 25000 gives a range_low_mm of 25.0.
constexpr double micrometres_per_mm = 1000.0;
// The first family writes 16 characters and a terminating 0 into buffers of this size, which
// the texts then leave whole: every text field here is 32 bytes too.
constexpr std::size_t text_size = 32;
using text_buffer = char[text_size];

// The record's field is cleared before the read, so a failing read leaves it empty instead of
// holding an earlier call's text, and the failure code is passed on unchanged.
int fill_head_model(int id, TRQ5_2_MODEL_INFO& info) {
    text_buffer model = {};
    std::memset(info.head_model, 0, sizeof info.head_model);
    if (const int code = TRQ5_GetHeadModel(id, model)) return code;
    // All 16 bytes may be used, leaving the field unterminated.
    std::memcpy(info.head_model, model, sizeof info.head_model);
    return TRQ5_OK;
}

// Both serial fields are cleared first, so they stay empty when the read fails.
// TRQ5_GetSerialNumber fills the controller buffer first and the head buffer second, so `head`
// goes to head_serial.
int fill_serials(int id, TRQ5_2_MODEL_INFO& info) {
    text_buffer controller = {};
    text_buffer head = {};
    std::memset(info.head_serial, 0, sizeof info.head_serial);
    std::memset(info.controller_serial, 0, sizeof info.controller_serial);
    if (const int code = TRQ5_GetSerialNumber(id, controller, head)) return code;
    // Ties the 32-byte copies to the record's field sizes, so shrinking either field stops the
    // build instead of writing past it.
    static_assert(sizeof info.head_serial == text_size &&
                  sizeof info.controller_serial == text_size);
    std::memcpy(info.head_serial, head, text_size);
    std::memcpy(info.controller_serial, controller, text_size);
    return TRQ5_OK;
}

void fill_version(TRQ5_2_MODEL_INFO& info) {
    const TRQ5_VERSION_INFO version = TRQ5_GetVersion();
    std::memset(info.kit_version, 0, sizeof info.kit_version);
    std::snprintf(info.kit_version, sizeof info.kit_version, "%d.%d.%d.%d", version.major_number,
                  version.minor_number, version.revision_number, version.build_number);
}

// Fills the record in order and stops at the first failing step, so later fields keep what the
// caller had in them. Head model and serial failures pass their own codes; register and laser
// model failures give -1.
int fill_model_infos(mirow_tr_clients& device, int id, TRQ5_2_MODEL_INFO& info) {
    if (const int code = fill_head_model(id, info)) return code;
    // These four never stop the fill. A failure shows up inside the value: point_set_count holds
    // the negated setting code, and y_pitch_mm holds -1.0.
    info.point_set_count = TRQ5_2_ProfilePointSetCount(id, nullptr);
    info.profile_width = TRQ5_2_ProfileDataWidth(id, nullptr);
    info.x_pitch_mm = TRQ5_2_ProfileData_XPitch(id, nullptr);
    info.y_pitch_mm = TRQ5_2_ProfileData_YPitch(id, nullptr);
    if (const int code = fill_serials(id, info)) return code;
    // The encoder is -1 when its register read fails, and the fill goes on.
    info.encoder = TRQ5_2_GetCurrentEncoder(id, nullptr);
    std::uint32_t counter = 0;
    if (trq5_pri_get_reg(id, sensor_registers::batch_counter, &counter) != TRQ5_OK) return -1;
    // The register's u32 is reinterpreted as signed, so counts above 2147483647 read as negative.
    info.batch_counter = static_cast<int32_t>(counter);
    fill_version(info);

    tr_laser_reg::laser_model fresh{};
    if (device.cmd.read_laser_model(&fresh) != TRQ5_OK) return -1;
    info.range_low_mm = fresh.z_min / micrometres_per_mm;
    info.range_high_mm = fresh.z_max / micrometres_per_mm;

    // The first and last x positions are kept only when the axis has exactly profile_width
    // entries. A width of -1, or any other mismatch, leaves x_first_mm and x_last_mm untouched.
    const std::vector<double> axis =
        laserclient_cmd::make_x_axis(info.profile_width, info.x_pitch_mm);
    if (!axis.empty() && axis.size() == static_cast<std::size_t>(info.profile_width)) {
        info.x_first_mm = axis.front();
        info.x_last_mm = axis.back();
    }
    return TRQ5_OK;
}
}  // namespace

// Returns one static buffer shared by every call and every id, so each call overwrites the text an
// earlier call returned. The buffer is cleared even when the read then fails and null is returned.
char* TRQ5_2_GetModels(int id) {
    static text_buffer models;
    std::memset(models, 0, text_size);
    text_buffer model = {};
    if (TRQ5_GetHeadModel(id, model) != TRQ5_OK) return nullptr;
    std::memcpy(models, model, text_size);
    return models;
}

// Same shared static buffer pattern as TRQ5_2_GetModels; the second argument is ignored and only
// the head serial is returned.
char* TRQ5_2_GetHeaderSerial(int id, int) {
    static text_buffer serial;
    std::memset(serial, 0, text_size);
    text_buffer controller = {};
    text_buffer head = {};
    if (TRQ5_GetSerialNumber(id, controller, head) != TRQ5_OK) return nullptr;
    std::memcpy(serial, head, text_size);
    return serial;
}

// A null record returns TRQ5_OK without reading anything.
int TRQ5_2_GetModelInfos(int id, TRQ5_2_MODEL_INFO* info) {
    return with_device(id, [id, info](mirow_tr_clients& device) {
        return info ? fill_model_infos(device, id, *info) : TRQ5_OK;
    });
}
