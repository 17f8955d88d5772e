// The height range dialog counts every stored height into its histogram each time it opens,
// on the GUI thread, reading the client's store a chunk of rows at a time (run under
// taskset -c N):
// - count_full_batch/cores:1 and /cores:4: the dialog's count of a full batch of 30,000
//   profiles of 4,096 points, on 1 and 4 cores side by side (aims 150 ms and 50 ms);
//   batch_thread_wait_ms is the longest wait of a thread that takes the batch lock as the batch
//   thread does (aim 50 ms);
// - open_range_dialog/cores:4: the dialog opened on a full batch as the height view opens it,
//   from its construction until it is shown and painted (aim 100 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include "app/client/linelaser_client.h"
#include "full_batch.h"
#include "offscreen_benchmarks.h"
#include "views/height_range/d3d_set_dialog.h"
#include "views/height_range/height_range_edit.h"

namespace {

using full_batch::coresOf;

void count_full_batch(benchmark::State& state) {
    const tbb::global_control cores = coresOf(state);
    LinelaserClient& client = LinelaserClient::instance();
    full_batch::store(client, full_batch::points);
    D3dSetDialog dialog;
    // Setting the limits counts the stored heights, as each opening of the dialog does.
    full_batch::timeBesideBatchThread(state, client, [&] { dialog.setLimits(-6.0f, 6.0f); });
    state.SetItemsProcessed(state.iterations() * full_batch::rows * full_batch::points);
}
BENCHMARK(count_full_batch)->ArgName("cores")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void open_range_dialog(benchmark::State& state) {
    const tbb::global_control cores = coresOf(state);
    LinelaserClient& client = LinelaserClient::instance();
    full_batch::store(client, full_batch::points);
    for (auto _ : state) {
        // Once the dialog runs its own event loop: painted (again, if its loop painted it
        // already), then closed.
        QTimer::singleShot(0, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            dialog->repaint();
            dialog->close();
        });
        benchmark::DoNotOptimize(
            editHeightRange(nullptr, HeightRamp::gray, -2.0, 2.0, RangeMarkers::onRange));
    }
}
BENCHMARK(open_range_dialog)->ArgName("cores")->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runOffscreenBenchmarks(argc, argv); }
