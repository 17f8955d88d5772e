/*
 * Writes the armed IO mode, waits for one IO-triggered frame, and then may write the disarmed
 * mode. A failed mode write becomes the transfer error.
 */
#include "sdk/api/io_measure_arm.h"

#include "corvane/trq5_result_codes.h"
#include "sdk/net/laserclient_cmd.h"
#include "sdk/net/sensor_registers.h"

namespace {
int write_mode(laserclient_cmd& connection, unsigned mode) {
    return connection.ops.write_register(sensor_registers::io_mode, mode);
}
}  // namespace

int io_measure_arm::run(laserclient_cmd& connection, int timeout_ms, int keep) {
    if (write_mode(connection, armed) != TRQ5_OK) return TRQ5_ERR_TRANSFER;
    const int waited = connection.ops.wait_io_measure(timeout_ms);
    // A failed disarm replaces the wait's result with the transfer error, even when the wait
    // succeeded.
    if (keep == 0 && write_mode(connection, disarmed) != TRQ5_OK) return TRQ5_ERR_TRANSFER;
    return waited;
}
