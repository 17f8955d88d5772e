// The application's one bridge to the sensor: it opens and closes the device, runs the worker
// threads that talk to it, and holds what the user interface knows about it. One object per
// process, living on the GUI thread.
//
// Hand-over between threads: the records below are written by worker threads (and by the
// connect thread) and read on the GUI thread. Views and pages get them as copies through the
// functions here, each of which takes the record's mutex inside; nothing outside the client
// names its mutexes. Lock order: kitCallMutex, then one data mutex, then the event queue's own
// mutex; no kit call while a data mutex is held.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <opencv2/core/mat.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/client/batch_copies.h"
#include "app/client/device_info.h"
#include "app/client/event_queue.h"
#include "app/client/exposure_merge.h"
#include "app/client/height_display_range.h"
#include "app/client/io_status.h"
#include "app/client/thread_pause.h"
#include "app/client/turn_taking_mutex.h"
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
    // Runs a file export on a detached thread of its own that shutdown waits for before
    // anything else, so that an export ends its file before the kit is released. The body must
    // catch its own exceptions.
    void startExportThread(std::function<void()> body);

    // Acquisition: at most one of the outline, batch and IO-status threads runs; `running` keeps
    // it going. Each starter first stops and joins whichever runs; 0 while no sensor is
    // connected (nothing started), else 1.
    int startOutlineThread();
    int startBatchThread();
    // Zeroes the encoder value, the batch count and the pins of ioStatus before it starts.
    int startIoStatusThread();
    // The batch thread when the register image says batch mode, else the outline thread.
    int resumeAcquisition();
    // Clears `running`; false while no sensor is connected, else joins the acquisition
    // threads (the running one ends after its current pass) and returns true.
    bool stopAcquisition();
    // Passes the acquisition threads have ended since construction, whether a pass read
    // anything or not: a later pass shows that an earlier one is over.
    int acquisitionPasses() const { return passesEnded; }

    // Setting and register access, all on the GUI thread. None takes kitCallMutex: the kit's
    // own locks let them interleave with the workers' reads. Results: 0, the kit's code, or
    // 4102 when nothing was attempted.
    //
    // Setting wrappers (setting_wrappers.h has each one's item and conversions): set = 1
    // writes *value, any other set reads the item into *value, which a failed read leaves
    // untouched.
    int batchStartTimeout(int set, int* value);
    int encoderTimeout(int set, int* value);
    int triggerMethod(int set, int* value);
    int encoderMode(int set, int* value);
    int encoderIntervalOn(int set, bool* value);
    int encoderInterval(int set, int* value);
    int samplingPeriod(int set, int* value);
    int yIntervalOn(int set, bool* value);
    int yInterval(int set, double* mm);
    // A write first sends the batch control command, whose failure it returns.
    int batchOn(int set, bool* value);
    // 4102 and no traffic when *value is 1, read or write.
    int batchSize(int set, int* value);
    int batchModel(int set, bool* value);
    int syncMode(int set, int* value);
    int cmosZRange(int set, int* value);
    int hdrRange(int set, int* value);
    int cmosGain(int set, int* value);
    int exposureTime(int set, int* value);
    int laserExposureTime(int set, int* value);
    int laserPowerControl(int set, int* value);
    int cmosThreshold(int set, int* value);
    int autoCompleteNum(int set, std::uint8_t* value);
    int peakSelection(int set, int* value);
    int imagingMode(int set, int* value);
    int manyTimes(int set, std::uint8_t* value);
    // Any non-zero set writes. Selector 1 the upper limit, 0 the lower, other the value itself.
    int laserExposureLimit(int set, int selector, std::uint16_t* value);
    int laserPowerLimit(int set, int selector, std::uint16_t* value);
    int powerConsumptionMode(int set, bool* value);
    int transparency(int set, bool* value);
    int filterXAverage(int set, std::uint16_t* value);
    int filterXMedian(int set, std::uint16_t* value);
    int filterYAverage(int set, std::uint16_t* value);
    int filterYMedian(int set, std::uint16_t* value);
    int invalidDataCounts(int set, std::uint16_t* process, std::uint16_t* recover);
    int invalidDataMode(int set, int* value);
    int reversalLeftRight(int set, bool* value);
    int reversalUpDown(int set, bool* value);
    int encoderMinInputTime(int set, int* ns);
    int terminalMinInputTime(int set, int* us);
    // Selector 0 address, 1 mask, 2 gateway (4102 and no traffic for others); four bytes, first
    // number first. A successful write is applied with a second write, whose result it gives.
    int netAddress(int set, int selector, std::uint8_t* bytes);

    // Profile mode (*value != 0) or camera-image mode with set = 1; 5001 in batch mode, 4102
    // for a read.
    int measureSwitch(int set, int* value);
    // The X pitch on the sensor in mm, written to the nearest 0.00001 mm.
    int xPitch(int set, double* mm);
    // mm between the profiles of a scan: the Y interval when it is on, else the X pitch known
    // from the connection (also when a read fails).
    double yPitch();
    double zNullValue();
    // 0 with no device open.
    int realMaxHz();
    // Appends the selectable sampling rates in Hz up to realMaxHz(); always 0.
    int samplingFrequencies(std::vector<int>* rates);
    // Registers 134, 135 and 166 in lowercase hexadecimal, joined by dots.
    int firmwareVersion(QString* text);
    int sdkVersion(QString* text);
    // `first` the model name of the head's record, `second` the serial read from the device.
    int serialNumber(QString* first, QString* second);
    int headModel(QString* text);
    int rebootController();
    int startMeasure(int unused);
    int stopMeasure();
    // Makes the controller keep its current settings.
    int saveToController();
    // Register 272: whether the sensor is being served; the write's reply is not checked.
    int setRegister272(int flag);
    // The 256-byte mask-area block: send = 1 transfers it with sub-command `sub`, any other
    // send reads it.
    int ignoreAreaBlock(int send, int sub, void* block, int length);
    // The register as the kit's register image holds it; -1 when that fails, which a register
    // holding 0xFFFFFFFF reads the same as.
    int readRegister(int reg);
    // Writes *value (write non-zero) or reads the register into *value, which is 0 after a
    // failed read. The kit's result.
    int accessRegister(int write, int reg, std::uint32_t* value);
    // The same with the value as 4 raw bytes (floats, for instance).
    int accessRegisterBytes(int write, int reg, void* bytes);
    // The kit's pending warning (6001: the encoder runs too fast), cleared by taking it.
    int takeWarning();
    int profileWidth();
    int imageWidth();
    int readUserRegisters();
    int reflectSetting();
    // A software trigger, then one multiple-exposure read a second later; the read's result.
    int triggerOnce();
    // Keeps what lies between "<tag>," at the front and the ",end\r\n" of a data block;
    // empty when the data is too short for both.
    static void stripTagAndEnd(QByteArray tag, QByteArray& data);

    // What the user interface reads of the sensor's data, as copies.
    bool isConnected() const { return connected; }
    // Profiles and camera images received, plus batches started; never reset.
    int framesReceived() const { return frameCount; }
    // The last completed batch in ms; 0 while one runs.
    int lastBatchDurationMs() const { return batchDurationMs; }
    // The address text of the last connect.
    QString addressText();
    DeviceInfo copyDeviceInfo();
    IoStatus copyIoStatus();
    // Copies min(count, 4096) X and Z values of the latest profile; in batch mode every Z is
    // the invalid height. Always true.
    bool copyProfile(double* x, double* z, int count);
    // A deep copy of the camera image (black 1024 x 2048 before the first one) and its first
    // min(n, 4096) peak rows.
    void copyImage(cv::Mat* image, float* centres, int n);
    // A black camera image of the current Z range's rows and no peaks; nothing when the Z
    // range cannot be read.
    void resetImage();

    HeightDisplayRange copyHeightRange();
    // The height image's display range chosen by the user, which it keeps to from then on.
    void setFixedHeightRange(double low, double high);
    // The 3D settings' range and the batch rows the height range dialog shows after Cancel.
    void set3dHeightRange(double low3d, double high3d, std::uint16_t rowFirst,
                          std::uint16_t rowLast);

    BatchCounts batchCounts();
    // Rows [firstRow, min(endRow, stored rows)) of the current batch, with their intensities
    // when the batch has them. The rows' memory is made before the batch is locked, so the
    // batch thread waits only for the copying.
    BatchRows copyBatchRows(int firstRow, int endRow = BatchStore::maxRows);
    // Runs `reader` over rows [firstRow, endRow) of the current batch a chunk of rows at a time,
    // each chunk under the batch lock, which the threads waiting for it take between two chunks:
    // a pass over a whole batch holds up the batch thread for one chunk at most. The reader gets
    // the store and the chunk's rows [first, end), valid for the call only; it calls neither the
    // client nor the kit, and may split its work over threads that end before it returns.
    // False, with no chunk after it, when the store no longer holds rows up to endRow of the
    // batch it held at the first chunk (a new batch began, or the rows were dropped).
    bool readBatchRows(int firstRow, int endRow,
                       const std::function<void(const BatchStore&, int first, int end)>& reader);
    // Drops the stored rows; the next batch starts at row 0 again.
    void clearBatchRows();
    // Hands `reader` the batch store under its lock, for passes over a whole batch that must
    // not copy it first (the 3D window, the gray page). The store is valid for the call only;
    // the reader calls neither the client nor the kit, and may split its work over threads
    // that end before it returns.
    void readBatchStore(const std::function<void(const BatchStore&)>& reader);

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

    // One pass each, as the threads make them; all of one pass under kitCallMutex.
    void readImageAndCenter();
    void readMergedImages();
    // Reads one batch from its first profiles until it is complete or times out.
    void readBatch();

  private:
    friend class ClientTestAccess;

    // Steps of connectSensor after the address is known; a ConnectResult.
    int openAndDescribe(const TRQ5_ETHERNET_CONFIG& address);
    int readDeviceInfo();
    // Clears the run flags, ends the workers' pauses, joins every worker and closes the device.
    void stopWorkersAndClose();
    void thread_heartbeat();

    using Worker = void (LinelaserClient::*)();
    // The starters' and stopAcquisition's work, for callers that hold lifecycleMutex.
    bool stopAcquisitionLocked();
    int startAcquisitionLocked(std::thread& slot, Worker body);
    int resumeAcquisitionLocked();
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

    // The client's threads and records.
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
    TurnTakingMutex batchMutex;           // guards batchStore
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

    ThreadPause workerPause;
    std::atomic<int> passesEnded{0};
    ExposureMerge exposureMerge;  // the outline thread's
    // Held by connectSensor (with startHeartbeat), disconnectSensor, shutdown and the
    // acquisition starters, which start and join the workers.
    std::mutex lifecycleMutex;
    bool tornDown = false;  // under lifecycleMutex
    std::mutex exportThreadsMutex;
    std::condition_variable exportEnded;
    int runningExports = 0;      // under exportThreadsMutex
    bool exportsClosed = false;  // under exportThreadsMutex; set by shutdown
};
