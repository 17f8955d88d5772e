// Seeds of the command connection's data blocks, written by the sensor emulator.
#include "emulator/data_blocks.h"
#include "fuzz/camera_fuzz_options.h"
#include "fuzz/seeds/seed_registry.h"

namespace {

// A 128-row image of 2048 columns with one lit pixel per column, on a row cycling from 20 to 99,
// and each column's centre set to that row.
emulator::camera_frame small_frame() {
    emulator::camera_frame frame;
    frame.rows = 128;
    frame.image.assign(128 * 2048, 0);
    frame.centres.assign(2048, 0);
    for (int c = 0; c < 2048; ++c) {
        const int row = 20 + c % 80;
        frame.image[row * 2048 + c] = 255;
        // The row sits in the upper 16 bits; column 85 is on row 25 and gets 25 << 16 = 1638400.
        frame.centres[c] = row << 16;
    }
    return frame;
}

std::string with_options(const camera_fuzz_options& options, const emulator::bytes& block) {
    // Prepends the byte that camera_fuzz_options::from turns back into these same options.
    std::string input(1, static_cast<char>(options.to_byte()));
    return input.append(block.begin(), block.end());
}

const seed_registration profile_seeds("profile_block_fuzz", [] {
    emulator::profile_frame frame;
    frame.peaks.assign(2048, 50000 * 256);
    // The same peaks encoded without and then with intensity, so both block layouts are seeded.
    const emulator::bytes plain = emulator::profile_block(frame, "algdat3");
    frame.intensity.assign(2048, 77);
    const emulator::bytes lit = emulator::profile_block(frame, "algdat2");
    return with_truncations(
        {std::string(plain.begin(), plain.end()), std::string(lit.begin(), lit.end())});
});

const seed_registration camera_seeds("camera_block_fuzz", [] {
    const emulator::camera_frame frame = small_frame();
    const emulator::bytes intensity(2048, 9);
    return with_truncations(
        {with_options({128, false, true, 1}, emulator::camera_block(frame, {}, {})),
         with_options({128, true, true, 1}, emulator::camera_block(frame, {}, intensity))});
});

const seed_registration multi_exposure_seeds("multi_exposure_block_fuzz", [] {
    const std::vector<emulator::camera_frame> frames(2, small_frame());
    const emulator::bytes intensity(2048, 9);
    return with_truncations(
        {with_options({128, false, false, 2}, emulator::multi_exposure_block(frames, {}, {})),
         with_options({128, true, false, 2},
                      emulator::multi_exposure_block(frames, {}, intensity))});
});

}  // namespace
