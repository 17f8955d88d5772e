// Cost of one frame of the live profile plot: a new 4096-point profile handed to the widget
// (with the A/B heights refreshed), the canvas drawn and the widget painted, with correction
// bands and X cursors shown. Reports per frame the mean and the 95th percentile in ms, and the
// polyline vertices left after thinning.
//
// Target: p95 at most 15 ms at 1920 x 1080 for every profile shape.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "app/font_substitutes.h"
#include "support/recording_paint_device.h"
#include "views/profile/kv_outline_widget.h"

namespace {

// Every profile handed to the widget has this many points.
constexpr int profilePoints = 4096;
// Marks a point that has no height; the invalid_blocks and all_invalid shapes use it.
constexpr double invalidHeight = -9999.0;

enum class profile_shape { smooth, noisy, invalid_blocks, all_invalid };

// Evenly spaced x from -8 to 8: i = 0 gives -8 and i = 4095 gives -8 + 16 = 8. The 16.0 keeps the
// division in floating point.
QVector<double> gridX() {
    QVector<double> x(profilePoints);
    for (int i = 0; i < profilePoints; ++i) x[i] = -8 + 16.0 * i / (profilePoints - 1);
    return x;
}

// The fixed seed gives the noisy shape the same noise in every case and every size. The smooth
// base is 2 sin x + 0.2 x, for example 0 at x = 0.
QVector<double> heights(profile_shape shape, const QVector<double>& x) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-0.3, 0.3);
    QVector<double> z(x.size());
    for (int i = 0; i < x.size(); ++i) {
        const double smooth = 2 * std::sin(x[i]) + 0.2 * x[i];
        switch (shape) {
            case profile_shape::smooth:
                z[i] = smooth;
                break;
            case profile_shape::noisy:
                z[i] = smooth + noise(random);
                break;
            case profile_shape::invalid_blocks:  // 64 valid points, then 64 invalid ones
                z[i] = (i / 64) % 2 == 0 ? smooth : invalidHeight;
                break;
            case profile_shape::all_invalid:  // as after the sub-window clears the plot
                z[i] = invalidHeight;
                break;
        }
    }
    return z;
}

// Draws the canvas's points once into a recording device and counts the points of the first
// recorded polyline. It gives 0 when no polyline was recorded.
int polylineVertices(const PlotCanvas& canvas) {
    recording_paint_device device(canvas.image().size());
    {
        QPainter painter(&device);
        canvas.drawPoints(painter);
    }
    return device.record().polylines.empty() ? 0 : device.record().polylines[0].points.size();
}

// The widget is shown, given its first profile, bands and cursors, and has its events processed
// before the loop, so this setup stays out of the timed frames.
void profile_frame(benchmark::State& state, profile_shape shape, QSize size) {
    const QVector<double> x = gridX();
    const QVector<double> z = heights(shape, x);
    KvOutlineWidget widget;
    widget.resize(size);
    widget.show();
    QCoreApplication::processEvents();
    widget.setProfileData(x, z);
    widget.showCorrectionAreas({true, 9.0, -6, -4, 4, 6});
    widget.showAbLinesX(true);

    std::vector<double> frameMs;
    // Each frame is timed with steady_clock around handing over the profile and repaint(), which
    // paints at once rather than queueing an update.
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        widget.setProfileData(x, z);
        widget.repaint();
        const auto end = std::chrono::steady_clock::now();
        frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(frameMs.begin(), frameMs.end());
    // Index of the 95th percentile in the sorted times. With 100 frames, ceil(95) - 1 = 94, the
    // 95th smallest.
    const std::size_t p95 = static_cast<std::size_t>(std::ceil(0.95 * frameMs.size())) - 1;
    state.counters["mean_ms"] =
        std::accumulate(frameMs.begin(), frameMs.end(), 0.0) / static_cast<double>(frameMs.size());
    state.counters["p95_ms"] = frameMs[p95];
    state.counters["vertices"] = polylineVertices(widget.plotCanvas());
}

}  // namespace

// Runs offscreen unless the platform is already set in the environment. Fonts are substituted once
// the QApplication exists.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    substituteWindowsFonts();

    const std::pair<const char*, profile_shape> shapes[] = {
        {"smooth", profile_shape::smooth},
        {"noisy", profile_shape::noisy},
        {"invalid_blocks", profile_shape::invalid_blocks},
        {"all_invalid", profile_shape::all_invalid},
    };
    // Registers eight cases, two sizes times four shapes, named like
    // "profile_frame/noisy/1920x1080". Each runs for at least one second.
    for (const QSize size : {QSize(600, 400), QSize(1920, 1080)}) {
        for (const auto& [name, shape] : shapes) {
            const std::string label = std::string("profile_frame/") + name + "/" +
                                      std::to_string(size.width()) + "x" +
                                      std::to_string(size.height());
            benchmark::RegisterBenchmark(label.c_str(), profile_frame, shape, size)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(1.0);
        }
    }
    // Parses flags such as --benchmark_filter, which choose among the registrations above.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
