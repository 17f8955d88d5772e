// The application's one bridge to the sensor: it opens and closes the device, runs the worker
// threads that talk to it, and holds what the user interface knows about it. One object per
// process, living on the GUI thread.
//
// Hand-over between threads: the records below are written by worker threads (and by the
// connect thread) and read on the GUI thread; take the record's mutex while copying from or
// writing to it. Lock order: kitCallMutex, then one data mutex, then the event queue's own
// mutex; no kit call while a data mutex is held.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <opencv2/core/mat.hpp>
#include <string>
#include <thread>

#include "app/client/device_info.h"
#include "app/client/event_queue.h"
#include "app/client/height_display_range.h"
#include "app/client/io_status.h"
#include "app/client/thread_pause.h"
#include "corvane/stop_watch.h"
#include "corvane/trq5_records.h"
#include "data/batch_store.h"

class LinelaserClient : public QObject {
    Q_OBJECT

  public:
    static constexpr int profilePoints = 4096;

    // The one client, created on first use. The first call comes from the GUI thread, before
    // anything else uses the client, so that the event timer belongs to that thread.
    static LinelaserClient& instance();
    // Runs shutdown() unless it has run already.
    ~LinelaserClient() override;

    // Starts the kit (sockets on, kit log off); its result.
    int initSdk();
    // Opens the sensor at ip:port and starts the heartbeat: a ConnectResult. Blocks while it
    // talks to the sensor; the connection dialog calls it on a thread of its own.
    int connectSensor(QString ip, int port);
    // Stops every worker and closes the device; the records keep their contents. Always 0.
    int disconnectSensor();
    // The end of every connection attempt that got as far as a valid address.
    void startHeartbeat(bool ok);
    // Fills `x` with the X grid of the sensor's pitch, centred on 0, under profileMutex; 0, or
    // the kit's code when the pitch cannot be read (then `x` is left as it was).
    int buildXGrid(double* x);
    // Ends the client's work before the kit is released: waits for a connect in progress,
    // stops and joins the workers, closes the device and stops the event timer. Only the
    // first call does anything; a connect after it fails without opening.
    void shutdown();

    // Members in the order the rest of the application knows them.
    QString ipText;  // address text of the last connect; under deviceMutex
    int port = 0;    // port of the last connect; under deviceMutex
    std::thread heartbeatWorker;
    std::thread outlineWorker;
    std::thread batchWorker;
    std::thread ioWorker;
    std::atomic<bool> running{false};     // keeps the outline, batch and IO-status threads going
    double profileX[profilePoints] = {};  // mm, the fixed grid; under profileMutex
    double profileZ[profilePoints] = {};  // mm, the latest profile; under profileMutex
    std::mutex profileMutex;
    std::mutex batchMutex;                // guards batchStore
    std::atomic<bool> connected{false};   // a device is open and its heartbeat was started
    std::atomic<int> frameCount{0};       // profiles, images and batches received; never reset
    std::mutex ioStatusMutex;             // guards ioStatus
    std::mutex imageMutex;                // guards cameraImage and centreLine
    cv::Mat cameraImage;                  // 8-bit, rows by image width
    std::unique_ptr<float[]> centreLine;  // peak row per image column; negative: no peak
    HeightDisplayRange heightRange;       // under deviceMutex
    stop_watch batchWatch;
    std::atomic<int> batchDurationMs{0};  // the last completed batch; 0 while one runs
    stop_watch idleWatch;
    QTimer eventTimer;  // drives slot_OnTimmer
    EventQueue<std::string> events;
    int deviceId = 0;
    std::uint8_t settingType = 16;  // type byte of program 0's setting addresses
    DeviceInfo deviceInfo;          // under deviceMutex
    BatchStore batchStore;
    IoStatus ioStatus;

    // Guards what the connect thread writes while GUI code may read it: ipText, port,
    // deviceInfo and heightRange. A failed connect may already have changed them.
    std::mutex deviceMutex;

  signals:
    void signal_sendCmdError(QByteArray onedata);
    void signal_recvSizeEnd(bool isbeg);
    void signal_sendclose();
    void signal_laser_conn();
    void signal_laser_batch_state(int val);
    void signal_recv_regkey(int reg, int val);
    void signal_recv_type_datas(int val);

  public slots:
    // Marks the connection as gone and tells the user interface.
    void slot_tcpdisconnected();
    // One tick of the event pump: at most one queued word becomes its signal.
    void slot_OnTimmer();

  protected:
    // The application goes through instance(); tests build their own clients.
    LinelaserClient();

  private:
    // Steps of connectSensor after the address is known; a ConnectResult.
    int openAndDescribe(const TRQ5_ETHERNET_CONFIG& address);
    int readDeviceInfo();
    // Clears the run flags, ends the workers' pauses, joins every worker and closes the device.
    void stopWorkersAndClose();
    void thread_heartbeat();

    // Acquisition: at most one of the outline, batch and IO-status threads runs; `running` keeps
    // it going. Each starter first stops and joins whichever runs; 0 while no sensor is
    // connected (nothing started), else 1.
  public:
    int startOutlineThread();
    int startBatchThread();
    // Zeroes the encoder value, the batch count and the pins of ioStatus before it starts.
    int startIoStatusThread();
    // Clears `running`; false while no sensor is connected, else joins the acquisition
    // threads (the running one ends after its current pass) and returns true.
    bool stopAcquisition();

  protected:
    // One pass each, as the threads make them; all of one pass under kitCallMutex.
    void readImageAndCenter();
    void readMergedImages();
    // Reads one batch from its first profiles until it is complete or times out.
    void readBatch();

  private:
    using Worker = void (LinelaserClient::*)();
    // The starters' and stopAcquisition's work, for callers that hold lifecycleMutex.
    bool stopAcquisitionLocked();
    int startAcquisitionLocked(std::thread& slot, Worker body);
    void launchAcquisition(std::thread& slot, Worker body);
    void thread_get_outline();
    void readProfile(std::int32_t* buffer);
    // Stores a copy of `image` with `width` peaks in `unitsPerRow` as the camera image, then
    // counts and announces it.
    void storeCameraImage(const cv::Mat& image, const std::int32_t* peaks, int width, int rows,
                          double unitsPerRow);
    void thread_get_batchon();
    void ioStatusThread();
    void pollIoStatus();

    ThreadPause workerPause;
    // Held by connectSensor (with startHeartbeat), disconnectSensor, shutdown and the
    // acquisition starters, which start and join the workers.
    std::mutex lifecycleMutex;
    bool tornDown = false;  // under lifecycleMutex
};
