// Batch transactions of the command connection: the batch data request and the one-batch
// receive that collects a whole batch into a batch_record.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "corvane/trq5_records.h"
#include "corvane/trq5_result_codes.h"
#include "sdk/net/batch_block.h"
#include "sdk/net/kit_pauses.h"
#include "sdk/net/laserclient_cmd.h"
#include "sdk/net/sdk_tools.h"
#include "sdk/net/sensor_registers.h"
#include "sdk/net/trq5_stop_watch.h"

namespace {

// How many times the batch position is sent before the receive gives up as failed; each try waits
// one batch_step pause first.
constexpr int position_attempts = 5;
// Extra time beyond register 309 before a batch without new profiles is given up.
constexpr std::uint32_t batch_timeout_margin_ms = 50;
// Register 294 answering all ones counts as unreadable: read_batch_counter reads once more, and
// check_batch_ready reports the batch as not ready.
constexpr std::uint32_t counter_unreadable = 0xFFFFFFFF;
// Further behind than this, the waiting receive jumps to the newest batch.
constexpr std::uint32_t largest_step_in_order = 15;
constexpr char block_terminator[] = "MESSTP,OK,end\r\n";
// The size leaves out the string's closing NUL, so it counts the 15 characters of the terminator.
constexpr int block_terminator_size = sizeof block_terminator - 1;

// Values of batch_record::status: receiving while blocks still come, incomplete when the batch
// settled short or its time limit passed, failed after an error, complete when every announced
// profile arrived.
constexpr std::uint32_t status_receiving = 0;
constexpr std::uint32_t status_incomplete = 8;
constexpr std::uint32_t status_failed = 16;
constexpr std::uint32_t status_complete = 0x10000;

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void log(const std::string& message) { get_sdk_tools().log(message); }

// Register 294, read once more when the sensor answers all ones.
int read_batch_counter(laserclient_cmd& connection, std::uint32_t& value) {
    // Any failed read becomes TRQ5_ERR_NO_SOCKET whatever its code; a second all-ones answer still
    // returns 0 with `value` left at all ones, so callers must test for it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (connection.trtcp_get(sensor_registers::batch_counter, value, kit_pauses.register_read,
                                 false, nullptr, 0) != TRQ5_OK)
            return TRQ5_ERR_NO_SOCKET;
        if (value != counter_unreadable) break;
    }
    return 0;
}

// For example, a top profile number of 100 plus 20 delivered gives 120: complete when the batch
// announces 120 profiles, incomplete when it announces 125.
std::uint32_t settled_status(std::uint32_t last_position, std::uint32_t batch_profiles) {
    return last_position == batch_profiles ? status_complete : status_incomplete;
}

// %f prints six decimals, so 12.5 ms is logged as 12.500000.
std::string fixed_ms(double ms) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", ms);
    return text;
}

}  // namespace

int laserclient_cmd::recv_batch_data(byte_vector& body, batch_header& header) {
    // trans_mutex keeps the header request, its body and the block together; send_recv takes
    // io_mutex only for its own frame. The reply's value is the header's length.
    std::lock_guard<std::mutex> guard(trans_mutex);
    std::uint32_t length = 0;
    int code = send_recv(cmd_read, sensor_registers::batch_header, length,
                         kit_pauses.batch_header_request);
    if (code != TRQ5_OK) return code;
    if (!is_batch_header_length(length)) {
        // Nothing of this answer can be read safely; drop it whole.
        log("recv batch data header length " + std::to_string(length));
        flush_recv();
        return TRQ5_ERR_MALFORMED;
    }
    // Without the end test, the header body must arrive at exactly `length` bytes.
    code = recv_body(&body, static_cast<int>(length), false);
    log("recv batch data " + std::to_string(length) + ": " + std::to_string(body.size()));
    if (get_sdk_tools().log_enabled.load())
        log("recv batch data : " +
            sdk_tools::hex_dump(body.data(), static_cast<int>(body.size()), ""));
    // A short body passes on the receive's own code, or TRQ5_ERR_MALFORMED when the receive
    // reported success.
    if (body.size() != length) return code != TRQ5_OK ? code : TRQ5_ERR_MALFORMED;

    decode_batch_header(header, body.data(), static_cast<int>(body.size()));
    // The header is decoded before this test, so a caller that gets the refusal still sees what
    // the sensor announced.
    if (header.profile_count == 0) return TRQ5_ERR_BATCH_REFUSED;

    const std::size_t expected =
        batch_block::expected_length(header.profile_count, header.has_intensity != 0);
    body.clear();
    body.reserve(expected);
    // The expected length is the cap: a block longer than the header announced fails as malformed
    // after the input is flushed. Any code other than a time-out is returned without flushing
    // here.
    code = recv_until(&body, block_terminator, block_terminator_size, timeout_ms, 0, expected);
    if (code == TRQ5_ERR_TIMEOUT) {
        flush_recv();
        return code;
    }
    log("recv batch data body bodylen: " + std::to_string(expected));
    log("recv batch data body recvlen: " + std::to_string(body.size()));
    return code;
}

