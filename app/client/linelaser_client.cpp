#include "app/client/linelaser_client.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "app/client/caught_worker.h"
#include "app/client/connect_result.h"
#include "app/client/event_words.h"
#include "app/client/firmware_check.h"
#include "app/client/kit_call_mutex.h"
#include "app/client/sensor_address.h"
#include "app/client/setting_conversions.h"
#include "app/log_helper.h"
#include "app/pause_lengths.h"
#include "corvane/laser_model.h"
#include "corvane/trq5_api.h"
#include "sdk/api/scope_guard.h"
#include "sdk/api/trq5_private.h"

namespace {

constexpr int eventTickMs = 30;
constexpr float noPeak = -9999.0f;
constexpr double micrometresPerMm = 1000.0;

// The pitch's mm added up point by point, as the grid is built.
double measuringWidth(double pitchMm) {
    double sum = 0.0;
    for (int i = 0; i < LinelaserClient::profilePoints; ++i) sum += pitchMm;
    return sum;
}

QString modelTextOf(tr_laser_reg::laser_model record) {
    record.head_model[sizeof record.head_model - 1] = '\0';
    return QString::fromLatin1(record.head_model);
}

}  // namespace

LinelaserClient& LinelaserClient::instance() {
    // Never destroyed: it lives until the process ends, after the kit's registry is gone.
    static LinelaserClient* const client = new LinelaserClient;
    return *client;
}

LinelaserClient::LinelaserClient() : centreLine(std::make_unique<float[]>(profilePoints)) {
    std::fill_n(centreLine.get(), profilePoints, noPeak);
    connect(&eventTimer, &QTimer::timeout, this, &LinelaserClient::slot_OnTimmer);
    eventTimer.setSingleShot(false);
    eventTimer.start(eventTickMs);
}

LinelaserClient::~LinelaserClient() { shutdown(); }

int LinelaserClient::initSdk() { return TRQ5_Initialize_Config(0, 0); }

int LinelaserClient::connectSensor(QString ip, int port) {
    std::lock_guard<std::mutex> lifecycle(lifecycleMutex);
    if (tornDown) return connectFailed;
    {
        std::lock_guard<std::mutex> lock(deviceMutex);
        ipText = ip;
        this->port = port;
    }
    TRQ5_ETHERNET_CONFIG address{};
    if (!parseSensorAddress(ip, port, &address)) return connectFailed;

    int result = connectFailed;
    const scope_guard connectGuard([&] { startHeartbeat(result == connectOk); });
    result = openAndDescribe(address);
    return result;
}

int LinelaserClient::openAndDescribe(const TRQ5_ETHERNET_CONFIG& address) {
    if (const int code = TRQ5_EthernetOpen(deviceId, &address))
        return code == TRQ5_ERR_FIRMWARE ? firmwareTooOld : connectFailed;

    std::int32_t register134 = 0;
    std::int32_t register135 = 0;
    std::int32_t register166 = 0;
    if (trq5_pri_get_firmware_versions(deviceId, 0, &register134, &register166) != TRQ5_OK ||
        trq5_pri_get_firmware_versions(deviceId, 1, &register135, &register166) != TRQ5_OK)
        return connectFailed;
    const ConnectResult firmware = firmwareVerdict(static_cast<std::uint32_t>(register134),
                                                   static_cast<std::uint32_t>(register135),
                                                   static_cast<std::uint32_t>(register166));
    if (firmware != connectOk) return firmware;

    // Whole 4096-point profiles whatever block this model's file held; a failure leaves the
    // block as it was and is no reason to refuse the sensor.
    TRQ5_2_SET_EXTEND_EN(deviceId, 0);
    if (const int result = readDeviceInfo()) return result;

    events.pushEvent(eventWords::open);
    buildXGrid(profileX);
    return connectOk;
}

int LinelaserClient::readDeviceInfo() {
    tr_laser_reg::laser_model record{};
    if (trq5_pri_read_model_info(deviceId, reinterpret_cast<unsigned char*>(&record)) != TRQ5_OK)
        return connectFailed;
    {
        std::lock_guard<std::mutex> lock(deviceMutex);
        deviceInfo.modelText = modelTextOf(record);
        deviceInfo.gapSlopeLimit = record.gap_slope;
        deviceInfo.zMax = record.z_max / micrometresPerMm;
        deviceInfo.zMin = record.z_min / micrometresPerMm;
        heightRange.low = heightRange.low3d = deviceInfo.zMin;
        heightRange.high = heightRange.high3d = deviceInfo.zMax;
    }

    std::uint32_t pitch = 0;
    if (TRQ5_GetXpitch(deviceId, &pitch) != TRQ5_OK) return connectFailed;
    std::lock_guard<std::mutex> lock(deviceMutex);
    deviceInfo.xPitch = settingConversions::mmOfUnits(pitch);
    deviceInfo.halfWidth = measuringWidth(deviceInfo.xPitch) / 2;
    return connectOk;
}

