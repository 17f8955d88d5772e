#include "sdk/api/io_measure_arm.h"

#include "corvane/trq5_result_codes.h"
#include "sdk/net/laserclient_cmd.h"
#include "sdk/net/sensor_registers.h"

namespace {
constexpr int write_delay_ms = 2;

int write_mode(laserclient_cmd& connection, unsigned mode) {
    return connection.set_regkey(sensor_registers::io_mode, mode, nullptr, write_delay_ms, false,
                                 0);
}
}  // namespace

int io_measure_arm::run(laserclient_cmd& connection, int timeout_ms, int keep) {
    if (write_mode(connection, armed) != TRQ5_OK) return TRQ5_ERR_TRANSFER;
    const int waited = connection.ops.wait_io_measure(timeout_ms);
    if (keep == 0 && write_mode(connection, disarmed) != TRQ5_OK) return TRQ5_ERR_TRANSFER;
    return waited;
}