int laserclient_cmd::recv_batch_block(batch_record& record, TRQ5_BATCH_RESPONSE& response,
                                      TRQ5_PROFILE_INFO& info) {
    const batch_read_buffers& read = batch_buffers;
    // read_batch_into_kept_lists fills the shared buffers, so the lock is held until they are
    // copied; otherwise another read could overwrite them first.
    std::lock_guard<std::mutex> hold(batch_buffers.lists_in_use);
    int code = ops.read_batch_into_kept_lists(&info, &response);
    // Only a time-out gets a second read; every other failure is returned at once.
    if (code == TRQ5_ERR_TIMEOUT) code = ops.read_batch_into_kept_lists(&info, &response);
    if (code != TRQ5_OK) return code;

    // The profiles are appended rather than replacing the record's lists; recv_one_batch empties
    // the lists when a receive starts.
    record.heights.insert(record.heights.end(), read.heights.begin(), read.heights.end());
    record.intensities.insert(record.intensities.end(), read.intensities.begin(),
                              read.intensities.end());
    record.encoders.insert(record.encoders.end(), read.encoders.begin(), read.encoders.end());
    record.word0s.insert(record.word0s.end(), read.word0s.begin(), read.word0s.end());
    record.timestamps.insert(record.timestamps.end(), read.timestamps.begin(),
                             read.timestamps.end());
    return TRQ5_OK;
}

