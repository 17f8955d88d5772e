// The batch read and the IO-triggered wait of device_ops.
#include <chrono>
#include <string>
#include <thread>

#include "corvane/trq5_result_codes.h"
#include "sdk/algo/profile_processor.h"
#include "sdk/api/batch_block_reader.h"
#include "sdk/api/device_ops.h"
#include "sdk/net/kit_pauses.h"
#include "sdk/net/laserclient_cmd.h"
#include "sdk/net/sdk_tools.h"
#include "sdk/net/sensor_registers.h"
#include "sdk/net/trq5_stop_watch.h"

namespace {
// A counter step this small is reported frame by frame.
constexpr std::uint32_t largest_single_step = 3;

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
}  // namespace

int device_ops::wait_io_measure(int timeout_ms) {
    // Any failed read of the frame counter reports 1001, whatever the transfer reported.
    std::uint32_t counter = 0;
    // A negative io_frame means no counter is known yet. The current counter becomes the starting
    // point, so only a later change counts as a new frame.
    if (client->io_frame < 0) {
        if (read_register(sensor_registers::batch_counter, counter) != TRQ5_OK)
            return TRQ5_ERR_NO_SOCKET;
        client->io_frame = static_cast<int>(counter);
    }
    trq5_stop_watch watch;
    watch.start();
    for (;;) {
        sleep_ms(kit_pauses.io_counter_poll);
        if (read_register(sensor_registers::batch_counter, counter) != TRQ5_OK)
            return TRQ5_ERR_NO_SOCKET;
        const auto last = static_cast<std::uint32_t>(client->io_frame);
        if (counter != last) {
            // A step of 1 to 3 is reported as the next frame only. With last 10 and counter 12
            // this gives 11, so later calls catch up one frame at a time. A larger step, or a
            // counter that ran backwards (its unsigned difference is huge), is taken as is.
            if (counter - last <= largest_single_step) counter = last + 1;
            client->io_frame = static_cast<int>(counter);
            get_sdk_tools().log("TRQ5_StartIOMeasure suc = " + std::to_string(counter));
            return 0;
        }
        trq5_stop_watch interval = watch;
        interval.stop();
        // A timeout of 0 or less waits without limit.
        if (timeout_ms > 0 && interval.elapsed_ms() >= timeout_ms) {
            get_sdk_tools().log("TRQ5_StartIOMeasure timeout");
            return TRQ5_ERR_TIMEOUT;
        }
        sleep_ms(kit_pauses.io_counter_poll);
    }
}

int device_ops::read_batch(std::vector<unsigned char>& heights,
                           std::vector<unsigned char>& intensities,
                           std::vector<std::uint32_t>& word0s, std::vector<std::uint32_t>& encoders,
                           std::vector<std::uint64_t>& timestamps, TRQ5_PROFILE_INFO* info,
                           TRQ5_BATCH_RESPONSE* response, std::size_t capacity) {
    // Reads only when the stored batch-mode setting is 1; otherwise nothing is received.
    if (client->settings.get_vals(sensor_registers::batch_mode) != 1)
        return TRQ5_ERR_NOT_BATCH_MODE;
    // Holds the raw block while it is received and converted, so two reads cannot share the
    // buffer.
    std::lock_guard<std::mutex> hold(client->batch_buffers.block_in_use);
    std::vector<unsigned char>& block = client->batch_buffers.block;
    batch_header header;
    const int code = client->recv_batch_data(block, header);
    // A refused batch still goes through conversion, so its header still fills the response.
    if (code != TRQ5_OK && code != TRQ5_ERR_BATCH_REFUSED) return code;

    batch_block_reader reader(client->processor, points_per_profile);
    const int result =
        reader.read(header, block, capacity, {heights, intensities, word0s, encoders, timestamps},
                    info, response);
    // The warning is set here and is not cleared by a later read without a warning.
    if (reader.warned()) client->warning = TRQ5_WARN_BATCH;
    return result;
}

int device_ops::read_batch_into_kept_lists(TRQ5_PROFILE_INFO* info, TRQ5_BATCH_RESPONSE* response,
                                           std::size_t capacity) {
    batch_read_buffers& kept = client->batch_buffers;
    // The lists are cleared first, because the reader appends heights and intensities rather than
    // replacing them.
    kept.clear_lists();
    return read_batch(kept.heights, kept.intensities, kept.word0s, kept.encoders, kept.timestamps,
                      info, response, capacity);
}
