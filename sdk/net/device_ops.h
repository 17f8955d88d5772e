// Per-device operations that translate the kit's requests into register transactions. The
// command connection holds one (laserclient_cmd::ops), so the class is declared here, beside
// it; its batch and measurement transactions are what the connection itself calls, while the
// setting translation is implemented by the interface layer (sdk/api), which includes it as
// sdk/api/device_ops.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "corvane/trq5_records.h"
#include "corvane/trq5_result_codes.h"
#include "sdk/net/kit_pauses.h"

class laserclient_cmd;
class scope_guard;
struct setting_value;
struct TRQ5_BATCH_RESPONSE;
struct TRQ5_PROFILE_INFO;

class device_ops {
  public:
    // A register transaction of an operation failed.
    static constexpr int code_transfer_failed = TRQ5_ERR_TRANSFER;
    // The sensor refused a batch position.
    static constexpr int code_position_refused = TRQ5_ERR_BATCH_REFUSED;
    // The sensor answered a batch position with 2; batch reads accept it between blocks.
    static constexpr int code_position_two = TRQ5_ERR_BATCH_POSITION_END;

    explicit device_ops(laserclient_cmd* connection);
    ~device_ops();

    // Resets the batch read position of one area (sub) of the batch memory.
    int write_batch_control(int sub);
    // Moves the batch read pointer to batch `value`, profile `sub`.
    int set_batch_dist(int value, int sub);
    int start_or_stop_measure(bool start);

    // Waits until the sensor's IO frame counter moves on; 1001 when it cannot be read, 4100
    // after timeout_ms (no limit when it is 0 or below).
    int wait_io_measure(int timeout_ms);
    // Reads one batch block and converts its profiles: heights and intensities are appended,
    // the per-profile lists resized to the block's profile count. A block with more profiles
    // than `capacity` fails with 4099 and writes nothing.
    int read_batch(std::vector<unsigned char>& heights, std::vector<unsigned char>& intensities,
                   std::vector<std::uint32_t>& word0s, std::vector<std::uint32_t>& encoders,
                   std::vector<std::uint64_t>& timestamps, TRQ5_PROFILE_INFO* info,
                   TRQ5_BATCH_RESPONSE* response,
                   std::size_t capacity = std::numeric_limits<std::size_t>::max());
    // read_batch into the device's kept lists (laserclient_cmd::batch_buffers), emptied first;
    // the caller holds their lists_in_use until it has copied them out.
    int read_batch_into_kept_lists(TRQ5_PROFILE_INFO* info, TRQ5_BATCH_RESPONSE* response,
                                   std::size_t capacity = std::numeric_limits<std::size_t>::max());

    // Setting items: depth 1 writes or reads one item, depth 2 (writes only) changes the
    // active program. A write may copy the value it actually wrote back into `data`.
    int set_setting(std::uint8_t depth, TRQ5_TARGET_SETTING target, void* data, std::uint32_t size);
    int get_setting(std::uint8_t depth, TRQ5_TARGET_SETTING target, void* data, std::uint32_t size);

    // Item operations that other parts of the kit call directly.
    int set_trigger_mode(setting_value value);
    int set_sampling_frequency(setting_value value);
    // First byte 1 switches batch mode on, 0 off.
    int set_batch_on(setting_value value);
    int set_batch_points(setting_value value);
    // Register 260: the shortest frame period while the synchronisation mode is 2, else 0.
    int apply_sync_period(std::uint32_t mode);
    // 1000000 / the frame-rate limit of the register image, in µs; 0 when the limit is 0
    // (an exposure of about a second or more), which leaves no period to enforce.
    std::uint32_t shortest_frame_period_us();

    // Register access of the kit outside the connection class: a write with a pause of
    // delay_ms, a read (value 0 in the request) with the register read's; the connection's codes
    // pass unchanged.
    int write_register(std::uint32_t reg, std::uint32_t value,
                       int delay_ms = kit_pauses.register_write);
    int read_register(std::uint32_t reg, std::uint32_t& value);
    // Marks one setting change for the connection until the returned guard ends.
    scope_guard begin_setting_change();

    laserclient_cmd* client;
    int points_per_profile = 4096;
};
