// The acquisition threads of the client: their starts and stop, the outline thread (profiles,
// or camera images in camera-image mode), the batch thread and the IO-status thread.
#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include "app/client/caught_worker.h"
#include "app/client/client_registers.h"
#include "app/client/event_words.h"
#include "app/client/io_word.h"
#include "app/client/kit_call_mutex.h"
#include "app/client/linelaser_client.h"
#include "app/client/setting_conversions.h"
#include "app/log_helper.h"
#include "app/pause_lengths.h"
#include "corvane/trq5_api.h"
#include "sdk/api/trq5_private.h"
#include "sdk/net/sdk_tools.h"

namespace {

// Pause in milliseconds between passes of the outline thread; a stop wakes it early.
constexpr int outlinePeriodMs = 100;
constexpr int ioArmKeep = 1;  // the sensor stays armed between batches
// Pause before each IO poll.
constexpr int ioPollPauseMs = 100;

}  // namespace

// Under lifecycleMutex, every worker is stopped and joined before the outline worker starts. This
// returns 0 without launching anything when the client is not connected.
int LinelaserClient::startOutlineThread() {
    std::lock_guard<std::mutex> lifecycle(lifecycleMutex);
    return startAcquisitionLocked(outlineWorker, &LinelaserClient::thread_get_outline);
}

int LinelaserClient::startBatchThread() {
    std::lock_guard<std::mutex> lifecycle(lifecycleMutex);
    return startAcquisitionLocked(batchWorker, &LinelaserClient::thread_get_batchon);
}

// The encoder value, batch count and pins are zeroed before launch, so a view that copies the
// status before the first poll sees zeros rather than values left from an earlier run.
int LinelaserClient::startIoStatusThread() {
    std::lock_guard<std::mutex> lifecycle(lifecycleMutex);
    if (!stopAcquisitionLocked()) return 0;
    {
        std::lock_guard<std::mutex> lock(ioStatusMutex);
        ioStatus.encoderValue = 0;
        ioStatus.batchCount = 0;
        std::fill(std::begin(ioStatus.pins), std::end(ioStatus.pins), 0);
    }
    launchAcquisition(ioWorker, &LinelaserClient::ioStatusThread);
    return 1;
}

int LinelaserClient::resumeAcquisition() {
    std::lock_guard<std::mutex> lifecycle(lifecycleMutex);
    return resumeAcquisitionLocked();
}

// Only a cached batch-mode value of 1 picks the batch thread. A failed read (-1) or any other
// value starts the outline thread. The caller must hold lifecycleMutex.
int LinelaserClient::resumeAcquisitionLocked() {
    if (readRegister(clientRegisters::batchMode) == 1)
        return startAcquisitionLocked(batchWorker, &LinelaserClient::thread_get_batchon);
    return startAcquisitionLocked(outlineWorker, &LinelaserClient::thread_get_outline);
}

bool LinelaserClient::stopAcquisition() {
    std::lock_guard<std::mutex> lifecycle(lifecycleMutex);
    return stopAcquisitionLocked();
}

// running is cleared and the pause woken before joining, so a worker asleep in sleepFor returns
// and sees the stop. When not connected this returns false without joining, and the start
// functions then launch nothing.
bool LinelaserClient::stopAcquisitionLocked() {
    running = false;
    workerPause.wakeAll();
    if (!connected) return false;
    for (std::thread* worker : {&outlineWorker, &batchWorker, &ioWorker})
        if (worker->joinable()) worker->join();
    return true;
}

int LinelaserClient::startAcquisitionLocked(std::thread& slot, Worker body) {
    if (!stopAcquisitionLocked()) return 0;
    launchAcquisition(slot, body);
    return 1;
}

// running must be true before the thread starts or its loop would end at once. slot must not be
// joinable, since assigning over a joinable std::thread terminates the program;
// stopAcquisitionLocked joins the workers first.
void LinelaserClient::launchAcquisition(std::thread& slot, Worker body) {
    running = true;
    slot = std::thread(body, this);
}

