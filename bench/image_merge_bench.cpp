// Line merge of a multiple-exposure capture as the client runs it on its 100 ms acquisition
// tick: "merge_simple3" on 2 to 4 camera images of 1024 x 2048, with 1 or 4 threads for
// OpenCV's parallel loops (run under taskset -c N to give it N cores).
// merge_simple3_fresh: a new merger for every capture, its memory fresh each time;
// merge_simple3_kept: one merger for every capture, as the client keeps it (budget for four
// images: 25 ms from the second call on).
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>

#include <cmath>
#include <memory>
#include <vector>

#include "algo/fusion/img_merge_simple.h"

namespace {

// Exposures of one laser line: a bright stripe around a wavy peak row over a dim, noisy
// background, brighter with every exposure.
void makeCapture(int count, std::vector<cv::Mat>& images, cv::Mat& peakRows) {
    const int rows = 1024;
    const int cols = 2048;
    cv::RNG rng(7);
    peakRows.create(count, cols, CV_32F);
    images.assign(count, cv::Mat());
    for (int i = 0; i < count; ++i) {
        cv::Mat image(rows, cols, CV_8U);
        rng.fill(image, cv::RNG::UNIFORM, 0, 20);
        for (int c = 0; c < cols; ++c) {
            const float peak = 512.0f + 200.0f * std::sin(c / 150.0f);
            peakRows.at<float>(i, c) = (c % 97 == 0) ? -9999.0f : peak;
            for (int r = static_cast<int>(peak) - 6; r <= static_cast<int>(peak) + 6; ++r)
                image.at<uchar>(r, c) = cv::saturate_cast<uchar>(60 * (i + 1) + rng.uniform(0, 30));
        }
        images[i] = image;
    }
}

std::shared_ptr<line_laser::ImgMergeSimple> newMerger() {
    return line_laser::createMergeSimple(5, 180, 10, "merge_simple3");
}

void mergeRepeatedly(benchmark::State& state, bool keepMerger) {
    cv::setNumThreads(static_cast<int>(state.range(1)));
    std::vector<cv::Mat> capture;
    cv::Mat capturePeaks;
    makeCapture(static_cast<int>(state.range(0)), capture, capturePeaks);
    std::shared_ptr<line_laser::ImgMergeSimple> kept = newMerger();
    cv::Mat output;
    for (auto _ : state) {
        // The merger converts its inputs in place; every call starts from the 8-bit capture.
        state.PauseTiming();
        std::vector<cv::Mat> images;
        for (const cv::Mat& image : capture) images.push_back(image.clone());
        cv::Mat peakRows = capturePeaks.clone();
        state.ResumeTiming();
        (keepMerger ? kept : newMerger())->process(images, peakRows, output);
        benchmark::DoNotOptimize(output.data);
    }
}

void merge_simple3_fresh(benchmark::State& state) { mergeRepeatedly(state, false); }
void merge_simple3_kept(benchmark::State& state) { mergeRepeatedly(state, true); }

void cases(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"images", "threads"})
        ->ArgsProduct({{2, 3, 4}, {1, 4}})
        ->Unit(benchmark::kMillisecond);
}
BENCHMARK(merge_simple3_fresh)->Apply(cases);
BENCHMARK(merge_simple3_kept)->Apply(cases);

}  // namespace
