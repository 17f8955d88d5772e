// Resident memory of long runs against the sensor emulator on loopback (127.0.166.1 to
// 127.0.166.3), sampled once a second; the figure is the slope after the warm-up, by least
// squares, in MB a minute (budget: at most 0.1):
// - live_profiles: the main window as the user has it after connecting, its profile
//   sub-window drawing the profile the client's outline thread reads every 100 ms;
// - application_batches: the main window in batch mode, a batch of 1000 profiles triggered
//   every second, read by the client's batch thread and drawn by the height sub-window;
// - rolling_batch: the kit's rolling batch over the high-speed data connection without a stop
//   count, the sensor streaming 1000 profiles a second, its rows taken every 100 ms through
//   the C interface as an outside program polls them.
// The emulator's record of received frames is cleared every second: it is the test's, not the
// application's. Each case runs once, for --soak_seconds (600 by default) of which the first
// --warmup_seconds (60) are left out of the slope:
//   xvfb-run -a build/bench/memory_soak_bench --soak_seconds=600
// (offscreen without a display; the rolling batch needs the data connection's port 9, so root).
#include <benchmark/benchmark.h>

#include <QVTKOpenGLNativeWidget.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QPushButton>
#include <QString>
#include <QSurfaceFormat>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/client/linelaser_client.h"
#include "app/font_substitutes.h"
#include "app/ini_settings.h"
#include "app/myqss.h"
#include "app/settings_keys.h"
#include "app/shell/application_start.h"
#include "app/shell/qt_line_laser_client.h"
#include "corvane/trq5_api.h"
#include "emulator/sensor_emulator.h"
#include "peak_memory.h"
#include "sdk/api/data_connection.h"
#include "support/run_folder_settings.h"
#include "support/scoped_storage_root.h"

