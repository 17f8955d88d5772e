// readCloud on arbitrary bytes saved under one format's extension.
#pragma once

#include <cstdint>
#include <string>

#include "corvane/cloud_io.h"
#include "fuzz/scratch_file.h"

inline int fuzz_read_cloud(const std::uint8_t* data, std::size_t size, const char* extension,
                           kv::common::cloudFileType type) {
    // The extension is part of the name, so each format's harness reuses one scratch file,
    // overwritten by every input.
    const auto path = scratch_dir() / (std::string("cloud") + extension);
    write_scratch_file(path, data, size);
    kv::common::kvCloud cloud;
    // Fixed reading arguments, so only the file's bytes vary between inputs.
    kv::common::readCloud(path.string(), type, cloud, 0.01f, 0.02f, 64, 32, 0.0f, 0.0f, -9999.0f,
                          kv::common::channelZ);
    return 0;
}
