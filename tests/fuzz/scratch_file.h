// A per-process scratch directory for harnesses whose parser reads a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

// Removed when the harness ends, so that a run leaves nothing in the temporary directory.
inline const std::filesystem::path& scratch_dir() {
    static const temp_dir folder;
    return folder.path();
}

inline void write_scratch_file(const std::filesystem::path& path, const std::uint8_t* data,
                               std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
