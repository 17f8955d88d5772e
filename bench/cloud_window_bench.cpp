// The 3D window's display of the client's batch at xy scale 0.5, stage by stage, for 1,000,
// 10,000 and 30,000 stored profiles of 4,096 points, on one core (run under xvfb-run and
// taskset -c N; OpenCV's own threads are switched off). Each case runs once; its counters, in
// ms:
// - copy_buffer_ms: rows copied out of the batch into the float buffer (Z multiple 1);
// - filter_ms: what the height-map filter adds to that step;
// - kvcloud_ms: the height map the builders take;
// - build_ms: resizing and building the point cloud or the mesh;
// - viewer_ms: adding it to the viewer and the first render;
// and peak_MB, what the case adds to the resident memory beyond the stored batch. Budget: the
// stages before the viewer (copy, buffer, filter, height map, build) at 10,000 profiles within
// 1.5 s.
#include <benchmark/benchmark.h>

#include <QVTKOpenGLNativeWidget.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QSurfaceFormat>
#include <QWindow>
#include <opencv2/core/utility.hpp>

#include <chrono>
#include <cmath>
#include <iostream>
#include <mutex>
#include <sstream>

#include "app/client/client_test_access.h"
#include "app/client/linelaser_client.h"
#include "peak_memory.h"
#include "views/3d/cloud_buffer.h"
#include "views/3d/cloud_view.h"
#include "views/3d/height_cloud_builder.h"
#include "views/3d/height_mesh_builder.h"

namespace {

constexpr int points = 4096;
constexpr float scale = 0.5f;

using clock_type = std::chrono::steady_clock;

// Runs the event loop until the widget's window is on the screen, at most 5 s.
bool waitExposed(QWidget& widget) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (widget.windowHandle() && widget.windowHandle()->isExposed()) return true;
    }
    return false;
}

double msSince(clock_type::time_point start) {
    return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

// The store's capacity of a tilted, rippled surface within -6..6 mm, every 50th point invalid.
void storeBatch(LinelaserClient& client) {
    ClientTestAccess access(client);
    DeviceInfo device = client.copyDeviceInfo();
    device.xPitch = 0.01;
    device.zMin = -6.0;
    device.zMax = 6.0;
    access.setDeviceInfo(device);
    HeightDisplayRange range = client.copyHeightRange();
    range.low = -6.0;
    range.high = 6.0;
    access.setHeightRange(range);
    access.changeBatchStore([](BatchStore& store) {
        for (int r = 0; r < BatchStore::maxRows; ++r) {
            std::vector<double>& heights = store.heights[static_cast<std::size_t>(r)];
            heights.resize(points);
            for (int p = 0; p < points; ++p)
                heights[static_cast<std::size_t>(p)] =
                    p % 50 == 0 ? -9999.0 : 4.0 * (p - points / 2) / points + std::sin(r * 0.01);
        }
    });
}

void setStoredRows(LinelaserClient& client, int rows) {
    ClientTestAccess(client).changeBatchStore(
        [rows](BatchStore& store) { store.storedRows = rows; });
}

kv::common::kvCloud heightMap(const CloudBuffer& b) {
    return kv::common::kvCloud(b.heights.data(), b.xPitch, b.yPitch, b.zMin, b.zMax, b.rows, b.cols,
                               b.invalid);
}

// mode 1 points, 0 mesh.
void showStages(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const bool asPoints = state.range(1) == 1;
    LinelaserClient& client = LinelaserClient::instance();
    setStoredRows(client, rows);
    D3dyParams filter;
    filter.open = 1;
    CloudView view;
    view.resize(800, 600);
    static_cast<QWidget&>(view).show();  // the view's own show() draws a cloud
    if (!waitExposed(view)) {
        state.SkipWithError("the view never appeared");
        return;
    }
    // The mesh builder prints its sizes and times on every run.
    std::ostringstream discarded;
    std::streambuf* standardOutput = std::cout.rdbuf(discarded.rdbuf());
    resetPeakMemory();
    const long long residentBefore = statusKb("VmRSS");
    for (auto _ : state) {
        auto start = clock_type::now();
        const std::optional<CloudBuffer> plain = cloudBufferFromBatch(client, 1, D3dyParams{});
        state.counters["copy_buffer_ms"] = msSince(start);
        start = clock_type::now();
        const std::optional<CloudBuffer> filtered = cloudBufferFromBatch(client, 1, filter);
        state.counters["filter_ms"] = msSince(start) - state.counters["copy_buffer_ms"];
        if (!plain || !filtered) {
            state.SkipWithError("no rows stored");
            break;
        }
        start = clock_type::now();
        const kv::common::kvCloud map = heightMap(*filtered);
        state.counters["kvcloud_ms"] = msSince(start);
        start = clock_type::now();
        if (asPoints) {
            pcl::PointCloud<pcl::PointXYZ> cloud;
            buildHeightCloud(map, cloud, scale);
        } else {
            pcl::PolygonMesh mesh;
            buildHeightMesh(map, mesh, scale);
        }
        const double build = msSince(start);
        state.counters["build_ms"] = build;
        start = clock_type::now();
        if (asPoints)
            view.showPoints(map, scale, true);
        else
            view.showMesh(map, scale, true);
        state.counters["viewer_ms"] = msSince(start) - build;
    }
    std::cout.rdbuf(standardOutput);
    state.counters["peak_MB"] = peakGrowthMb(residentBefore);
}
BENCHMARK(showStages)
    ->ArgNames({"rows", "points"})
    ->ArgsProduct({{1000, 10000, 30000}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
    QApplication app(argc, argv);
    cv::setNumThreads(0);
    storeBatch(LinelaserClient::instance());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
