// The camera image page, offscreen: showing a new camera image (copy from the client, cut,
// pixmap, 2,032 dots and 2,031 segments moved, the view repainted) for 128 to 1024 rows,
// against the 100 ms between images (aim: 20 ms); and writing one dump of 1024 rows (aim:
// 50 ms).
#include <benchmark/benchmark.h>

#include <QDir>
#include <mutex>
#include <opencv2/core.hpp>
#include <vector>

#include "app/client/client_test_access.h"
#include "app/client/linelaser_client.h"
#include "offscreen_benchmarks.h"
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

}  // namespace

int main(int argc, char** argv) { return runOffscreenBenchmarks(argc, argv); }
