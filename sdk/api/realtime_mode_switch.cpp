/*
 * Switches the sensor between profile mode and camera-image mode through register reads and writes
 * on the client's device_ops. apply first checks batch_mode, trigger_source and batch_busy, then
 * writes the line source and image output for the chosen mode. It writes the exposure output only
 * when imaging_mode reads 1.
 */
#include "sdk/api/realtime_mode_switch.h"

#include <cstdint>

#include "corvane/trq5_result_codes.h"
#include "sdk/net/laserclient_cmd.h"
#include "sdk/net/sensor_registers.h"

namespace {

// The register values written for one mode.
struct mode_writes {
    unsigned line_source;
    unsigned image_output;
    unsigned exposure_output;  // written only while multiple exposure is on
};
constexpr mode_writes camera_image_writes{0, 1, 3};
constexpr mode_writes profile_writes{5, 0, 1};
}  // namespace

realtime_mode_switch::realtime_mode_switch(laserclient_cmd& connection) : client(connection) {}

int realtime_mode_switch::read(unsigned reg, unsigned& value) {
    std::uint32_t word = 0;
    // value is overwritten even when the read fails.
    const int code = client.ops.read_register(reg, word);
    value = word;
    return code;
}

int realtime_mode_switch::write(unsigned reg, unsigned value) {
    return client.ops.write_register(reg, value);
}

// The readiness checks and the mode check all come before any write. A failure after a write
// leaves the earlier writes in place.
int realtime_mode_switch::apply(int mode) {
    unsigned value = 0;
    if (const int code = read(sensor_registers::batch_mode, value)) return code;
    if (value == 1) return TRQ5_ERR_OUT_OF_RANGE;
    if (const int code = read(sensor_registers::trigger_source, value)) return code;
    if (value != 1) return TRQ5_ERR_OUT_OF_RANGE;
    if (const int code = read(sensor_registers::batch_busy, value)) return code;
    if (value != 0) return TRQ5_ERR_OUT_OF_RANGE;

    if (mode != profile_mode && mode != camera_image_mode) return TRQ5_ERR_INVALID_ARGUMENT;
    const mode_writes& writes = mode == profile_mode ? profile_writes : camera_image_writes;
    if (const int code = write(sensor_registers::line_source, writes.line_source)) return code;
    if (const int code = write(sensor_registers::image_output, writes.image_output)) return code;

    if (const int code = read(sensor_registers::imaging_mode, value)) return code;
    if (value == 1) return write(sensor_registers::exposure_output, writes.exposure_output);
    return TRQ5_OK;
}