// Each pass acts only when all three cached reads succeed, batch mode is 0 and the busy register
// is 0. Camera mode 0 reads a profile. Otherwise imaging mode 1 reads merged images, 0 reads one
// image with its centres, and any other value does nothing. passesEnded counts every pass, idle or
// not.
void LinelaserClient::thread_get_outline() {
    get_sdk_tools().log("thread_get_outline");
    runCaught("thread_get_outline", [this] {
        std::vector<std::int32_t> buffer(profilePoints);
        while (running) {
            std::int32_t blocked = 0;
            std::int32_t cameraMode = 0;
            std::int32_t batchMode = 0;
            const bool readable = trq5_pri_get_cached_reg(deviceId, clientRegisters::batchBusy,
                                                          &blocked) == TRQ5_OK &&
                                  trq5_pri_get_cached_reg(deviceId, clientRegisters::imageOutput,
                                                          &cameraMode) == TRQ5_OK &&
                                  trq5_pri_get_cached_reg(deviceId, clientRegisters::batchMode,
                                                          &batchMode) == TRQ5_OK;
            if (readable && batchMode == 0 && blocked == 0) {
                std::int32_t merged = 0;
                if (cameraMode == 0) {
                    readProfile(buffer.data());
                } else if (trq5_pri_get_cached_reg(deviceId, clientRegisters::imagingMode,
                                                   &merged) == TRQ5_OK) {
                    if (merged == 1) readMergedImages();
                    if (merged == 0) readImageAndCenter();
                }
            }
            ++passesEnded;
            workerPause.sleepFor(outlinePeriodMs, running);
        }
    });
    LogHelper::logPrintf(CLOG_LEVEL::DEBUG, __FILE__, __FUNCTION__, __LINE__,
                         "thread_get_outline exit...");
    get_sdk_tools().log("thread_get_outline exit");
}

// The kit call holds kitCallMutex so it cannot overlap other kit calls. Only the first width
// heights are converted, with width clamped to [0, profilePoints]; later entries of profileZ keep
// their earlier values. frameCount and the one-line event change only on success.
void LinelaserClient::readProfile(std::int32_t* buffer) {
    int code = TRQ5_OK;
    {
        std::lock_guard<std::mutex> kit(kitCallMutex);
        code = trq5_pri_get_outline(deviceId, buffer, profilePoints);
    }
    LogHelper::logPrintf(CLOG_LEVEL::DEBUG, __FILE__, __FUNCTION__, __LINE__,
                         "trq5_pri_get_outline code = %d", code);
    if (code != TRQ5_OK) return;
    const int width = std::clamp(profileWidth(), 0, profilePoints);
    {
        std::lock_guard<std::mutex> lock(profileMutex);
        std::transform(buffer, buffer + width, profileZ, settingConversions::mmOfHeight);
    }
    ++frameCount;
    events.pushEvent(eventWords::oneLine);
}

void LinelaserClient::thread_get_batchon() {
    get_sdk_tools().log("thread_get_batchon");
    // The watch starts once per thread start, not once per batch.
    batchWatch.start();
    runCaught("thread_get_batchon", [this] {
        while (running) {
            std::int32_t batchMode = 0;
            // Outside batch mode there is nothing to arm; the pause keeps the loop off the CPU.
            if (trq5_pri_get_cached_reg(deviceId, clientRegisters::batchMode, &batchMode) !=
                    TRQ5_OK ||
                batchMode != 1) {
                ++passesEnded;
                workerPause.sleepFor(pauseLengths::batchModeRetry, running);
                continue;
            }
            // Waiting for the trigger leaves kitCallMutex free for the heartbeat.
            if (trq5_pri_startiomeasure(deviceId, pauseLengths::ioArmWait, ioArmKeep) == TRQ5_OK)
                readBatch();
            ++passesEnded;
        }
    });
    get_sdk_tools().log("thread_get_batchon exit");
}

// The sleep comes before the poll, and running is checked again so a stop during the sleep skips
// the poll.
void LinelaserClient::ioStatusThread() {
    runCaught("ioStatusThread", [this] {
        while (running) {
            workerPause.sleepFor(ioPollPauseMs, running);
            if (running) pollIoStatus();
            ++passesEnded;
        }
    });
}

// A failed status read leaves ioStatus untouched. The two registers are read outside the lock, and
// the lock is held only to store each value.
void LinelaserClient::pollIoStatus() {
    std::uint16_t word = 0;
    std::uint32_t unused = 0;
    if (trq5_pri_get_io_status(deviceId, &word, &unused) != TRQ5_OK) return;
    {
        std::lock_guard<std::mutex> lock(ioStatusMutex);
        applyIoWord(word, ioStatus);
    }
    // Each value is stored as soon as it is read: a later failure keeps the earlier ones.
    for (auto [reg, field] : {std::pair{clientRegisters::encoderCount, &IoStatus::encoderValue},
                              std::pair{clientRegisters::batchCounter, &IoStatus::batchCount}}) {
        std::uint32_t value = 0;
        if (trq5_pri_get_reg(deviceId, reg, &value) != TRQ5_OK) return;
        std::lock_guard<std::mutex> lock(ioStatusMutex);
        ioStatus.*field = static_cast<int>(value);
    }
}
