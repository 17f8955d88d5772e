// Mesh and point-cloud building from batch height maps (run the program under taskset -c N to
// pin it to N cores; the builders split their passes over the cores they are given, OpenCV's
// own threads are switched off here).
//
// meshAtOwnResolution builds at scale 0 from batches of 15,000 x 2,048 and 30,000 x 4,096
// points, so the halved working map H is 15,000 x 1,024 and 30,000 x 2,048: "per_pixel" (time
// per pixel of H) should agree within 30 % between the two sizes. meshOfHalvedBatch is the
// usual display of a full 30,000 x 4,096 batch at xy scale 0.5 (budget: 5 s). "triangles" is
// the mesh size; "peak_rss_GiB" is the process's peak resident memory, so run one case per
// process (--benchmark_filter) to read it for that case. cloud* count points per second.
// Surfaces: 0 flat, 1 stepped (1 mm steps every 1,024 columns and 7,500 rows of the batch),
// 2 noisy (flat with 0.01 mm normal noise).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>

#include <iostream>
#include <sstream>

#include "views/3d/height_cloud_builder.h"
#include "views/3d/height_mesh_builder.h"

namespace {

constexpr float invalid = -9999.0f;

cv::Mat surface(int kind, int rows, int cols) {
    cv::Mat heights(rows, cols, CV_32F, cv::Scalar(0.0f));
    if (kind == 1) {
        for (int r = 0; r < rows; ++r) {
            float* row = heights.ptr<float>(r);
            for (int c = 0; c < cols; ++c) row[c] = static_cast<float>((c / 1024 + r / 7500) % 4);
        }
    } else if (kind == 2) {
        cv::RNG random(40);
        random.fill(heights, cv::RNG::NORMAL, 0.0, 0.01);
    }
    return heights;
}

const HeightMapFrame frame{0.01f, 0.01f, -6.0f, 6.0f, invalid};

double peakResidentGiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / (1024.0 * 1024.0);
}

void buildMeshes(benchmark::State& state, int rows, int cols, float scale) {
    cv::setNumThreads(0);
    const cv::Mat map = surface(static_cast<int>(state.range(0)), rows, cols);
    // The builder prints its triangle count on every run.
    std::ostringstream discarded;
    std::streambuf* standardOutput = std::cout.rdbuf(discarded.rdbuf());
    std::size_t triangles = 0;
    std::size_t vertices = 0;
    for (auto _ : state) {
        WorkProgress progress;
        const vtkSmartPointer<vtkPolyData> mesh =
            buildHeightMesh(ImageRows(map), frame, scale, meshEdgeThreshold(), progress);
        triangles = static_cast<std::size_t>(mesh->GetNumberOfPolys());
        vertices = static_cast<std::size_t>(mesh->GetNumberOfPoints());
        discarded.str("");
    }
    std::cout.rdbuf(standardOutput);
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["per_pixel"] = benchmark::Counter(
        static_cast<double>(vertices),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_rss_GiB"] = peakResidentGiB();
}

void meshAtOwnResolution(benchmark::State& state) {
    buildMeshes(state, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), 0.0f);
}

void meshOfHalvedBatch(benchmark::State& state) { buildMeshes(state, 30000, 4096, 0.5f); }

void buildClouds(benchmark::State& state, float scale) {
    cv::setNumThreads(0);
    const cv::Mat map = surface(static_cast<int>(state.range(0)), 30000, 4096);
    std::size_t points = 0;
    for (auto _ : state) {
        WorkProgress progress;
        points = static_cast<std::size_t>(
            buildHeightCloud(ImageRows(map), frame, scale, progress)->GetNumberOfPoints());
    }
    state.counters["points"] = static_cast<double>(points);
    state.counters["points_per_s"] = benchmark::Counter(
        static_cast<double>(points), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_GiB"] = peakResidentGiB();
}

void cloudOfBatch(benchmark::State& state) { buildClouds(state, 0.0f); }
void cloudOfHalvedBatch(benchmark::State& state) { buildClouds(state, 0.5f); }

}  // namespace

BENCHMARK(meshAtOwnResolution)
    ->ArgsProduct({{0, 1, 2}, {15000}, {2048}})
    ->ArgsProduct({{0, 1, 2}, {30000}, {4096}})
    ->ArgNames({"surface", "rows", "cols"})
    ->Unit(benchmark::kSecond);
BENCHMARK(meshOfHalvedBatch)->DenseRange(0, 2)->ArgName("surface")->Unit(benchmark::kSecond);
BENCHMARK(cloudOfBatch)->DenseRange(0, 2)->ArgName("surface")->Unit(benchmark::kMillisecond);
BENCHMARK(cloudOfHalvedBatch)->DenseRange(0, 2)->ArgName("surface")->Unit(benchmark::kMillisecond);
