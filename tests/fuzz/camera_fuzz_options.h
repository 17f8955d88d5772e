// The first input byte of the camera-block harnesses chooses what the request expects.
#pragma once

#include <cstdint>

struct camera_fuzz_options {
    std::uint32_t rows;
    bool with_intensity;
    bool flag;  // centres wanted (camera image) or unused
    std::uint32_t frames;

    static camera_fuzz_options from(std::uint8_t byte) {
        static const std::uint32_t row_choices[] = {128, 256, 512, 1024};
        return {row_choices[byte & 3], (byte & 4) != 0, (byte & 8) != 0, 1u + (byte >> 4) % 4};
    }
    std::uint8_t to_byte() const {
        const std::uint8_t row_index = rows == 128 ? 0 : rows == 256 ? 1 : rows == 512 ? 2 : 3;
        return static_cast<std::uint8_t>(row_index | (with_intensity ? 4 : 0) | (flag ? 8 : 0) |
                                         ((frames - 1) % 4) << 4);
    }
};