namespace {

double soakSeconds = 600;
double warmupSeconds = 60;

constexpr std::uint32_t batchModeRegister = 287;
constexpr std::uint32_t batchProfilesRegister = 293;
constexpr int rollingRows = 1000;
constexpr int rollingPoints = 4096;

// Least-squares slope of (seconds, kB) samples, in MB a minute.
double slopeMbPerMinute(const std::vector<std::pair<double, long long>>& samples) {
    if (samples.size() < 2) return 0.0;
    double meanT = 0.0;
    double meanKb = 0.0;
    for (const auto& [t, kb] : samples) {
        meanT += t;
        meanKb += static_cast<double>(kb);
    }
    meanT /= static_cast<double>(samples.size());
    meanKb /= static_cast<double>(samples.size());
    double covariance = 0.0;
    double variance = 0.0;
    for (const auto& [t, kb] : samples) {
        covariance += (t - meanT) * (static_cast<double>(kb) - meanKb);
        variance += (t - meanT) * (t - meanT);
    }
    return covariance / variance * 60.0 / 1000.0;
}

// Runs the event loop for the soak, calls `tick` once a second and reports the resident
// memory's course; `done` counts the work done (profiles or rows) for the report.
void soak(benchmark::State& state, emulator::sensor_emulator& sensor,
          const std::function<void()>& tick, const std::function<long long()>& done) {
    std::vector<std::pair<double, long long>> samples;
    QElapsedTimer clock;
    clock.start();
    long long doneAtWarmup = 0;
    long long residentAtWarmup = 0;
    for (double next = 1.0; next <= soakSeconds; next += 1.0) {
        while (clock.elapsed() < next * 1000.0)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        sensor.clear_traffic();
        if (tick) tick();
        if (next < warmupSeconds) continue;
        if (samples.empty()) {
            doneAtWarmup = done();
            residentAtWarmup = statusKb("VmRSS");
        }
        samples.emplace_back(next, statusKb("VmRSS"));
    }
    state.counters["rss_slope_MB_per_min"] = slopeMbPerMinute(samples);
    state.counters["rss_after_warmup_MB"] = static_cast<double>(residentAtWarmup) / 1e3;
    state.counters["rss_end_MB"] = static_cast<double>(statusKb("VmRSS")) / 1e3;
    state.counters["measured_after_warmup"] = static_cast<double>(done() - doneAtWarmup);
}

// The main window shown and connected as the user connects it: 通信 -> 通信设置, the
// emulator's address in the table, 连接, and the dialog closes once connected.
struct connected_window {
    explicit connected_window(const emulator::sensor_emulator& sensor) {
        IniSettings& settings = runFolderSettings();
        LinelaserClient::instance().initSdk();
        settings.setValue(settings_keys::sensorAddress, QString::fromStdString(sensor.address()));
        settings.setValue(settings_keys::sensorPort, QString::number(sensor.command_port()));
        window = std::make_unique<QtLineLaserClient>();
        window->resize(1280, 800);
        window->show();
        QTimer::singleShot(500, window.get(), [this] {
            window->connectDialog.findChild<QPushButton*>(QStringLiteral("pushButton_open"))->click();
        });
        // A failed attempt leaves boxes open: closed after a while, so that the case ends.
        QTimer::singleShot(30000, window.get(), [] {
            while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        window->slot_actiontcpset();
        connected = LinelaserClient::instance().isConnected();
    }
    ~connected_window() { LinelaserClient::instance().disconnectSensor(); }

    std::unique_ptr<QtLineLaserClient> window;
    bool connected = false;
};

void live_profiles(benchmark::State& state) {
    scoped_storage_root storageRoot;
    emulator::sensor_emulator sensor("127.0.166.1");
    if (!sensor.start()) {
        state.SkipWithError(sensor.error().c_str());
        return;
    }
    connected_window shown(sensor);
    if (!shown.connected) {
        state.SkipWithError("the client did not connect");
        return;
    }
    for (auto _ : state)
        soak(state, sensor, {}, [] { return LinelaserClient::instance().framesReceived(); });
}
BENCHMARK(live_profiles)->Unit(benchmark::kSecond)->Iterations(1);

void application_batches(benchmark::State& state) {
    scoped_storage_root storageRoot;
    emulator::sensor_emulator sensor("127.0.166.2");
    if (!sensor.start()) {
        state.SkipWithError(sensor.error().c_str());
        return;
    }
    sensor.state().set_register(batchModeRegister, 1);
    sensor.state().set_register(batchProfilesRegister, 1000);
    sensor.state().set_batch_capacity(1);  // each trigger's batch is the one to read
    connected_window shown(sensor);
    if (!shown.connected) {
        state.SkipWithError("the client did not connect");
        return;
    }
    const auto trigger = [&sensor] {
        emulator::batch_plan plan;
        plan.profiles = 1000;
        sensor.state().add_batch(plan);
    };
    for (auto _ : state)
        soak(state, sensor, trigger, [] { return LinelaserClient::instance().framesReceived(); });
}
BENCHMARK(application_batches)->Unit(benchmark::kSecond)->Iterations(1);

void rolling_batch(benchmark::State& state) {
    scoped_storage_root storageRoot;
    emulator::sensor_emulator sensor("127.0.166.3", 0, sensor_data_port);
    if (!sensor.start()) {
        state.SkipWithError(sensor.error().c_str());
        return;
    }
    sensor.state().set_register(batchModeRegister, 1);
    TRQ5_Initialize_Config(0, 0);
    constexpr int id = 7;
    TRQ5_ETHERNET_CONFIG address{};
    std::sscanf(sensor.address().c_str(), "%hhu.%hhu.%hhu.%hhu", &address.address[0],
                &address.address[1], &address.address[2], &address.address[3]);
    address.port = static_cast<std::uint16_t>(sensor.command_port());
    // No stop count: the batch rolls on for as long as the sensor streams.
    if (TRQ5_EthernetOpen(id, &address) != TRQ5_OK ||
        TRQ5_2_SetBatchRollProfilePoint(id, nullptr, 0) != TRQ5_OK ||
        TRQ5_2_SatrtBatchRollData(id) != TRQ5_OK || !sensor.data().wait_connections(1, 5000)) {
        state.SkipWithError("the rolling batch did not start");
        TRQ5_CommunicationClose(id);
        return;
    }

    // What a poller takes every 100 ms.
    std::vector<std::int32_t> heights(std::size_t{rollingRows} * rollingPoints);
    std::vector<std::uint8_t> intensities(heights.size());
    std::vector<std::int32_t> encoders(rollingRows);
    std::vector<std::uint64_t> values(rollingRows);
    std::atomic<long long> rows{0};
    std::atomic<bool> stopping{false};
    std::thread poller([&] {
        while (!stopping) {
            const int taken =
                TRQ5_2_GetBatchRollData(id, nullptr, heights.data(), intensities.data(),
                                        encoders.data(), values.data(), nullptr, rollingRows);
            if (taken > 0) rows += taken;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // The sensor streams 1000 profiles a second.
    const auto stream = [&sensor] {
        if (!sensor.data().wait_idle(0)) return;
        emulator::stream_plan plan;
        plan.frames = 1000;
        plan.rate_hz = 1000.0;
        plan.intensity = true;
        sensor.data().start_stream(plan);
    };
    for (auto _ : state) soak(state, sensor, stream, [&rows] { return rows.load(); });
    stopping = true;
    poller.join();
    TRQ5_2_StopMeasure(id);
    TRQ5_CommunicationClose(id);
}
BENCHMARK(rolling_batch)->Unit(benchmark::kSecond)->Iterations(1);

// Takes "--NAME=VALUE" out of the arguments; false when absent.
bool takeOption(int& argc, char** argv, const char* name, double* value) {
    const std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) != 0) continue;
        *value = std::atof(argv[i] + prefix.size());
        std::copy(argv + i + 1, argv + argc, argv + i);
        --argc;
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    takeOption(argc, argv, "soak_seconds", &soakSeconds);
    takeOption(argc, argv, "warmup_seconds", &warmupSeconds);
    warmupSeconds = std::min(warmupSeconds, soakSeconds / 2);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application as main starts it: GL format, fonts, style and style sheet.
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
    substituteWindowsFonts();
    QApplication app(argc, argv);
    QApplication::setStyle(new myqss);
    QString missing;
    if (!checkResources(missing)) {
        std::fprintf(stderr, "%s\n", qPrintable(missing));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
