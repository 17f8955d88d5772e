// Where the kit finds its executable and its per-user storage on Linux.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Directory separator used when the kit composes paths.
constexpr char path_separator = '/';

// Full path of the running executable; empty when it cannot be read.
std::string executable_path();

// Full path of the loaded file (shared object or executable) that holds `address`; empty when
// no loaded file holds it.
std::string module_path(const void* address);

// The environment that decides the storage root.
struct storage_environment {
    std::optional<std::string> userprofile;
    std::optional<std::string> home;
    std::string working_dir;
};

// Letters A..Z whose bit is set in a drive mask (bit 0 = A), in order.
std::string logical_drive_letters(std::uint32_t drive_mask);

// USERPROFILE when set (even empty); else the first of D: and E: in the drive mask;
// else HOME; else the working directory. Linux has no drives, so its mask is 0.
std::string storage_root(const storage_environment& env, std::uint32_t drive_mask);

// The storage root of this process.
std::string sdk_storage_root();

}  // namespace platform
