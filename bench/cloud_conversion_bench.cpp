// Cost per point of turning a full batch height map (1,000 profiles of 4,096 points) into each
// PCL point type. Arg 0 converts into a new cloud each time (the writers' case); arg 1 reuses
// one cloud, which leaves the conversion itself. The "grew" counter is 1 when the point buffer
// had to grow during a conversion instead of being reserved once up front.
#include <benchmark/benchmark.h>

#include "corvane/cloud_conversion.h"

namespace {

constexpr int kRows = 1000;
constexpr int kCols = 4096;

const kv::common::kvCloud& batchCloud() {
    static const kv::common::kvCloud cloud = [] {
        cv::Mat z(kRows, kCols, CV_32F);
        cv::Mat a(kRows, kCols, CV_8U);
        cv::Mat rgb(kRows, kCols, CV_8UC3);
        cv::randu(z, cv::Scalar(-5.0), cv::Scalar(5.0));
        cv::randu(a, cv::Scalar(0), cv::Scalar(256));
        cv::randu(rgb, cv::Scalar::all(0), cv::Scalar::all(256));
        return kv::common::kvCloud(z, rgb, a, 0.01f, 0.02f, -6.0f, 6.0f, -9999.0f);
    }();
    return cloud;
}

template <typename Point, typename Convert>
void run(benchmark::State& state, Convert convert) {
    const kv::common::kvCloud& cloud = batchCloud();
    const bool reuse = state.range(0) == 1;
    pcl::PointCloud<Point> reused;
    bool grew = false;
    for (auto _ : state) {
        pcl::PointCloud<Point> fresh;
        pcl::PointCloud<Point>& out = reuse ? reused : fresh;
        convert(cloud, out);
        grew = grew || out.points.capacity() != out.points.size();
        benchmark::DoNotOptimize(out.points.data());
    }
    const double points = static_cast<double>(kRows) * kCols;
    state.counters["per_point"] = benchmark::Counter(
        points, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["grew"] = grew ? 1 : 0;
}

void toXyz(benchmark::State& state) {
    run<pcl::PointXYZ>(state, [](const kv::common::kvCloud& cloud, auto& out) {
        kv::common::kvCloudToPointCloud(cloud, out, false, 0);
    });
}

void toXyzi(benchmark::State& state) {
    run<pcl::PointXYZI>(state, [](const kv::common::kvCloud& cloud, auto& out) {
        kv::common::kvCloudToPointCloudI(cloud, out, false);
    });
}

void toXyzrgba(benchmark::State& state) {
    run<pcl::PointXYZRGBA>(state, [](const kv::common::kvCloud& cloud, auto& out) {
        kv::common::kvCloudToPointCloudRGBA(cloud, out, false);
    });
}

}  // namespace

BENCHMARK(toXyz)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(toXyzi)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(toXyzrgba)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
