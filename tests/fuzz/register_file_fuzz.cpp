// The register file reader on arbitrary file contents.
#include <cstdint>

#include "corvane/trq5_settings.h"
#include "fuzz/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto path = scratch_dir() / "registers.txt";
    write_scratch_file(path, data, size);
    trq5_settings settings;  // a fresh image per input: a crash reproduces from its input alone
    settings.init_from_file(path.string());
    return 0;
}
