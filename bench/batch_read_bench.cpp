// Profiles per second of a batch read: converting an in-memory block of 1000 profiles with
// intensities (11.28 MB) with 1, 2 and 4 workers in the profile pool, and reading a batch of
// that size from the sensor emulator over loopback with 1 and 4 workers. Gigabit Ethernet
// carries about 10,000 such profiles a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "sdk/algo/profile_pool.h"
#include "sdk/api/batch_block_reader.h"
#include "support/batch_wire.h"
#include "support/emulated_device.h"
#include "support/flat_target.h"

namespace {

constexpr std::uint16_t batch_profiles = 1000;

// A gently curved target: every column valid, no two profiles alike.
batch_wire::profile curved_profile(std::uint32_t n) {
    batch_wire::profile p;
    for (std::size_t c = 0; c < batch_wire::columns; ++c) {
        const double offset = (static_cast<double>(c) - 1024.0) / 1024.0;
        p.peaks[c] = flat_target::peak(50000.0 + 2000.0 * offset * offset + n % 50);
        p.intensity[c] = static_cast<unsigned char>(1 + (c + n) % 250);
    }
    p.word0 = n + 1;
    p.encoder = 10 * n;
    p.timestamp = n;
    return p;
}

void read_batch_in_memory(benchmark::State& state) {
    profile_pool::shared().set_workers(static_cast<int>(state.range(0)));
    flat_target target;
    std::vector<batch_wire::profile> profiles;
    for (std::uint32_t n = 0; n < batch_profiles; ++n) profiles.push_back(curved_profile(n));
    const std::vector<unsigned char> block = batch_wire::block(profiles, true);
    batch_header header;
    header.batch_no = 1;
    header.batch_profiles = batch_profiles;
    header.profile_count = batch_profiles;
    header.committed = 1;
    header.has_intensity = 1;

    batch_block_reader reader(target.processor, flat_target::points);
    std::vector<unsigned char> heights, intensities;
    std::vector<std::uint32_t> word0s, encoders;
    std::vector<std::uint64_t> timestamps;
    TRQ5_PROFILE_INFO info{};
    TRQ5_BATCH_RESPONSE response{};
    for (auto _ : state) {
        heights.clear();
        intensities.clear();
        const int code =
            reader.read(header, block, batch_block_reader::unlimited,
                        {heights, intensities, word0s, encoders, timestamps}, &info, &response);
        if (code != 0) state.SkipWithError("the block was refused");
        benchmark::DoNotOptimize(heights.data());
    }
    state.SetItemsProcessed(state.iterations() * batch_profiles);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(block.size()));
    state.counters["workers"] = profile_pool::shared().workers();
}
BENCHMARK(read_batch_in_memory)
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The whole road: position, header, block over loopback, conversion.
void read_batch_from_emulator(benchmark::State& state) {
    profile_pool::shared().set_workers(static_cast<int>(state.range(0)));
    emulated_device device("127.0.5.50");
    if (!device.open(5000)) {
        state.SkipWithError("no emulated sensor");
        return;
    }
    device.sensor.state().set_batch_capacity(1);
    device.sensor.state().add_batch({0, batch_profiles, true, true, 0});
    laserclient_cmd& cmd = device.cmd;

    for (auto _ : state) {
        cmd.receive_batch();
        if (cmd.batch_result.count != batch_profiles) state.SkipWithError("batch incomplete");
        benchmark::DoNotOptimize(cmd.batch_result.heights.data());
    }
    state.SetItemsProcessed(state.iterations() * batch_profiles);
    state.counters["workers"] = profile_pool::shared().workers();
}
BENCHMARK(read_batch_from_emulator)
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
