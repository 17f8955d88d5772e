// Setting items through the C interface.
#include <cstdio>

#include "corvane/trq5_api.h"
#include "sdk/api/device_lookup.h"
#include "sdk/api/measurement.h"

int TRQ5_SetSetting(int id, uint8_t depth, TRQ5_TARGET_SETTING target, const void* data,
                    uint32_t size, void*) {
    // Any running measurement is stopped before every setting write, whatever the depth or item.
    // The trailing pointer argument is ignored.
    return with_device(id, [&](mirow_tr_clients& device) {
        measurement(device).stop_if_started();
        // Some items hand the value they actually wrote back to the caller.
        return device.cmd.ops.set_setting(depth, target, const_cast<void*>(data), size);
    });
}

int TRQ5_GetSetting(int id, uint8_t depth, TRQ5_TARGET_SETTING target, void* data, uint32_t size) {
    // Reads leave a running measurement alone.
    return with_device(id, [&](mirow_tr_clients& device) {
        return device.cmd.ops.get_setting(depth, target, data, size);
    });
}

namespace {
// Only type, category and item are set; every other byte of the address is 0.
TRQ5_TARGET_SETTING item_address(uint8_t type, uint8_t category, uint8_t item) {
    return TRQ5_TARGET_SETTING{type, category, item, 0, 0, 0, 0, 0};
}
}  // namespace

// The byte argument after the item is dropped. The code is printed to standard output before it is
// returned.
int TRQ5_2_SetSetting(int id, uint8_t depth, uint8_t type, uint8_t category, uint8_t item, uint8_t,
                      const void* data, uint32_t size) {
    int unused = 0;
    const int code =
        TRQ5_SetSetting(id, depth, item_address(type, category, item), data, size, &unused);
    std::printf("设置 code = %d \n", code);
    return code;
}

int TRQ5_2_GetSetting(int id, uint8_t type, uint8_t category, uint8_t item, uint8_t, void* data,
                      uint32_t size) {
    // Reads always use depth 1, the item depth, so a program change can't be asked for here.
    const int code = TRQ5_GetSetting(id, 1, item_address(type, category, item), data, size);
    std::printf("设置 code = %d \n", code);
    return code;
}
