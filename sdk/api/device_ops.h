// Per-device operations that translate the kit's requests into register transactions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

class laserclient_cmd;
struct TRQ5_BATCH_RESPONSE;
struct TRQ5_PROFILE_INFO;

class device_ops {
  public:
    // Result when a register transaction of an operation failed.
    static constexpr int code_transfer_failed = 3090;
    // The sensor refused a batch position.
    static constexpr int code_position_refused = 5002;
    // The sensor answered a batch position with 2; batch reads accept it between blocks.
    static constexpr int code_position_two = 5003;

    // A batch read while the register image says batch mode is not on.
    static constexpr int code_not_batch_mode = 32897;
    // Left in the connection when a batch read saw more warnings than its size allows.
    static constexpr int code_batch_warning = 6001;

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

    laserclient_cmd* client;
    int points_per_profile = 4096;
};
