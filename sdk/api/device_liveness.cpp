/*
 * Two register reads through the command connection. The heartbeat value is handed to the caller,
 * and the alive flag is turned into a result code. A failing read's code is passed through
 * unchanged.
 */
#include "sdk/api/device_liveness.h"

#include "corvane/trq5_result_codes.h"
#include "sdk/net/laserclient_cmd.h"
#include "sdk/net/sensor_registers.h"

int device_liveness::heartbeat(laserclient_cmd& connection, std::uint32_t* value) {
    std::uint32_t word = 0;
    const int code = connection.ops.read_register(sensor_registers::heartbeat, word);
    if (code == TRQ5_OK) *value = word;
    return code;
}

int device_liveness::check_alive(laserclient_cmd& connection) {
    std::uint32_t word = 0;
    const int code = connection.ops.read_register(sensor_registers::alive, word);
    if (code != TRQ5_OK) return code;
    return word == 0 ? TRQ5_ERR_NO_SOCKET : TRQ5_OK;
}
