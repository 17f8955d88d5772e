// Throughput and memory of the batch saver: every format for a batch of 1,000 profiles of
// 4,096 points (CORVANE_BENCH_FULL_SIZE=1: 30,000 profiles, the store's capacity), each
// against a plain sequential write of the same number of bytes to the same directory
// (CORVANE_BENCH_DIR, else the system's temporary directory).
//
// peak_MB is the growth of the resident set while saving, over what the batch itself holds.
// The last two benchmarks compare the "%f" formatting of printf with the saver's formatter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/batch_data_saver.h"
#include "data/text_output.h"
#include "peak_memory.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCols = 4096;

// Only the exact value "1" selects the store's full capacity; unset or any other value gives 1,000
// rows, and the variable is read again on every call, including once per save.
int batchRows() {
    const char* full = std::getenv("CORVANE_BENCH_FULL_SIZE");
    return full && std::string(full) == "1" ? BatchStore::maxRows : 1000;
}

// A tilted, rippled surface within the height range, with every 20th point unmeasured.
const BatchStore& batch() {
    // Built by the lambda on the first call and kept for the rest of the process, so every
    // benchmark saves the same surface.
    static const std::unique_ptr<BatchStore> store = [] {
        auto filled = std::make_unique<BatchStore>();
        const int rows = batchRows();
        for (int r = 0; r < rows; ++r) {
            filled->rowInfo[r] = {r + 1, 10 * r, 1000 * r};
            filled->heights[r].resize(kCols);
            filled->intensities[r].resize(kCols);
            for (int c = 0; c < kCols; ++c) {
                // Columns 0, 20, 40 and so on get -9999, the value handed to the saver below as
                // its last argument; r % 1000 keeps the tilt within 2 at full size, for example
                // row 1,999 subtracts 0.002 × 999 = 1.998.
                filled->heights[r][c] =
                    c % 20 == 0 ? -9999.0
                                : 0.001 * c - 0.002 * (r % 1000) + std::sin(0.01 * (r + c));
                // The cast wraps the sum modulo 256, so row 1 column 255 gets 0.
                filled->intensities[r][c] = static_cast<std::uint8_t>(r + c);
            }
        }
        // Set only after all rows are filled.
        filled->storedRows = rows;
        return filled;
    }();
    return *store;
}

const BatchDataSaver saver(0.02f, 0.01f, 6.0f, -6.0f, -9999.0f);

// Called on every save; create_directories does nothing if the directory exists and throws if it
// cannot be made.
fs::path outputDir() {
    const char* chosen = std::getenv("CORVANE_BENCH_DIR");
    const fs::path dir =
        chosen ? fs::path(chosen) : fs::temp_directory_path() / "corvane-batch-saver-bench";
    fs::create_directories(dir);
    return dir;
}

// The name the saver writes for a chosen one: pseudo extensions become real.
std::string writtenName(const std::string& chosen) {
    // The first pseudo extension found is replaced in place, for example "scan.row_csv" becomes
    // "scan" + "_row.csv" = "scan_row.csv"; names with none of them, such as "scan.csv", come back
    // unchanged.
    const struct {
        const char* pseudo;
        const char* real;
    } renames[] = {{".row_csv", "_row.csv"},
                   {".ascii_pcd", "_ascii.pcd"},
                   {".ascii_ply", "_ascii.ply"},
                   {".ypitch_txt", "_ypitch.txt"}};
    for (const auto& rename : renames) {
        const auto at = chosen.find(rename.pseudo);
        if (at != std::string::npos)
            return chosen.substr(0, at) + rename.real +
                   chosen.substr(at + std::strlen(rename.pseudo));
    }
    return chosen;
}

// Each format's output size, keyed by its chosen name: saveFormat records it and plainWrite writes
// that many bytes.
std::map<std::string, std::uintmax_t>& fileSizes() {
    static std::map<std::string, std::uintmax_t> sizes;
    return sizes;
}

bool saveOnce(const std::string& chosen) {
    return saver.save(batch(), batchRows(), false, (outputDir() / chosen).string()) ==
           SaveStatus::saved;
}