int LinelaserClient::buildXGrid(double* x) {
    std::uint32_t pitch = 0;
    if (const int code = TRQ5_GetXpitch(deviceId, &pitch)) return code;
    const double pitchMm = settingConversions::mmOfUnits(pitch);
    std::array<double, profilePoints> grid;
    double sum = 0.0;
    for (double& point : grid) {
        point = sum;
        sum += pitchMm;
    }
    // sum - pitch is the last point: shifting by half of it centres the grid on 0.
    const double shift = (sum - pitchMm) / 2;
    for (double& point : grid) point -= shift;
    std::lock_guard<std::mutex> lock(profileMutex);
    std::copy(grid.begin(), grid.end(), x);
    return TRQ5_OK;
}

void LinelaserClient::startHeartbeat(bool ok) {
    if (!ok) {
        TRQ5_CommunicationClose(deviceId);
        connected = false;
        return;
    }
    // A heartbeat of an earlier connection has ended already; joined before the flag is set
    // again, so that it could not carry on.
    if (heartbeatWorker.joinable()) heartbeatWorker.join();
    connected = true;
    heartbeatWorker = std::thread(&LinelaserClient::thread_heartbeat, this);

    workerPause.sleepFor(pauseLengths::acquisitionStart, connected);
    resumeAcquisitionLocked();
}

int LinelaserClient::disconnectSensor() {
    std::lock_guard<std::mutex> lifecycle(lifecycleMutex);
    stopWorkersAndClose();
    return 0;
}

void LinelaserClient::shutdown() {
    // Waits here for a connect in progress, which holds the mutex until its heartbeat started.
    std::lock_guard<std::mutex> lifecycle(lifecycleMutex);
    if (tornDown) return;
    tornDown = true;
    {
        std::unique_lock<std::mutex> lock(exportThreadsMutex);
        exportsClosed = true;
        exportEnded.wait(lock, [this] { return runningExports == 0; });
    }
    stopWorkersAndClose();
    eventTimer.stop();
}

void LinelaserClient::startExportThread(std::function<void()> body) {
    std::unique_lock<std::mutex> lock(exportThreadsMutex);
    if (exportsClosed) {
        // Nobody would wait for a thread started now.
        lock.unlock();
        body();
        return;
    }
    ++runningExports;
    // Detached: a finished export leaves no thread behind for the rest of the session. What
    // the body holds goes before the count falls, so that nothing of it outlives shutdown.
    std::thread([this, body = std::move(body)]() mutable {
        body();
        body = nullptr;
        std::lock_guard<std::mutex> ended(exportThreadsMutex);
        --runningExports;
        exportEnded.notify_all();
    }).detach();
}

void LinelaserClient::stopWorkersAndClose() {
    connected = false;
    running = false;
    workerPause.wakeAll();
    for (std::thread* worker : {&heartbeatWorker, &outlineWorker, &batchWorker, &ioWorker})
        if (worker->joinable()) worker->join();
    TRQ5_CommunicationClose(deviceId);
}

void LinelaserClient::slot_tcpdisconnected() {
    connected = false;
    workerPause.wakeAll();
    emit signal_sendclose();
}

void LinelaserClient::slot_OnTimmer() {
    std::string word;
    if (!events.tryPopEvent(word)) return;
    if (word == eventWords::close) {
        emit signal_sendclose();
    } else if (word == eventWords::open) {
        emit signal_laser_conn();
    } else if (word == eventWords::batchStart) {
        emit signal_laser_batch_state(1);
    } else if (word == eventWords::batchStop) {
        emit signal_laser_batch_state(0);
    } else if (word == eventWords::oneLine) {
        emit signal_recv_type_datas(0);
    } else if (word == eventWords::oneImage) {
        emit signal_recv_type_datas(1);
    } else if (word == eventWords::batchOne) {
        emit signal_recv_type_datas(2);
    }
}

void LinelaserClient::thread_heartbeat() {
    runCaught("thread_heartbeat", [this] {
        workerPause.sleepFor(pauseLengths::heartbeatFirstDelay, connected);
        while (connected) {
            int code = TRQ5_OK;
            {
                std::lock_guard<std::mutex> kit(kitCallMutex);
                std::int32_t value = 0;
                // A failed read has already waited out the kit's time-out, and the kit has
                // closed the device: the connection is gone.
                code = trq5_pri_heartbeat(deviceId, &value);
                if (code != TRQ5_OK) events.pushEvent(eventWords::close);
            }
            if (code != TRQ5_OK) break;
            workerPause.sleepFor(pauseLengths::heartbeatPeriod, connected);
        }
    });
    LogHelper::logPrintf(CLOG_LEVEL::DEBUG, __FILE__, __FUNCTION__, __LINE__,
                         "thread_heartbeat exit...");
}
