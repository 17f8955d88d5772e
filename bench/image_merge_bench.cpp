// Line merge of a multiple-exposure capture as the client runs it on its 100 ms acquisition
// tick: "merge_simple3" on 2 to 4 camera images of 1024 x 2048, on one core.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include <cmath>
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

void merge_simple3(benchmark::State& state) {
    cv::setNumThreads(1);
    std::vector<cv::Mat> capture;
    cv::Mat capturePeaks;
    makeCapture(static_cast<int>(state.range(0)), capture, capturePeaks);
    for (auto _ : state) {
        // The merger converts its inputs in place; every call starts from the 8-bit capture.
        state.PauseTiming();
        std::vector<cv::Mat> images;
        for (const cv::Mat& image : capture) images.push_back(image.clone());
        cv::Mat peakRows = capturePeaks.clone();
        cv::Mat output;
        state.ResumeTiming();
        line_laser::createMergeSimple(5, 180, 10, "merge_simple3")
            ->process(images, peakRows, output);
        benchmark::DoNotOptimize(output.data);
    }
}
BENCHMARK(merge_simple3)->DenseRange(2, 4)->Unit(benchmark::kMillisecond);

}  // namespace
