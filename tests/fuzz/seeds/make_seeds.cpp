// Writes the seed corpus of every harness: <dir>/<harness>/seed-<n>.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fuzz/seeds/seed_registry.h"

// A function-local static, so it exists before any seed_registration in another file adds to it
// during static initialisation.
std::map<std::string, std::function<seed_list()>>& seed_generators() {
    static std::map<std::string, std::function<seed_list()>> generators;
    return generators;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const auto& [harness, generate] : seed_generators()) {
        const std::filesystem::path dir = root / harness;
        std::filesystem::create_directories(dir);
        int n = 0;
        // Each generator runs once here, after every registration; seeds are numbered from 0
        // within each harness.
        for (const std::string& seed : generate()) {
            // Binary mode, so line endings and zero bytes in a seed are written unchanged.
            std::ofstream(dir / ("seed-" + std::to_string(n++)), std::ios::binary) << seed;
        }
        std::printf("%s: %d seeds\n", harness.c_str(), n);
    }
    return 0;
}