int laserclient_cmd::recv_one_batch(batch_record& record) {
    // A receive reports only what it received itself, also when it fails early.
    record.heights.clear();
    record.intensities.clear();
    record.encoders.clear();
    record.word0s.clear();
    record.timestamps.clear();
    record.count = 0;
    record.status = status_receiving;

    std::uint32_t batch = 0;
    std::uint16_t position = 0;
    // A nonzero batch number is positioned at its profile 0. Batch 0 instead writes 0 to the batch
    // control, and `batch` stays 0 until the sensor reports the batch number.
    if (record.batch_no != 0) {
        batch = record.batch_no;
        bool positioned = false;
        for (int attempt = 0; attempt < position_attempts && !positioned; ++attempt) {
            sleep_ms(kit_pauses.batch_step);
            positioned = ops.set_batch_dist(static_cast<int>(batch), position) == 0;
        }
        if (!positioned) {
            log("set_batch_dist err time = " + std::to_string(record.batch_no));
            record.status = status_failed;
            return 0;
        }
    } else if (ops.write_batch_control(0) != 0) {
        record.status = status_failed;
        return 0;
    }
    log("recv_one_batch = " + std::to_string(batch));

    // The limit comes from the cached register image, not from the sensor. A value of 0 means no
    // limit; 300 ms becomes 350 ms.
    std::uint32_t limit = settings.get_vals(sensor_registers::batch_timeout);
    if (limit != 0) limit += batch_timeout_margin_ms;

    // The watch measures the time since profiles last arrived. Only a wait without new profiles is
    // compared against the limit.
    trq5_stop_watch watch;
    watch.start();
    log("_trq5_stop_watch.start()");
    for (;;) {
        TRQ5_BATCH_RESPONSE response{};
        TRQ5_PROFILE_INFO info{};
        const int code = recv_batch_block(record, response, info);
        // A time-out after both reads ends the receive as failed; the position is sent again
        // first, and the only difference its outcome makes is the message logged.
        if (code == TRQ5_ERR_TIMEOUT &&
            ops.set_batch_dist(static_cast<int>(batch), position) != TRQ5_OK) {
            log("set batch_dist fail ...");
            record.status = status_failed;
            return 0;
        }
        if (code != TRQ5_OK) {
            record.status = status_failed;
            log("cb_onttime_batch err 2 ... null");
            return 0;
        }

        const std::uint32_t delivered = response.byGetProfileCount;
        if (delivered > 0) {
            watch.restart();
            log("_trq5_stop_watch.restart()");
            record.count += delivered;
            record.batch_no = response.dwGetBatchNo;
            // The position after the last profile delivered: top profile 0 with 50 delivered gives
            // 50, which settles as complete when the batch holds 50 profiles.
            const std::uint32_t next = response.dwGetBatchTopProfileNo + delivered;
            if (response.byCurrentBatchCommited == 1) {
                record.status = settled_status(next, response.dwGetBatchProfileCount);
                return 0;
            }
            batch = response.dwGetBatchNo;
            position = static_cast<std::uint16_t>(next);
            const int moved = ops.set_batch_dist(static_cast<int>(batch), position);
            // The end-of-batch answer is accepted here: the loop goes on reading until the sensor
            // commits the batch.
            if (moved != TRQ5_OK && moved != TRQ5_ERR_BATCH_POSITION_END) {
                log("set batch_dist fail ...");
                record.status = status_failed;
                return 0;
            }
            log("recv_one_batch con ...");
            record.status = status_receiving;
            sleep_ms(kit_pauses.batch_step);
            continue;
        }

        // When no new profiles came and the batch is committed, the status is settled from the top
        // profile number alone.
        if (response.byCurrentBatchCommited == 1) {
            record.status =
                settled_status(response.dwGetBatchTopProfileNo, response.dwGetBatchProfileCount);
            return 0;
        }
        watch.stop();
        log("_trq5_stop_watch.stop()");
        const double elapsed = watch.elapsed_ms();
        watch.start();
        log("_trq5_stop_watch.stop() = " + fixed_ms(elapsed));
        // Running out of time is reported as incomplete, not failed; the profiles received so far
        // stay in the record.
        if (limit != 0 && elapsed >= limit) {
            log("batch time out.......");
            record.status = status_incomplete;
            return 0;
        }
        sleep_ms(kit_pauses.batch_step);
    }
}

int laserclient_cmd::receive_batch() {
    // Resetting batch_no makes recv_one_batch take its first-batch path.
    batch_result.count = 0;
    batch_result.batch_no = 0;
    return recv_one_batch(batch_result);
}

int laserclient_cmd::recv_batch_all_datas() {
    // `awaited` aliases batch_result.batch_no, so the value settled here is the batch that
    // check_batch_ready receives.
    std::uint32_t& awaited = batch_result.batch_no;
    std::uint32_t counter = 0;
    for (;;) {
        if (sock.load() == platform::no_socket) return TRQ5_ERR_MALFORMED;
        if (read_batch_counter(*this, counter) != 0) return TRQ5_ERR_NO_SOCKET;
        if (counter == awaited) {
            sleep_ms(kit_pauses.batch_counter_poll);
            continue;
        }
        log("recv_batch_all_datas now_sval = " + std::to_string(counter));
        log("recv_batch_all_datas reqframe = " + std::to_string(awaited));
        // When no batch is awaited, the first counter that moves only sets the starting point, and
        // the loop waits for the counter to move again.
        if (awaited == 0) {
            awaited = counter;  // the first value only marks where to start
            continue;
        }
        break;
    }
    // The subtraction is unsigned. With 10 awaited, a counter of 12 (2 behind) receives batch 11,
    // while a counter of 30 (20 behind) jumps to 30. A counter below the awaited batch wraps to a
    // large difference and also jumps.
    awaited = counter - awaited <= largest_step_in_order ? awaited + 1 : counter;
    return check_batch_ready(batch_result);
}

int laserclient_cmd::check_batch_ready(batch_record& record) {
    std::uint32_t counter = 0;
    if (read_batch_counter(*this, counter) != 0) return TRQ5_ERR_NO_SOCKET;
    // Ready means the counter has reached the record's batch. Batch 0 passes this test unless the
    // counter is unreadable.
    if (counter == counter_unreadable || counter < record.batch_no) return TRQ5_ERR_BATCH_NOT_READY;
    return recv_one_batch(record);
}
