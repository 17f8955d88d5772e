// The batch thread's read of one batch after its trigger: block after block into the batch
// store, until the sensor reports the batch complete or no profiles come within its time-out.
#include <algorithm>
#include <string>
#include <vector>

#include "app/client/batch_rows.h"
#include "app/client/client_registers.h"
#include "app/client/event_words.h"
#include "app/client/kit_call_mutex.h"
#include "app/client/linelaser_client.h"
#include "app/log_helper.h"
#include "sdk/api/batch_read.h"
#include "sdk/api/trq5_private.h"
#include "sdk/net/sdk_tools.h"

// Debug-level log line tagged with the caller's file, function and line.
#define BATCH_LOG(...) \
    LogHelper::logPrintf(CLOG_LEVEL::DEBUG, __FILE__, __FUNCTION__, __LINE__, __VA_ARGS__)

namespace {

// The most profiles one kit call may return; it sizes the buffers and is passed as the call's
// limit.
constexpr int maxProfilesPerRead = 1000;
constexpr int emptyReadPauseMs = 100;
constexpr int nextReadPauseMs = 50;
// Added to the register's time-out: a register of 2000 ends the batch after 2500 ms of reads
// without profiles.
constexpr int timeoutMarginMs = 500;
constexpr std::uint8_t firstReadMode = 0;      // from the start of the sensor's memory
constexpr std::uint8_t followingReadMode = 2;  // from a batch and profile number

// Reused for every read of one batch. Each profile has room for the most points the kit
// delivers, whatever the profile width.
struct BatchBuffers {
    std::vector<std::int32_t> heights =
        std::vector<std::int32_t>(std::size_t{maxProfilesPerRead} * LinelaserClient::profilePoints);
    std::vector<std::uint8_t> intensities =
        std::vector<std::uint8_t>(std::size_t{maxProfilesPerRead} * LinelaserClient::profilePoints);
    std::vector<TRQ5_PROFILE_HEADER> headers = std::vector<TRQ5_PROFILE_HEADER>(maxProfilesPerRead);
};

// Writes every counter of one response to the debug log; called once per read that brought
// profiles, under the batch lock.
void logCounters(const TRQ5_BATCH_RESPONSE& counters) {
    BATCH_LOG("thread_get_batchon 本次读取的批次编号 dwGetBatchNo : %d",
              static_cast<int>(counters.dwGetBatchNo));
    BATCH_LOG("thread_get_batchon 本次读取的轮廓数 dwGetBatchNo : %d", counters.byGetProfileCount);
    BATCH_LOG("thread_get_batchon 本次读取批次中的轮廓数 dwGetBatchProfileCount fin : %d",
              static_cast<int>(counters.dwGetBatchProfileCount));
    BATCH_LOG("thread_get_batchon 测量是否完毕 byCurrentBatchCommited : %d",
              counters.byCurrentBatchCommited);
    BATCH_LOG("thread_get_batchon 当前最新的批次编号 dwCurrentBatchNo : %d",
              static_cast<int>(counters.dwCurrentBatchNo));
    BATCH_LOG("thread_get_batchon 最新批次中的轮廓数 dwCurrentBatchProfileCount : %d",
              static_cast<int>(counters.dwCurrentBatchProfileCount));
    BATCH_LOG("thread_get_batchon 控制器保存的最早批次的批次编号 dwOldestBatchNo : %d",
              static_cast<int>(counters.dwOldestBatchNo));
    BATCH_LOG("thread_get_batchon 控制器保存的最早批次中的轮廓数 dwOldestBatchProfileCount : %d",
              static_cast<int>(counters.dwOldestBatchProfileCount));
    BATCH_LOG(
        "thread_get_batchon 表示本次读取的内容中，最早的轮廓是批次内的第几项轮廓 "
        "dwGetBatchTopProfileNo : %d",
        static_cast<int>(counters.dwGetBatchTopProfileNo));
}

}  // namespace

