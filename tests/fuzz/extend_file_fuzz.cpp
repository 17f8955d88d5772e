// The per-model extension file: loaded when a sensor's record arrives, then used by the
// width and row getters.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "corvane/trq5_settings.h"
#include "fuzz/scratch_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("USERPROFILE", scratch_dir().c_str(), 1);
    std::filesystem::create_directories(scratch_dir() / ".mirow");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    write_scratch_file(scratch_dir() / ".mirow" / "lsdkcnf_FUZZ", data, size);
    trq5_settings settings;
    tr_laser_reg::laser_model record;
    std::memcpy(record.model_name, "FUZZ", 4);
    settings.set_laser_model(record);
    settings.extwidth(4096);
    settings.getbinning_w(4096);
    settings.yroi_row(1000);
    return 0;
}
