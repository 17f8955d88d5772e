// The tests' way into the client's own state: what the views may not touch, a test sets up or
// looks at through this friend. The application never includes it.
#pragma once

#include <QString>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <mutex>
#include <opencv2/core/mat.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/client/client_test_access.h"
#include "app/client/kit_call_mutex.h"
#include "app/client/linelaser_client.h"

class ClientTestAccess {
  public:
    explicit ClientTestAccess(LinelaserClient& client) : client(client) {}

    EventQueue<std::string>& events() { return client.events; }
    QTimer& eventTimer() { return client.eventTimer; }
    int deviceId() const { return client.deviceId; }
    int port() {
        std::lock_guard<std::mutex> lock(client.deviceMutex);
        return client.port;
    }
    bool running() const { return client.running; }
    void setConnected(bool connected) { client.connected = connected; }
    void setBatchDurationMs(int ms) { client.batchDurationMs = ms; }

    // Which threads exist (started and not yet joined).
    bool heartbeatThread() const { return client.heartbeatWorker.joinable(); }
    bool outlineThread() const { return client.outlineWorker.joinable(); }
    bool batchThread() const { return client.batchWorker.joinable(); }
    bool ioStatusThread() const { return client.ioWorker.joinable(); }

    // Keeps the heartbeat, outline and batch threads out of the kit until the lock goes.
    static std::unique_lock<std::mutex> holdKitCalls() {
        return std::unique_lock<std::mutex>(kitCallMutex);
    }

    // The latest profile, whatever the batch mode; `z` as the outline thread stored it.
    std::vector<double> profileX() {
        std::lock_guard<std::mutex> lock(client.profileMutex);
        return {std::begin(client.profileX), std::end(client.profileX)};
    }
    std::vector<double> profileZ() {
        std::lock_guard<std::mutex> lock(client.profileMutex);
        return {std::begin(client.profileZ), std::end(client.profileZ)};
    }
    // The first x.size() X values and z.size() Z values of the latest profile.
    void setProfile(const std::vector<double>& x, const std::vector<double>& z) {
        std::lock_guard<std::mutex> lock(client.profileMutex);
        std::copy_n(x.begin(), std::min<std::size_t>(x.size(), LinelaserClient::profilePoints),
                    client.profileX);
        std::copy_n(z.begin(), std::min<std::size_t>(z.size(), LinelaserClient::profilePoints),
                    client.profileZ);
    }

    // The camera image as stored (empty before the first one) and its first `columns` peaks.
    cv::Mat cameraImage() {
        std::lock_guard<std::mutex> lock(client.imageMutex);
        return client.cameraImage.clone();
    }
    std::vector<float> centreLine(int columns) {
        std::lock_guard<std::mutex> lock(client.imageMutex);
        return {client.centreLine.get(), client.centreLine.get() + columns};
    }
    void setCameraImage(const cv::Mat& image, const std::vector<float>& peaks) {
        std::lock_guard<std::mutex> lock(client.imageMutex);
        client.cameraImage = image.clone();
        std::copy_n(peaks.begin(),
                    std::min<std::size_t>(peaks.size(), LinelaserClient::profilePoints),
                    client.centreLine.get());
    }

    void setIoStatus(const IoStatus& status) {
        assignUnder(client.ioStatusMutex, client.ioStatus, status);
    }
    void setAddressText(const QString& text) {
        assignUnder(client.deviceMutex, client.ipText, text);
    }
    void setDeviceInfo(const DeviceInfo& info) {
        assignUnder(client.deviceMutex, client.deviceInfo, info);
    }
    void setHeightRange(const HeightDisplayRange& range) {
        assignUnder(client.deviceMutex, client.heightRange, range);
    }
    // Changes the batch store as the batch thread does, under its lock.
    void changeBatchStore(const std::function<void(BatchStore&)>& change) {
        std::lock_guard<TurnTakingMutex> lock(client.batchMutex);
        change(client.batchStore);
    }
    int batchLockWaiters() { return client.batchMutex.waiters(); }

  private:
    template <typename Record>
    static void assignUnder(std::mutex& mutex, Record& record, const Record& value) {
        std::lock_guard<std::mutex> lock(mutex);
        record = value;
    }

    LinelaserClient& client;
};
