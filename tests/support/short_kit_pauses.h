// The kit's fixed pauses (sdk/net/kit_pauses.h) as its test programs take them: short. The
// emulator answers at once, so the real lengths would only be waited out. None of them bounds
// the wait for a reply, which the connection's time-out does (support/answer_timeout.h). A test
// whose behaviour under test depends on a pause's length holds a real_kit_pauses for its run.
#pragma once

#include <initializer_list>

#include "sdk/net/kit_pauses.h"

inline void shorten_kit_pauses() {
    constexpr int short_ms = 1;
    kit_pause_lengths& p = kit_pauses;
    for (int* pause : {&p.register_write,
                       &p.register_read,
                       &p.batch_header_request,
                       &p.batch_position,
                       &p.batch_mode_switch,
                       &p.trigger,
                       &p.kit_online,
                       &p.network_apply,
                       &p.raw_reply,
                       &p.raw_short_transfer,
                       &p.raw_long_transfer,
                       &p.identity_write,
                       &p.identity_read,
                       &p.calibration_block_write,
                       &p.calibration_block_read,
                       &p.calibration_table_read,
                       &p.program_read,
                       &p.program_change,
                       &p.program_store,
                       &p.setting_command,
                       &p.model_write,
                       &p.model_read,
                       &p.user_block_write,
                       &p.user_block_read,
                       &p.reply_wait,
                       &p.reconnect,
                       &p.receive_retry,
                       &p.after_receive_reconnect,
                       &p.batch_step,
                       &p.batch_counter_poll,
                       &p.io_counter_poll,
                       &p.data_connection_stop,
                       &p.measurement_stop})
        *pause = short_ms;
}

// The kit's real pauses while it lives, the shortened ones again after. Made before the test
// starts any thread of the kit, ended after the last has stopped.
class real_kit_pauses {
  public:
    real_kit_pauses() : shortened(kit_pauses) { kit_pauses = kit_pause_lengths{}; }
    ~real_kit_pauses() { kit_pauses = shortened; }
    real_kit_pauses(const real_kit_pauses&) = delete;
    real_kit_pauses& operator=(const real_kit_pauses&) = delete;

  private:
    const kit_pause_lengths shortened;
};
