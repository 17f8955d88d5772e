// Seeds of the harnesses that read the kit's and the application's own files.
#include <cstring>
#include <string>

#include "corvane/trq5_extend.h"
#include "fuzz/seeds/seed_registry.h"

namespace {

// Four values, one per line, including 0 and the largest 32-bit value, ended by the given line
// ending.
std::string register_file(const char* line_end) {
    std::string text;
    for (unsigned value : {0u, 1024u, 4294967295u, 7u}) text += std::to_string(value) + line_end;
    return text;
}

std::string extension_block() {
    TRQ5_2_EXTEND block;
    // Zeroed first, so padding and unset fields are zero and the seed's bytes are the same on
    // every run.
    std::memset(&block, 0, sizeof block);
    block.enable = 1;
    block.x_binning = 1;
    block.x_roi_start = 10;
    block.x_roi_end = 1000;
    block.y_roi_start = 5;
    block.y_roi_end = 500;
    block.z_offset_count = 3;
    block.z_offset[0] = -100000;
    // The seed is the struct's raw in-memory bytes, sizeof block of them.
    return std::string(reinterpret_cast<const char*>(&block), sizeof block);
}

const seed_registration register_file_seeds("register_file_fuzz", [] {
    return with_truncations({register_file("\n"), register_file("\r\n")});
});

const seed_registration extend_file_seeds("extend_file_fuzz",
                                          [] { return with_truncations({extension_block()}); });

const seed_registration csv_quads_seeds("csv_quads_fuzz", [] {
    // A valid two-line file, then one with a fifth field, a blank line and no final newline.
    return with_truncations({"1,2,3,4\n5.5,-6,7e3,8\n", "1,2,3,4,5\n\n9,10,11,12"});
});

}  // namespace
