/*
 * Implements the device operations over a command connection: register reads and writes through
 * its key set and get calls, and the batch positioning and measure start or stop built on them.
 * The batch and measure calls turn any failed transfer into TRQ5_ERR_TRANSFER.
 */
#include "sdk/api/device_ops.h"

#include "corvane/trq5_result_codes.h"
#include "sdk/net/laserclient_cmd.h"
#include "sdk/net/sensor_registers.h"

device_ops::device_ops(laserclient_cmd* connection) : client(connection) {}

device_ops::~device_ops() = default;

int device_ops::write_register(std::uint32_t reg, std::uint32_t value, int delay_ms) {
    return client->set_regkey(reg, value, nullptr, delay_ms, false, 0);
}

int device_ops::read_register(std::uint32_t reg, std::uint32_t& value) {
    value = 0;
    return client->trtcp_get(reg, value, kit_pauses.register_read, false, nullptr, 0);
}

int device_ops::write_batch_control(int sub) {
    // The sub-index goes in the upper 16 bits; sub 1 addresses batch_position plus 0x10000.
    const std::uint32_t reg =
        (static_cast<std::uint32_t>(sub) << 16) + sensor_registers::batch_position;
    return write_register(reg, 0) == TRQ5_OK ? 0 : TRQ5_ERR_TRANSFER;
}

int device_ops::set_batch_dist(int value, int sub) {
    std::uint32_t word = static_cast<std::uint32_t>(value);
    const int code = client->trtcp_set_block(
        laserclient_cmd::cmd_read, static_cast<std::uint32_t>(sub),
        sensor_registers::batch_position, word, kit_pauses.batch_position, nullptr);
    if (code != TRQ5_OK) return TRQ5_ERR_TRANSFER;
    // The sensor answers in the same word: 0 accepted, 2 at the end of the batch, anything else
    // refused.
    if (word == 0) return 0;
    return word == 2 ? TRQ5_ERR_BATCH_POSITION_END : TRQ5_ERR_BATCH_REFUSED;
}

int device_ops::start_or_stop_measure(bool start) {
    const std::uint32_t reg =
        start ? sensor_registers::measure_start : sensor_registers::measure_stop;
    return write_register(reg, 1) == TRQ5_OK ? 0 : TRQ5_ERR_TRANSFER;
}
