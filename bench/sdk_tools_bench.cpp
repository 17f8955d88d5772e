// Cost of the kit's traffic logging: the hex dump of a frame and a log line while the log is off.
#include <benchmark/benchmark.h>

#include "sdk/net/sdk_tools.h"

static void hex_dump_of_a_frame(benchmark::State& state) {
    const unsigned char frame[11] = {0xA1, 0, 0, 1, 0x3F, 0, 0, 0, 0, 0x0D, 0x0A};
    for (auto _ : state) benchmark::DoNotOptimize(sdk_tools::hex_dump(frame, 11, ""));
}
BENCHMARK(hex_dump_of_a_frame);

static void log_while_switched_off(benchmark::State& state) {
    sdk_tools tools;
    for (auto _ : state) tools.log("send to laser: A1 00 00 01 3F 00 00 00 00 0D 0A ");
}
BENCHMARK(log_while_switched_off);
