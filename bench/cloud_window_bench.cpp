// The 3D window's display of the client's batch at xy scale 0.5: 1,000, 10,000 and 30,000 stored
// profiles of 4,096 points, points and mesh, the height-map filter off and on. Run under
// xvfb-run (Mesa's software renderer); taskset -c N pins it to the cores N. Each case runs once.
//
// click_to_frame: the road the 3D button takes, through a window that is open: the request, the
// build on worker threads behind the wait dialog, the viewer and the first render; total_ms from
// the call to the rendered frame, gui_max_ms the longest the GUI thread went without handling
// events before the viewer took the data (budget 100 ms), peak_MB what the case adds to the
// resident memory beyond the stored batch.
//
// stages: the same build step by step: read_ms, the pass over the stored rows under the batch
// lock (with the filter: the copy into its matrix, and the pass over the filtered matrix);
// filter_ms; build_ms, the rest of the build (colours, or edges, vertices and triangles);
// viewer_ms, the viewer taking the data (take_ms) and the first render (render_ms: VTK's upload
// of the arrays and Mesa drawing every point); peak_MB as above.
//
// Budgets, points: 30,000 profiles within 3 s and 1 GB, 10,000 within 1.5 s; mesh at most
// twice the points.
#include <benchmark/benchmark.h>

#include <QVTKOpenGLNativeWidget.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWindow>
#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "app/client/client_test_access.h"
#include "peak_memory.h"
#include "support/client_fixture.h"
#include "views/3d/batch_display.h"
#include "views/3d/cloud_view.h"
#include "views/3d/height_cloud_builder.h"
#include "views/3d/height_map_display.h"
#include "views/3d/height_mesh_builder.h"
#include "views/3d/vtk_dialog.h"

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
    DeviceInfo info;
    info.xPitch = 0.01;
    info.zMin = -6.0;
    info.zMax = 6.0;
    set_device_info(client, info);
    fill_batch_store(client, BatchStore::maxRows, points, [](int r, int p) {
        return p % 50 == 0 ? -9999.0 : 4.0 * (p - points / 2) / points + std::sin(r * 0.01);
    });
}

void setStoredRows(LinelaserClient& client, int rows) {
    ClientTestAccess(client).changeBatchStore(
        [rows](BatchStore& store) { store.storedRows = rows; });
}

struct Case {
    int rows;
    HeightDisplay::Kind kind;
    D3dyParams filter;
};

Case caseOf(const benchmark::State& state) {
    Case c{static_cast<int>(state.range(0)),
           state.range(1) == 1 ? HeightDisplay::Kind::points : HeightDisplay::Kind::mesh,
           {}};
    c.filter.open = static_cast<std::uint8_t>(state.range(2));
    return c;
}

// Runs the event loop, sleeping between events, until `done` holds; the longest gap between two
// of its 5 ms ticks before the last is how long the GUI thread was kept from its events (the
// last gap holds the end of the work).
template <typename Done>
double runEventsUntil(Done done) {
    QEventLoop loop;
    QTimer tick;
    double longestGap = 0.0;
    clock_type::time_point last = clock_type::now();
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (done()) {
            loop.quit();
            return;
        }
        longestGap = std::max(longestGap, msSince(last));
        last = clock_type::now();
    });
    tick.start(5);
    loop.exec();
    return longestGap;
}

void click_to_frame(benchmark::State& state) {
    const Case c = caseOf(state);
    LinelaserClient& client = LinelaserClient::instance();
    setStoredRows(client, c.rows);
    VtkDialog window;
    window.resize(800, 600);
    window.show();
    if (!waitExposed(window)) {
        state.SkipWithError("the window never appeared");
        return;
    }
    window.setParams(scale, c.kind == HeightDisplay::Kind::points ? 1 : 0, &c.filter, 1);
    resetPeakMemory();
    const long long residentBefore = statusKb("VmRSS");
    for (auto _ : state) {
        const clock_type::time_point start = clock_type::now();
        window.showCloud(true);
        // The viewer takes the data and renders inside the tick that sees the build end.
        const double longestGap = runEventsUntil([&] { return !window.preparing(); });
        state.counters["total_ms"] = msSince(start);
        state.counters["gui_max_ms"] = longestGap;
    }
    state.counters["peak_MB"] = peakGrowthMb(residentBefore);
}

void stages(benchmark::State& state) {
    const Case c = caseOf(state);
    LinelaserClient& client = LinelaserClient::instance();
    setStoredRows(client, c.rows);
    CloudView view;
    view.resize(800, 600);
    static_cast<QWidget&>(view).show();  // the view's own show() draws a cloud
    if (!waitExposed(view)) {
        state.SkipWithError("the view never appeared");
        return;
    }
    const BatchDisplayRequest request = batchDisplayRequest(client, c.kind, scale, 1, c.filter);
    resetPeakMemory();
    const long long residentBefore = statusKb("VmRSS");
    for (auto _ : state) {
        WorkProgress progress;
        std::optional<HeightPoints> cloudPoints;
        std::optional<MeshHeights> mesh;
        const auto read = [&](const HeightRows& map) {
            if (c.kind == HeightDisplay::Kind::points)
                cloudPoints = collectHeightPoints(map, request.frame, scale, progress, {});
            else
                mesh = meshHeights(map, request.frame, scale, progress, {});
        };
        clock_type::time_point start = clock_type::now();
        double filterMs = 0.0;
        double readMs = 0.0;
        if (c.filter.open) {
            Eigen::MatrixXf heights;
            client.readBatchStore([&](const BatchStore& store) {
                const StoredBatchRows rows(store, store.storedRows, request.cols, 1,
                                           request.frame.invalid);
                WorkProgress::Stage copying(progress, {}, rows.rows());
                copyIntoMatrix(rows, heights, copying);
            });
            readMs = msSince(start);
            start = clock_type::now();
            filterBatchHeights(heights, request, progress, {});
            filterMs = msSince(start);
            start = clock_type::now();
            read(MatrixRows(heights, 1));
        } else {
            client.readBatchStore([&](const BatchStore& store) {
                read(StoredBatchRows(store, store.storedRows, request.cols, 1,
                                     request.frame.invalid));
            });
        }
        readMs += msSince(start);
        start = clock_type::now();
        HeightDisplay display{c.kind, nullptr};
        if (cloudPoints)
            display.data = coloredHeightPoints(std::move(*cloudPoints), progress, {});
        else if (mesh)
            display.data = meshOfHeights(*mesh, request.meshEdgeThreshold, progress, {});
        mesh.reset();
        state.counters["build_ms"] = msSince(start);
        // CloudView::showDisplay's two steps, timed apart.
        start = clock_type::now();
        showHeightDisplay(*view.viewer, display);
        const double takeMs = msSince(start);
        start = clock_type::now();
        view.viewer->resetCamera();
        view.renderWindow()->Render();
        state.counters["render_ms"] = msSince(start);
        state.counters["take_ms"] = takeMs;
        state.counters["viewer_ms"] = takeMs + state.counters["render_ms"];
        state.counters["read_ms"] = readMs;
        state.counters["filter_ms"] = filterMs;
    }
    state.counters["peak_MB"] = peakGrowthMb(residentBefore);
}

void cases(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"rows", "points", "filter"})
        ->ArgsProduct({{1000, 10000, 30000}, {1, 0}, {0, 1}})
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}
BENCHMARK(click_to_frame)->Apply(cases);
BENCHMARK(stages)->Apply(cases);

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
