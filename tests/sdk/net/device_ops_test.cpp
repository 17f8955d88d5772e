// The batch and measurement operations of device_ops, against the sensor emulator on
// 127.0.2.41 to 127.0.2.43.
#include "sdk/api/device_ops.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "emulator/sensor_emulator.h"
#include "sdk/net/emulated_sensor.h"

namespace {

using emulator::fault_kind;
using frame_fields = std::vector<std::uint32_t>;

// Batch control goes out as command 0xA0 with 277 in the low 16 bits of the register field, the
// argument in the high 16 bits and value 0. For 2 that field is 131072 + 277 = 131349.
TEST(DeviceOps, BatchControlWritesZeroToTheAreasPositionRegister) {
    emulated_sensor s("127.0.2.41");
    s.sensor.state().add_batch({0, 3});
    EXPECT_EQ(s.cmd.ops.write_batch_control(2), 0);  // empties the sensor's batch memory
    // A reply naming the wrong register fails the call with code_transfer_failed, yet the frame
    // still reaches the sensor's log.
    s.sensor.inject({fault_kind::wrong_register, 0xA0, {}});
    EXPECT_EQ(s.cmd.ops.write_batch_control(0), device_ops::code_transfer_failed);
    EXPECT_EQ(s.frames(), (std::vector<frame_fields>{{0xA0, (2u << 16) | 277, 0}, {0xA0, 277, 0}}));
}

TEST(DeviceOps, BatchPositionMapsTheSensorsAnswer) {
    // The short-reply case waits out a time-out, hence cut_reply_timeout_ms.
    emulated_sensor s("127.0.2.42", cut_reply_timeout_ms);
    const std::uint32_t batch = s.sensor.state().add_batch({0, 3});
    const struct {
        const char* name;
        std::uint32_t batch;
        int profile;
        bool broken_reply;
        int code;
    } cases[] = {
        {"profile held", batch, 1, false, 0},
        {"past the profiles so far", batch, 3, false, device_ops::code_position_two},
        {"unknown batch", batch + 7, 0, false, device_ops::code_position_refused},
        {"transfer failed", batch, 1, true, device_ops::code_transfer_failed},
    };
    // Traffic is cleared per case, so exactly one 0xA1 frame is expected: profile in the high half
    // beside 277, batch as the value.
    for (const auto& c : cases) {
        s.sensor.clear_traffic();
        if (c.broken_reply) s.sensor.inject({fault_kind::short_reply, 0xA1, {}, 5});
        EXPECT_EQ(s.cmd.ops.set_batch_dist(static_cast<int>(c.batch), c.profile), c.code) << c.name;
        EXPECT_EQ(
            s.frames(),
            (std::vector<frame_fields>{{0xA1, (std::uint32_t(c.profile) << 16) | 277, c.batch}}))
            << c.name;
    }
}

TEST(DeviceOps, MeasureStartAndStopWriteOneToTheirRegisters) {
    emulated_sensor s("127.0.2.43");
    // Start writes 1 to register 141; stop writes 1 to register 142.
    EXPECT_EQ(s.cmd.ops.start_or_stop_measure(true), 0);
    EXPECT_EQ(s.cmd.ops.start_or_stop_measure(false), 0);
    s.sensor.inject({fault_kind::wrong_register, 0xA0, {}});
    EXPECT_EQ(s.cmd.ops.start_or_stop_measure(false), device_ops::code_transfer_failed);
    EXPECT_EQ(s.frames(),
              (std::vector<frame_fields>{{0xA0, 141, 1}, {0xA0, 142, 1}, {0xA0, 142, 1}}));
}

}  // namespace
