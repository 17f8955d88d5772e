// The camera image page, offscreen: showing a new camera image (copy from the client, cut,
// pixmap, 2,032 dots and 2,031 segments moved, the view repainted) for 128 to 1024 rows,
// against the 100 ms between images (aim: 20 ms); and writing one dump of 1024 rows (aim:
// 50 ms).
//
// five_exposure_pass: the outline thread's pass in camera-image mode with five exposures of
// 1,024 rows from a sensor emulated on 127.0.143.1: read_ms, the kit's read of the five frames
// alone; merge_ms, the client's merge of four of them as the pass makes it (its merger kept);
// pass_ms, the whole pass (read, merge, the image stored). The page's cycle beyond its reads is
// the merge and show_new_image/1024 (aim: 50 ms).
#include <benchmark/benchmark.h>

#include <QDir>
#include <chrono>
#include <mutex>
#include <opencv2/core.hpp>
#include <vector>

#include "app/client/client_test_access.h"
#include "app/client/exposure_merge.h"
#include "app/client/kit_call_mutex.h"
#include "app/client/linelaser_client.h"
#include "emulated_sensor.h"
#include "emulator/sensor_emulator.h"
#include "offscreen_benchmarks.h"
#include "sdk/api/device_lookup.h"
#include "sdk/api/trq5_private.h"
#include "support/scoped_storage_root.h"
#include "views/camera/camera_image_dump.h"
#include "views/camera/full_view_widget.h"
#include "views/camera/img_graphics_view.h"

namespace {

constexpr int columns = 2048;

// An image with a bright line whose row moves with `shift`, and its peak rows.
void store_image(LinelaserClient& client, int rows, int shift) {
    cv::Mat image(rows, columns, CV_8UC1, cv::Scalar(10));
    std::vector<float> peaks(columns);
    for (int c = 0; c < columns; ++c) {
        const int row = (c / 4 + shift) % rows;
        image.at<unsigned char>(row, c) = 250;
        peaks[c] = static_cast<float>(row);
    }
    ClientTestAccess(client).setCameraImage(image, peaks);
}

void show_new_image(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    LinelaserClient& client = LinelaserClient::instance();
    FullViewWidget page;
    page.resize(658, 560);
    page.show();
    store_image(client, rows, 0);
    page.updateImage();
    int shift = 0;
    for (auto _ : state) {
        state.PauseTiming();
        store_image(client, rows, ++shift);
        state.ResumeTiming();
        page.updateImage();
        page.graphicsView()->viewport()->repaint();
    }
}
BENCHMARK(show_new_image)->Arg(128)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

void write_dump(benchmark::State& state) {
    const cv::Mat image(1024, columns, CV_8UC1, cv::Scalar(10));
    const std::vector<float> peaks(columns - 16, 500.25f);
    const QString path = QDir::temp().filePath(QStringLiteral("corvane-camera-dump-bench.dat"));
    for (auto _ : state) benchmark::DoNotOptimize(camera_image_dump::write(path, image, peaks));
    QFile::remove(path);
}
BENCHMARK(write_dump)->Unit(benchmark::kMillisecond);

// A client of its own whose passes the benchmark makes itself.
class PassClient : public LinelaserClient {
  public:
    using LinelaserClient::readMergedImages;
};

double msBetween(std::chrono::steady_clock::time_point from,
                 std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void five_exposure_pass(benchmark::State& state) {
    scoped_storage_root storageRoot;
    emulator::sensor_emulator sensor("127.0.143.1");
    if (!startEmulator(state, sensor)) return;
    PassClient client;
    client.initSdk();
    if (!connectStopped(state, client, sensor)) return;
    // 1,024 rows, four additional exposures, multiple-exposure and camera-image mode, on the
    // sensor and in the kit's image of its registers.
    const int deviceId = ClientTestAccess(client).deviceId();
    const client_manager::device device = get_client_manager().get(deviceId);
    for (const auto& [reg, value] : {std::pair{11u, 1024u}, {238u, 4u}, {289u, 1u}, {296u, 1u}}) {
        sensor.state().set_register(reg, value);
        device->cmd.settings.set_regvals(reg, value);
    }
    // The first pass makes the merger's buffers and OpenCV's threads: the passes after it count.
    ExposureMerge merge;
    client.readMergedImages();
    {
        std::vector<std::vector<unsigned char>> images;
        std::vector<std::vector<int>> peaks;
        std::vector<std::vector<unsigned char>> info;
        std::int32_t rows = 0;
        std::lock_guard<std::mutex> kit(kitCallMutex);
        trq5_pri_get_multi_exposure_images(deviceId, &images, &peaks, &info, &rows);
        if (images.size() == 5) merge.merge(images, peaks, rows, columns, 65535.0);
    }
    double readMs = 0.0;
    double mergeMs = 0.0;
    double passMs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::vector<unsigned char>> images;
        std::vector<std::vector<int>> peaks;
        std::int32_t rows = 0;
        {
            std::lock_guard<std::mutex> kit(kitCallMutex);
            std::vector<std::vector<unsigned char>> info;
            trq5_pri_get_multi_exposure_images(deviceId, &images, &peaks, &info, &rows);
        }
        const auto read = std::chrono::steady_clock::now();
        if (images.size() < 5) {
            state.SkipWithError("no five exposures read");
            break;
        }
        benchmark::DoNotOptimize(merge.merge(images, peaks, rows, columns, 65535.0).data);
        const auto merged = std::chrono::steady_clock::now();
        client.readMergedImages();
        const auto pass = std::chrono::steady_clock::now();
        readMs += msBetween(start, read);
        mergeMs += msBetween(read, merged);
        passMs += msBetween(merged, pass);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["read_ms"] = readMs / iterations;
    state.counters["merge_ms"] = mergeMs / iterations;
    state.counters["pass_ms"] = passMs / iterations;
    client.disconnectSensor();
}
BENCHMARK(five_exposure_pass)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runOffscreenBenchmarks(argc, argv); }
