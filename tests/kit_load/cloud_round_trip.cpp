// Writes a small height map as PCD and PLY files through the shared kit's exported cloud
// functions and reads each back. Run with LD_BIND_NOW=1: the kit loads its PCD and PLY module
// on first use, and neither may crash a program that binds immediately. With --module-missing
// (the kit copied to a folder without its module) those files fail with -1 and the rest of the
// kit still works.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "corvane/cloud_io.h"
#include "corvane/trq5_api.h"

namespace {

using namespace kv::common;

constexpr int rows = 3;
constexpr int cols = 4;
constexpr float pitch = 0.5f;
constexpr float invalid = -1000.0f;

// Heights and intensities chosen to survive eight significant digits of ASCII files.
kvCloud sampleCloud() {
    float z[rows * cols];
    std::uint8_t a[rows * cols];
    for (int i = 0; i < rows * cols; ++i) {
        z[i] = 1.25f + 0.5f * static_cast<float>(i);
        a[i] = static_cast<std::uint8_t>(10 * (i + 1));
    }
    return kvCloud(z, a, pitch, pitch, 0.0f, 10.0f, rows, cols, invalid);
}

bool sameGrid(const kvCloud& expected, const kvCloud& actual, const std::string& name) {
    if (actual.z.rows != rows || actual.z.cols != cols || actual.a.rows != rows ||
        actual.a.cols != cols) {
        std::fprintf(stderr, "%s: read back %dx%d, expected %dx%d\n", name.c_str(), actual.z.rows,
                     actual.z.cols, rows, cols);
        return false;
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const float z = actual.z.at<float>(r, c);
            const int a = actual.a.at<std::uint8_t>(r, c);
            if (z != expected.z.at<float>(r, c) || a != expected.a.at<std::uint8_t>(r, c)) {
                std::fprintf(stderr, "%s: cell (%d, %d) read back as z %g, intensity %d\n",
                             name.c_str(), r, c, z, a);
                return false;
            }
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool moduleMissing = argc > 1 && std::strcmp(argv[1], "--module-missing") == 0;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corvane_kit_load_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    if (TRQ5_Initialize() != TRQ5_OK) return 1;

    const kvCloud cloud = sampleCloud();
    const struct {
        const char* file;
        cloudFileType type;
    } files[] = {{"binary.pcd", filePcdBinary},
                 {"ascii.pcd", filePcdAscii},
                 {"binary.ply", filePlyBinary},
                 {"ascii.ply", filePlyAscii}};
    int failures = 0;
    for (const auto& f : files) {
        const std::string path = (folder / f.file).string();
        const int written = writeCloud(cloud, path, f.type, channelZIntensity, organizeGrid);
        kvCloud back;
        const int read = readCloud(path, f.type, back, pitch, pitch, cols, rows, 0.0f, 10.0f,
                                   invalid, channelZIntensity);
        if (moduleMissing) {
            if (written != -1 || read != -1) {
                std::fprintf(stderr, "%s: write %d, read %d without the module\n", f.file, written,
                             read);
                ++failures;
            }
        } else if (written != 0 || read != 0 || !sameGrid(cloud, back, f.file)) {
            std::fprintf(stderr, "%s: write %d, read %d\n", f.file, written, read);
            ++failures;
        }
    }
    // TIFF files need no module.
    const std::string tiff = (folder / "grid.tiff").string();
    kvCloud back;
    if (writeCloud(cloud, tiff, fileTiff, channelZIntensity, organizeGrid) != 0 ||
        readCloud(tiff, fileTiff, back, pitch, pitch, cols, rows, 0.0f, 10.0f, invalid,
                  channelZIntensity) != 0 ||
        !sameGrid(cloud, back, "grid.tiff")) {
        std::fprintf(stderr, "grid.tiff: no round trip\n");
        ++failures;
    }

    TRQ5_Finalize();
    std::filesystem::remove_all(folder);
    return failures == 0 ? 0 : 1;
}