// Holds the kit call mutex for the whole batch, so other threads taking it wait until the batch
// ends, fails or running is cleared.
void LinelaserClient::readBatch() {
    std::lock_guard<std::mutex> kit(kitCallMutex);
    // Clamped to 0..profilePoints so a row never runs past its profile's slot in the buffers.
    const int width = std::clamp(profileWidth(), 0, profilePoints);
    BatchBuffers buffers;
    std::int32_t timeoutRegister = 0;
    // Without the time-out register nothing is read and no event is sent.
    if (trq5_pri_get_cached_reg(deviceId, clientRegisters::batchTimeout, &timeoutRegister) !=
        TRQ5_OK)
        return;
    const bool timesOut = timeoutRegister != 0;
    const int timeoutMs = timeoutRegister + timeoutMarginMs;
    // Only called once rows were stored, so batchDurationMs spans the first stored read to the end
    // of the batch.
    const auto finishBatch = [this] {
        batchWatch.stop();
        batchDurationMs = static_cast<int>(batchWatch.elapsed_ms());
    };

    // Without any profiles the time-out counts from the trigger.
    idleWatch.restart();
    // Zero-initialised: batch_no and profile_no are unused until the mode switches to
    // followingReadMode.
    TRQ5_BATCH_REQUEST request{};
    request.mode = firstReadMode;
    bool started = false;  // rows of the batch followed are stored
    while (running) {
        TRQ5_BATCH_RESPONSE response{};
        TRQ5_PROFILE_INFO info{};
        const int code = trq5_pri_get_batch_simple_array_v2(
            deviceId, &request, &response, &info, buffers.headers.data(), buffers.heights.data(),
            buffers.intensities.data(), maxProfilesPerRead);
        // A kit time-out ends the read without a batchStop event.
        if (code == TRQ5_ERR_TIMEOUT) return;
        if (code != TRQ5_OK) {
            BATCH_LOG("thread_get_batchon != TRQ5_Rc::ErrNullData  , res =  %d", code);
            return;
        }
        // A sensor that no longer holds the batch followed answers with a newer one: its rows
        // begin a batch of their own, read from its first profile.
        if (request.mode == followingReadMode &&
            response.dwGetBatchNo != static_cast<std::uint32_t>(request.batch_no)) {
            started = false;
            request.batch_no = static_cast<std::int32_t>(response.dwGetBatchNo);
            request.profile_no = 0;
            // Only a read that begins at the newer batch's first profile is kept; otherwise the
            // same request, now from profile 0, is repeated after a pause.
            if (response.dwGetBatchTopProfileNo != 0) {
                workerPause.sleepFor(nextReadPauseMs, running);
                continue;
            }
        }
        const int count = response.byGetProfileCount;
        if (count == 0) {
            // A committed batch with nothing left ends here; batchStop is sent even if no row was
            // stored, but the duration is only taken when rows were.
            if (response.byCurrentBatchCommited == 1) {
                if (started) finishBatch();
                events.pushEvent(eventWords::batchStop);
                return;
            }
            // idleMs is the time since idleWatch was last restarted: at the trigger or at the last
            // read that brought profiles.
            idleWatch.stop();
            const int idleMs = static_cast<int>(idleWatch.elapsed_ms());
            idleWatch.start();
            // With a register of 0 empty reads go on until the batch is committed, the kit fails
            // or running is cleared.
            if (timesOut && idleMs >= timeoutMs) {
                get_sdk_tools().log("batch time out......." + std::to_string(idleMs) +
                                    ",timeout=" + std::to_string(timeoutMs));
                events.pushEvent(eventWords::batchStop);
                return;
            }
            get_sdk_tools().log("get byGetProfileCount == 0.......");
            BATCH_LOG("null ----");
            workerPause.sleepFor(emptyReadPauseMs, running);
            continue;
        }

        // Profiles arrived, so the idle time counts again from here.
        idleWatch.restart();
        BATCH_LOG("save ---- %d", count);
        {
            // The store is only written while batchMutex is held.
            std::lock_guard<TurnTakingMutex> lock(batchMutex);
            BATCH_LOG("%s", "");
            BATCH_LOG("thread_get_batchon -------------------------");
            BATCH_LOG("thread_get_batchon 上次批处理号 : %d", batchStore.batchNo);
            // The first read with profiles resets the store to row 0, announces the batch and
            // counts it as one frame.
            if (!started) {
                started = true;
                batchStore.batchNo = static_cast<int>(response.dwGetBatchNo);
                batchStore.storedRows = 0;
                events.pushEvent(eventWords::batchStart);
                batchDurationMs = 0;
                batchWatch.restart();
                ++frameCount;
            }
            batchStore.lastResponse = response;
            logCounters(response);
            batchStore.intensityPresent = info.intensity;
            const BatchRead read{buffers.heights.data(), buffers.intensities.data(),
                                 buffers.headers.data(), count, width};
            // False means the store filled up: the rest of this read is dropped, but reading goes
            // on until the batch ends.
            if (!appendBatchRows(batchStore, read))
                BATCH_LOG("thread_get_batchon 当前位置 : %d   异常结束", batchStore.storedRows);
            BATCH_LOG("thread_get_batchon 当前位置 : %d", batchStore.storedRows);
        }

        // The sensor may report the batch measured before all of it has been read.
        const bool readToEnd =
            response.dwGetBatchTopProfileNo + count >= response.dwGetBatchProfileCount;
        if (response.byCurrentBatchCommited == 1 && readToEnd) {
            BATCH_LOG("save all ---- %d  end ---",
                      static_cast<int>(response.dwGetBatchProfileCount));
            finishBatch();
            events.pushEvent(eventWords::batchStop);
            return;
        }
        // The next read continues after the last profile stored: top 0 and 1000 read gives
        // profile_no 1000.
        request.mode = followingReadMode;
        request.batch_no = static_cast<std::int32_t>(response.dwGetBatchNo);
        request.profile_no = static_cast<std::int32_t>(response.dwGetBatchTopProfileNo + count);
        workerPause.sleepFor(nextReadPauseMs, running);
        BATCH_LOG("save ---- %d  end ---", count);
        // Sent after each stored read that did not end the batch.
        events.pushEvent(eventWords::batchOne);
    }
}
