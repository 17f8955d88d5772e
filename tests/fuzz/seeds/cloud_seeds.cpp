// Seeds of the cloud readers: a small height map written in every format by the kit itself.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "corvane/cloud_io.h"
#include "fuzz/seeds/seed_registry.h"

namespace {

// Writes a 24-value grid with writeCloud, reads the file back and deletes it, so each seed is
// exactly what the kit writes for that type.
std::string written(const char* extension, kv::common::cloudFileType type) {
    std::vector<float> z(6 * 4);
    // Every fifth value (indices 0, 5, 10, 15, 20) is -9999, the same as the cloud's last
    // argument; the rest are 0.25 times their index, e.g. 0.75 at index 3.
    for (std::size_t i = 0; i < z.size(); ++i) z[i] = (i % 5 == 0) ? -9999.0f : 0.25f * i;
    const kv::common::kvCloud cloud(z.data(), 0.01f, 0.02f, 0.0f, 10.0f, 4, 6, -9999.0f);
    // The type number is in the name, so a format's binary and ASCII writes never share a path.
    const auto path = std::filesystem::temp_directory_path() /
                      ("corvane-seed-" + std::to_string(type) + extension);
    kv::common::writeCloud(cloud, path.string(), type, kv::common::channelZ,
                           kv::common::organizeGrid);
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    std::filesystem::remove(path);
    return bytes.str();
}

seed_list format_seeds(const char* extension,
                       std::initializer_list<kv::common::cloudFileType> types) {
    seed_list valid;
    for (auto type : types) valid.push_back(written(extension, type));
    // Each type's file and its one-byte-short copy make up the corpus of that format's harness.
    return with_truncations(valid);
}

const seed_registration tiff("read_cloud_tiff_fuzz",
                             [] { return format_seeds(".tiff", {kv::common::fileTiff}); });
const seed_registration csv("read_cloud_csv_fuzz",
                            [] { return format_seeds(".csv", {kv::common::fileCsv}); });
const seed_registration pcd("read_cloud_pcd_fuzz", [] {
    return format_seeds(".pcd", {kv::common::filePcdBinary, kv::common::filePcdAscii});
});
const seed_registration ply("read_cloud_ply_fuzz", [] {
    return format_seeds(".ply", {kv::common::filePlyBinary, kv::common::filePlyAscii});
});

}  // namespace
