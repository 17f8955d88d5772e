// The height view's work on a full batch of 30,000 profiles of 4,096 points (run under
// taskset -c N):
// - convert_full_batch/cores:1 and /cores:4: converting every stored height to gray, read in
//   the store, on 1 and 4 cores side by side (budgets 300 ms and 100 ms; run it on four cores);
//   batch_thread_wait_ms is the longest wait of a thread that takes the batch mutex as the
//   batch thread does (budget 50 ms), peak_MB what the conversion adds to the resident memory
//   beyond the gray image (budget 16 MB);
// - tick_new_rows: one tick of the view with new_rows new rows on a 30,000-row image, end to end
//   (conversion, pixmap, background image, replot; budget for 3,000 rows 40 ms on one core),
//   against an emulated sensor in batch mode on 127.0.142.1, with all rows in view as after
//   connecting, or zoomed in to the first 3,000, where the chart scales its picture to ten times
//   its height; tick_pixmap and tick_background time the two display steps for the whole image,
//   which the view no longer draws;
// - gray_page_full_batch/cores:1 and /cores:4: the gray-image page rebuilt from the stored
//   intensities, read a chunk at a time where they are stored: its overview and pixmap, on 1 and
//   4 cores side by side (budgets 200 ms and 50 ms); batch_thread_wait_ms as for the conversion
//   (budget 50 ms), peak_MB what the rebuild adds to the resident memory (budget 64 MB);
// - gray_page_detail: the part in view drawn from the stored intensities once a zoom needs it,
//   for a view of 600 x 560 pixels over the given number of rows (all columns) down to 1:1;
// - batch_start_after_size_change/rows:30000: a shown height view's reset at the first batch
//   start after the batch size went from 1,000 to 30,000 rows, a new view each repetition, so
//   that it has never met 30,000 rows (budget 50 ms on one core); batch_start_same_size/rows:30000
//   beside it: the reset at the batch start after a drawn batch of the same size; peak_MB what the
//   view, its drawn batch and the resets add to the resident memory;
// - row_count_change_replot: the view's redraw when the batch size goes from 30,000 to 1,000
//   rows while a full batch's picture is shown (budget 50 ms on one core);
// - export_snapshot: the export's copy of the batch; batch_thread_wait_ms is the longest wait
//   of a thread that takes the batch mutex as the batch thread does (budget 0.5 s), peak_MB
//   what the copy adds to the process (run it alone with --benchmark_filter to read it).
#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <cstdint>
#include <memory>

#include "app/client/client_test_access.h"
#include "app/client/linelaser_client.h"
#include "emulated_sensor.h"
#include "emulator/sensor_emulator.h"
#include "full_batch.h"
#include "offscreen_benchmarks.h"
#include "peak_memory.h"
#include "support/scoped_storage_root.h"
#include "views/height/batch_export.h"
#include "views/height/cv_mat_conversion.h"
#include "views/height/gray_batch_picture.h"
#include "views/height/height_cahrt_view.h"
#include "views/height/height_display_image.h"
#include "views/height/height_image_feed.h"
#include "views/height/height_view.h"
#include "views/height/light_gray_form.h"