void saveFormat(benchmark::State& state, const char* chosen) {
    // Builds the store before the resident baseline is taken, so neither the timing nor peak_MB
    // includes it.
    batch();
    const fs::path written = outputDir() / writtenName(chosen);
    resetPeakMemory();
    const long long residentBefore = statusKb("VmRSS");
    for (auto _ : state) {
        // A failed save records no size, so plainWrite for that format later tries a save of its
        // own.
        if (!saveOnce(chosen)) {
            state.SkipWithError("the save failed");
            return;
        }
    }
    // Each iteration overwrites the same file, so this is the size of a single save.
    const std::uintmax_t bytes = fs::file_size(written);
    fileSizes()[chosen] = bytes;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peak_MB"] = peakGrowthMb(residentBefore);
    fs::remove(written);
}

void plainWrite(benchmark::State& state, const char* chosen) {
    // Needed only when plainWrite runs without its saveFormat before it, as with a benchmark
    // filter; the macro registers saveFormat first.
    if (fileSizes().count(chosen) == 0) {
        saveOnce(chosen);
        const fs::path written = outputDir() / writtenName(chosen);
        fileSizes()[chosen] = fs::file_size(written);
        fs::remove(written);
    }
    const std::uintmax_t bytes = fileSizes()[chosen];
    const fs::path path = outputDir() / "plain.bin";
    // Whole 1 MiB chunks are written, then the remainder: a 2,500,000-byte file takes two writes
    // of 1,048,576 bytes and one of 402,848.
    const std::vector<char> chunk(1 << 20, 'x');
    for (auto _ : state) {
        // Mode "w" truncates, so each iteration writes a fresh file rather than appending.
        std::FILE* file = std::fopen(path.c_str(), "w");
        for (std::uintmax_t left = bytes; left > 0;) {
            const std::size_t n =
                static_cast<std::size_t>(std::min<std::uintmax_t>(left, chunk.size()));
            std::fwrite(chunk.data(), 1, n, file);
            left -= n;
        }
        std::fclose(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    fs::remove(path);
}

// Each format gets a save and a plain write of the same size, both timed in real time since they
// wait on the disk.
#define SAVER_BENCHMARKS(format, chosen)                                                         \
    BENCHMARK_CAPTURE(saveFormat, format, chosen)->Unit(benchmark::kMillisecond)->UseRealTime(); \
    BENCHMARK_CAPTURE(plainWrite, format, chosen)->Unit(benchmark::kMillisecond)->UseRealTime()

SAVER_BENCHMARKS(row_csv, "scan.row_csv");
SAVER_BENCHMARKS(txt, "scan.txt");
SAVER_BENCHMARKS(ypitch_txt, "scan.ypitch_txt");
SAVER_BENCHMARKS(csv, "scan.csv");
SAVER_BENCHMARKS(tiff, "scan.tiff");
SAVER_BENCHMARKS(pcd, "scan.pcd");
SAVER_BENCHMARKS(ascii_pcd, "scan.ascii_pcd");
SAVER_BENCHMARKS(ply, "scan.ply");
SAVER_BENCHMARKS(ascii_ply, "scan.ascii_ply");

// One profile's heights formatted as "%f" into memory.
void fixedWithPrintf(benchmark::State& state) {
    // Row 1 holds kCols values, one in every 20 being -9999, which "%f" prints as "-9999.000000".
    const std::vector<double>& heights = batch().heights[1];
    char text[400];
    for (auto _ : state)
        for (double height : heights)
            benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%f", height));
    state.SetItemsProcessed(state.iterations() * kCols);
}
BENCHMARK(fixedWithPrintf);

void fixedWithTextOutput(benchmark::State& state) {
    const std::vector<double>& heights = batch().heights[1];
    // Its output goes to /dev/null, so only the formatting and the writes it makes are measured,
    // not the disk.
    TextOutput out("/dev/null");
    for (auto _ : state)
        for (double height : heights) out.fixed(height);
    state.SetItemsProcessed(state.iterations() * kCols);
}
BENCHMARK(fixedWithTextOutput);

}  // namespace
