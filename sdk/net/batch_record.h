// What the one-batch receive of a command connection has collected so far.
#pragma once

#include <cstdint>
#include <vector>

struct batch_record {
    std::vector<unsigned char> heights;  // i32 little-endian per point, profile after profile
    std::vector<unsigned char> intensities;
    std::vector<std::uint32_t> encoders;
    std::vector<std::uint32_t> word0s;
    std::vector<std::uint64_t> timestamps;
    std::uint32_t count = 0;
    // 0x10000 complete, 8 incomplete or timed out, 16 block read failed, 0 in progress.
    std::uint32_t status = 0;
    std::uint32_t batch_no = 0;  // 0 reads from the start
};
