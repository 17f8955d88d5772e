// The two private entries the kit exports.
#include "sdk/api/device_lookup.h"
#include "sdk/api/io_measure_arm.h"
#include "sdk/api/trq5_private.h"

int trq5_pri_startiomeasure(int id, int timeout_ms, int keep) {
    return with_device(id, [&](mirow_tr_clients& device) {
        return io_measure_arm::run(device.cmd, timeout_ms, keep);
    });
}

int trq5_test_add(int, int a, int b) {
    // Wraps at 32 bits instead of overflowing.
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
