// Registers and commands of the sensor as the pages reach them through the client.
#include <chrono>
#include <cstring>
#include <thread>

#include "app/client/client_direction.h"
#include "app/client/client_registers.h"
#include "app/client/linelaser_client.h"
#include "app/pause_lengths.h"
#include "corvane/trq5_api.h"
#include "sdk/api/trq5_private.h"

namespace {

// Milliseconds that stopMeasure blocks its caller before it asks the kit to stop measuring.
constexpr int stopSettleMs = 20;

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

// Batch mode is checked before the direction, so any call made while the cached batch-mode
// register reads 1 gets TRQ5_ERR_OUT_OF_RANGE. Only writes are served, and any nonzero *value is
// sent as 1. For example, *value 5 turns real-time mode on.
int LinelaserClient::measureSwitch(int set, int* value) {
    if (readRegister(clientRegisters::batchMode) == 1) return TRQ5_ERR_OUT_OF_RANGE;
    if (set != clientDirection::write) return TRQ5_ERR_INVALID_ARGUMENT;
    return trq5_pri_set_realtime_mode(deviceId, *value != 0 ? 1 : 0);
}

int LinelaserClient::rebootController() { return TRQ5_RebootController(deviceId); }

int LinelaserClient::startMeasure(int) { return TRQ5_StartMeasure(deviceId); }

// The 20 ms pause comes first, so every stop blocks the calling thread for at least that long.
int LinelaserClient::stopMeasure() {
    sleepMs(stopSettleMs);
    return TRQ5_StopMeasure(deviceId);
}

int LinelaserClient::saveToController() { return trq5_pri_rewrite_temporary_setting(deviceId); }

// Any nonzero flag is passed as true.
int LinelaserClient::setRegister272(int flag) { return trq5_pri_set_online(deviceId, flag != 0); }

// Only clientDirection::write sends; any other value of send reads into block, which must hold
// length bytes.
int LinelaserClient::ignoreAreaBlock(int send, int sub, void* block, int length) {
    auto* bytes = static_cast<unsigned char*>(block);
    if (send == clientDirection::write)
        return trq5_pri_set_ignore_area(deviceId, sub, bytes, length);
    return trq5_pri_get_ignore_area(deviceId, sub, bytes, length);
}

// Gives -1 when the cached read fails, so a register that truly holds -1 looks the same as a
// failure. Callers that compare with 1 treat a failure as "not 1".
int LinelaserClient::readRegister(int reg) {
    std::int32_t value = 0;
    return trq5_pri_get_cached_reg(deviceId, reg, &value) == TRQ5_OK ? value : -1;
}

int LinelaserClient::accessRegister(int write, int reg, std::uint32_t* value) {
    if (write != 0) return trq5_pri_set_reg(deviceId, reg, *value);
    // The kit leaves the value alone when its read fails.
    *value = 0;
    return trq5_pri_get_reg(deviceId, reg, value);
}

// bytes must point to at least four bytes. They are copied back after either direction, so after a
// read they hold the register value, or zero when the read failed.
int LinelaserClient::accessRegisterBytes(int write, int reg, void* bytes) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    const int code = accessRegister(write, reg, &value);
    std::memcpy(bytes, &value, sizeof value);
    return code;
}

int LinelaserClient::readUserRegisters() { return trq5_pri_read_user_regs(deviceId); }

int LinelaserClient::reflectSetting() { return trq5_pri_reflect_setting(deviceId); }

// The result of TRQ5_Trigger is not checked. Only the code of the image fetch is returned; the
// images, centres and rows go into locals that are released on return.
int LinelaserClient::triggerOnce() {
    TRQ5_Trigger(deviceId);
    sleepMs(pauseLengths::triggerSettle);
    std::vector<std::vector<unsigned char>> images;
    std::vector<std::vector<int>> centres;
    std::vector<std::vector<unsigned char>> extra;
    std::int32_t rows = 0;
    return trq5_pri_get_multi_exposure_images(deviceId, &images, &centres, &extra, &rows);
}
