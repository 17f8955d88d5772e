// The kit's fixed pauses, in ms: how long it waits where the sensor tells it nothing sooner (a
// reply not yet ready, a setting being stored, a connection being torn down). The sensor needs
// them. They are listed here, in one place, so that test programs, whose emulator answers at
// once, can shorten those whose length no test checks; waiting them out would otherwise take
// much of a test run. The kit never changes them; a test program sets them before it starts any
// thread. Internal: outside programs always get these lengths.
#pragma once

struct kit_pause_lengths {
    // Between sending a command and reading its reply.
    int register_write = 2;
    int register_read = 10;
    int batch_header_request = 5;
    int batch_position = 3;
    // The registers that switch batch mode and the trigger source with it.
    int batch_mode_switch = 10;
    // The software trigger ahead of a profile or image request.
    int trigger = 20;
    int kit_online = 20;
    // The sensor reconfigures its network interface before it answers.
    int network_apply = 500;
    // A reply read as it comes, unchecked; a raw transfer without a pause of its caller's, of
    // fewer than 32 bytes or of more.
    int raw_reply = 2;
    int raw_short_transfer = 10;
    int raw_long_transfer = 50;
    // Block commands.
    int identity_write = 50;
    int identity_read = 10;
    int calibration_block_write = 50;
    int calibration_block_read = 30;
    int calibration_table_read = 50;
    int program_read = 30;
    int program_change = 10;
    // The sensor stores the setting before it answers.
    int program_store = 1000;
    int setting_command = 10;
    int model_write = 50;
    int model_read = 40;
    int user_block_write = 500;
    int user_block_read = 50;

    // Between the passes that wait for a late reply (at most 50 of them).
    int reply_wait = 50;
    // Before and after the command socket is opened again.
    int reconnect = 300;
    // Between receive attempts of a block that ends in a terminator, and after the reconnect
    // that follows its time-out.
    int receive_retry = 10;
    int after_receive_reconnect = 100;
    // Before each positioning attempt and between the reads of a batch.
    int batch_step = 50;
    // Between reads of the frame counter while waiting for the next batch or IO frame.
    int batch_counter_poll = 30;
    int io_counter_poll = 20;
    // After the data connection closes, so that the sensor sees it closed.
    int data_connection_stop = 50;
    // Before the stop of a measurement that a mode switch or a setting change ends.
    int measurement_stop = 20;
};

inline kit_pause_lengths kit_pauses;
