// The pauses the application and the kit keep. Every other test program shortens them before
// its tests run; this one runs on gtest's own main, so it reads them as the application and the
// installed kit have them, and a length changed in either table shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "app/pause_lengths.h"
#include "sdk/net/kit_pauses.h"

namespace {

// Holds a reference to the live variable rather than a copy, so the row's address can be tested
// for lying inside the kit's table.
struct kept_pause {
    const char* name;
    const int& length;  // as this program has it
    int ms;
};

TEST(ProductionPauseLengths, TheApplicationAndTheKitKeepTheirLengths) {
    using namespace pauseLengths;
    // Bound by reference so that &kit is the table's own address, which the row count below relies
    // on.
    const kit_pause_lengths& kit = kit_pauses;
    const kept_pause pauses[] = {
        {"acquisitionStart", acquisitionStart, 200},
        {"heartbeatFirstDelay", heartbeatFirstDelay, 1000},
        {"heartbeatPeriod", heartbeatPeriod, 2000},
        {"batchModeRetry", batchModeRetry, 200},
        {"ioArmWait", ioArmWait, 200},
        {"triggerSettle", triggerSettle, 1000},
        {"connectOutcomePoll", connectOutcomePoll, 200},
        {"mainWindowStatusPoll", mainWindowStatusPoll, 200},
        {"defaultViewsDelay", defaultViewsDelay, 300},
        {"settingsStatusPoll", settingsStatusPoll, 500},
        {"settingsClose", settingsClose, 500},
        {"batchStartButton", batchStartButton, 300},
        {"heightViewTick", heightViewTick, 250},
        {"exposureReadBack", exposureReadBack, 300},
        {"maskMessagePoll", maskMessagePoll, 200},
        {"maskReadSettle", maskReadSettle, 100},
        {"kit register_write", kit.register_write, 2},
        {"kit register_read", kit.register_read, 10},
        {"kit batch_header_request", kit.batch_header_request, 5},
        {"kit batch_position", kit.batch_position, 3},
        {"kit batch_mode_switch", kit.batch_mode_switch, 10},
        {"kit trigger", kit.trigger, 20},
        {"kit kit_online", kit.kit_online, 20},
        {"kit network_apply", kit.network_apply, 500},
        {"kit raw_reply", kit.raw_reply, 2},
        {"kit raw_short_transfer", kit.raw_short_transfer, 10},
        {"kit raw_long_transfer", kit.raw_long_transfer, 50},
        {"kit identity_write", kit.identity_write, 50},
        {"kit identity_read", kit.identity_read, 10},
        {"kit calibration_block_write", kit.calibration_block_write, 50},
        {"kit calibration_block_read", kit.calibration_block_read, 30},
        {"kit calibration_table_read", kit.calibration_table_read, 50},
        {"kit program_read", kit.program_read, 30},
        {"kit program_change", kit.program_change, 10},
        {"kit program_store", kit.program_store, 1000},
        {"kit setting_command", kit.setting_command, 10},
        {"kit model_write", kit.model_write, 50},
        {"kit model_read", kit.model_read, 40},
        {"kit user_block_write", kit.user_block_write, 500},
        {"kit user_block_read", kit.user_block_read, 50},
        {"kit reply_wait", kit.reply_wait, 50},
        {"kit reconnect", kit.reconnect, 300},
        {"kit receive_retry", kit.receive_retry, 10},
        {"kit after_receive_reconnect", kit.after_receive_reconnect, 100},
        {"kit batch_step", kit.batch_step, 50},
        {"kit batch_counter_poll", kit.batch_counter_poll, 30},
        {"kit io_counter_poll", kit.io_counter_poll, 20},
        {"kit data_connection_stop", kit.data_connection_stop, 50},
        {"kit measurement_stop", kit.measurement_stop, 20},
    };
    // Each live length must equal its expected milliseconds; the name tells which row differs.
    for (const kept_pause& pause : pauses) EXPECT_EQ(pause.length, pause.ms) << pause.name;

    // A pause added to the kit's table has its row here too.
    const std::less<const void*> before;
    // A row belongs to the kit when its variable's address lies in [&kit, &kit + 1). std::less
    // gives a total order even for pointers into unrelated objects, where the built-in < would be
    // unspecified.
    const auto in_kit_table = [&](const kept_pause& pause) {
        return !before(&pause.length, &kit) && before(&pause.length, &kit + 1);
    };
    const auto kit_rows = std::count_if(std::begin(pauses), std::end(pauses), in_kit_table);
    // With 33 kit rows and a four-byte int the product is 132, so the table must be 132 bytes; a
    // kit field with no row here leaves 32 rows, giving 128, and the check fails.
    EXPECT_EQ(kit_rows * sizeof(int), sizeof(kit_pause_lengths)) << "a kit pause without its row";
}

}  // namespace
