/*
 * Feeds each input to readCloud as a TIFF file.
 */
#include "fuzz/read_cloud_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz_read_cloud(data, size, ".tiff", kv::common::fileTiff);
}