namespace {

using full_batch::coresOf;
using full_batch::points;
using full_batch::rows;
using full_batch::timeBesideBatchThread;

void setStoredRows(LinelaserClient& client, int stored) {
    ClientTestAccess(client).changeBatchStore(
        [stored](BatchStore& store) { store.storedRows = stored; });
}

void gray_page_full_batch(benchmark::State& state) {
    const tbb::global_control cores = coresOf(state);
    LinelaserClient& client = LinelaserClient::instance();
    full_batch::store(client, points);
    LightGrayForm page;
    resetPeakMemory();
    const long long residentBefore = statusKb("VmRSS");
    timeBesideBatchThread(state, client, [&] {
        page.slot_homePage_currentChanged(LightGrayForm::pageIndex);
        benchmark::DoNotOptimize(page.image().cacheKey());
    });
    state.counters["peak_MB"] = peakGrowthMb(residentBefore);
    state.SetItemsProcessed(state.iterations() * rows * points);
}
BENCHMARK(gray_page_full_batch)->ArgName("cores")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void gray_page_detail(benchmark::State& state) {
    LinelaserClient& client = LinelaserClient::instance();
    full_batch::store(client, points);
    GrayBatchPicture picture;
    picture.rebuild(client, points);
    const int visibleRows = static_cast<int>(state.range(0));
    const QRectF source(0, (rows - visibleRows) / 2, points, visibleRows);
    const QSize view(600, 560);
    for (auto _ : state) benchmark::DoNotOptimize(picture.detail(client, source, view).cacheKey());
}
BENCHMARK(gray_page_detail)->Arg(8800)->Arg(560)->Unit(benchmark::kMillisecond);

void convert_full_batch(benchmark::State& state) {
    const tbb::global_control cores = coresOf(state);
    LinelaserClient& client = LinelaserClient::instance();
    full_batch::store(client, points);
    HeightImageFeed feed;
    feed.reset(rows, points);
    // A first pass makes the gray image resident, so that the peak below is the pass's own.
    feed.convertNewRows(client, rows, points);
    resetPeakMemory();
    const long long residentBefore = statusKb("VmRSS");
    timeBesideBatchThread(state, client, [&] {
        feed.forgetConverted();
        benchmark::DoNotOptimize(feed.convertNewRows(client, rows, points));
    });
    state.counters["peak_MB"] = peakGrowthMb(residentBefore);
    state.SetItemsProcessed(state.iterations() * rows * points);
}
BENCHMARK(convert_full_batch)->ArgName("cores")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void export_snapshot(benchmark::State& state) {
    LinelaserClient& client = LinelaserClient::instance();
    full_batch::store(client, points);
    resetPeakMemory();
    const long long residentBefore = statusKb("VmRSS");
    timeBesideBatchThread(state, client,
                          [&] { benchmark::DoNotOptimize(copyStoredBatch(client).get()); });
    state.counters["peak_MB"] = peakGrowthMb(residentBefore);
    state.SetBytesProcessed(state.iterations() * rows * points *
                            static_cast<std::int64_t>(sizeof(double) + 1));
}
BENCHMARK(export_snapshot)->Unit(benchmark::kMillisecond);

void tick_pixmap(benchmark::State& state) {
    const cv::Mat image(rows, points, CV_8UC1, cv::Scalar(128));
    for (auto _ : state) benchmark::DoNotOptimize(CVS::cvMatToQPixmap(image).cacheKey());
}
BENCHMARK(tick_pixmap)->Unit(benchmark::kMillisecond);

void tick_background(benchmark::State& state) {
    HeightCahrtView chart;
    chart.resize(700, 700);
    chart.show();
    const QPixmap pixmap = CVS::cvMatToQPixmap(cv::Mat(rows, points, CV_8UC1, cv::Scalar(128)));
    for (auto _ : state) chart.setBackgroundImage(pixmap, rows);
}
BENCHMARK(tick_background)->Unit(benchmark::kMillisecond);

// The batch-size setting the views read.
constexpr unsigned batchSizeRegister = 293;

// Starts `sensor` in batch mode with batches of `batchRows` rows and connects the client to it;
// false (the benchmark skipped) when either fails.
bool connectInBatchMode(benchmark::State& state, emulator::sensor_emulator& sensor,
                        unsigned batchRows) {
    if (!startEmulator(state, sensor)) return false;
    for (const auto& [reg, value] :
         {std::pair{287u, 1u}, {138u, batchRows}, {batchSizeRegister, batchRows}})
        sensor.state().set_register(reg, value);
    LinelaserClient& client = LinelaserClient::instance();
    client.initSdk();
    return connectStopped(state, client, sensor);
}

// A height view as the main window shows it.
std::unique_ptr<HeightView> shownView() {
    auto view = std::make_unique<HeightView>();
    view->resize(749, 735);
    view->show();
    return view;
}

void batch_start_after_size_change(benchmark::State& state) {
    const int batchRows = static_cast<int>(state.range(0));
    scoped_storage_root storageRoot;
    emulator::sensor_emulator sensor("127.0.142.2");
    if (connectInBatchMode(state, sensor, 1000)) {
        for (auto _ : state) {
            state.PauseTiming();
            std::unique_ptr<HeightView> view = shownView();
            sensor.state().set_register(batchSizeRegister, 1000);
            view->resetHeightImage(false);
            sensor.state().set_register(batchSizeRegister, static_cast<unsigned>(batchRows));
            state.ResumeTiming();
            view->resetHeightImage(false);
            state.PauseTiming();
            if (view->imageFeed().image().rows != batchRows)
                state.SkipWithError("the image was not built for the batch size");
            view.reset();
            state.ResumeTiming();
        }
    }
    LinelaserClient::instance().disconnectSensor();
}
BENCHMARK(batch_start_after_size_change)->ArgName("rows")->Arg(rows)->Unit(benchmark::kMillisecond);

void batch_start_same_size(benchmark::State& state) {
    const int batchRows = static_cast<int>(state.range(0));
    scoped_storage_root storageRoot;
    emulator::sensor_emulator sensor("127.0.142.3");
    LinelaserClient& client = LinelaserClient::instance();
    if (connectInBatchMode(state, sensor, static_cast<unsigned>(batchRows))) {
        full_batch::store(client, client.profileWidth());
        resetPeakMemory();
        const long long residentBefore = statusKb("VmRSS");
        {
            std::unique_ptr<HeightView> view = shownView();
            view->slot_ShowVedio();  // the whole stored batch drawn
            if (view->imageFeed().converted() != batchRows) {
                state.SkipWithError("the batch was not drawn");
            } else {
                for (auto _ : state) view->resetHeightImage(false);
            }
        }
        state.counters["peak_MB"] = peakGrowthMb(residentBefore);
    }
    client.disconnectSensor();
}
BENCHMARK(batch_start_same_size)->ArgName("rows")->Arg(rows)->Unit(benchmark::kMillisecond);

void row_count_change_replot(benchmark::State& state) {
    scoped_storage_root storageRoot;
    emulator::sensor_emulator sensor("127.0.142.4");
    if (connectInBatchMode(state, sensor, rows)) {
        std::unique_ptr<HeightView> view = shownView();
        const QPixmap fullBatch =
            CVS::cvMatToQPixmap(cv::Mat(HeightDisplayImage::maxSide, HeightDisplayImage::maxSide,
                                        CV_8UC1, cv::Scalar(128)));
        for (auto _ : state) {
            state.PauseTiming();
            sensor.state().set_register(batchSizeRegister, rows);
            view->updateBatchLines();
            view->chart()->setBackgroundImage(fullBatch, rows);
            sensor.state().set_register(batchSizeRegister, 1000);
            state.ResumeTiming();
            view->updateBatchLines();
        }
        if (view->chart()->yAxis->range().lower != -1000)
            state.SkipWithError("the chart did not follow the batch size");
    }
    LinelaserClient::instance().disconnectSensor();
}
BENCHMARK(row_count_change_replot)->Unit(benchmark::kMillisecond);

// A view fed by a sensor in batch mode whose batch size is the store's capacity, showing the
// first rows_in_view rows.
void tick_new_rows(benchmark::State& state) {
    const int newRows = static_cast<int>(state.range(0));
    const int rowsInView = static_cast<int>(state.range(1));
    scoped_storage_root storageRoot;
    emulator::sensor_emulator sensor("127.0.142.1");
    if (!connectInBatchMode(state, sensor, rows)) return;
    LinelaserClient& client = LinelaserClient::instance();
    const int width = client.profileWidth();
    full_batch::store(client, width);
    {
        const std::unique_ptr<HeightView> shown = shownView();
        HeightView& view = *shown;
        view.resetHeightImage(false);
        view.updateBatchLines();  // all rows in view, as the main window shows them on connecting
        const QCPRange columns = view.chart()->xAxis->range();
        view.chart()->setRanges(columns.lower, columns.upper, -rowsInView, 0);
        if (view.imageFeed().image().rows != rows) {
            state.SkipWithError("the image was not built for the batch size");
        } else {
            int stored = 0;
            for (auto _ : state) {
                if (stored + newRows > rows) {
                    state.PauseTiming();
                    setStoredRows(client, 1);  // a new batch: the view starts again at row 0
                    view.slot_ShowVedio();
                    stored = 0;
                    state.ResumeTiming();
                }
                stored += newRows;
                setStoredRows(client, stored);
                view.slot_ShowVedio();
            }
            state.counters["width"] = width;
        }
    }
    client.disconnectSensor();
}
BENCHMARK(tick_new_rows)
    ->ArgNames({"new_rows", "rows_in_view"})
    ->Args({400, rows})
    ->Args({3000, rows})
    ->Args({3000, 3000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runOffscreenBenchmarks(argc, argv); }
