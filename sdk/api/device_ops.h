// Per-device operations that translate the kit's requests into register transactions.
#pragma once

#include <cstdint>

class laserclient_cmd;

class device_ops {
  public:
    // Result when a register transaction of an operation failed.
    static constexpr int code_transfer_failed = 3090;
    // The sensor refused a batch position.
    static constexpr int code_position_refused = 5002;
    // The sensor answered a batch position with 2; batch reads accept it between blocks.
    static constexpr int code_position_two = 5003;

    explicit device_ops(laserclient_cmd* connection);
    ~device_ops();

    // Resets the batch read position of one area (sub) of the batch memory.
    int write_batch_control(int sub);
    // Moves the batch read pointer to batch `value`, profile `sub`.
    int set_batch_dist(int value, int sub);
    int start_or_stop_measure(bool start);

    laserclient_cmd* client;
    int points_per_profile = 4096;
};
