// What batch reads of one device fill before their callers take their share. A block of 1000
// profiles fills some 30 MB; kept from read to read, that memory stays mapped instead of being
// faulted in afresh for every block, which cost more than converting the block.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

struct batch_read_buffers {
    // The block as received, held by device_ops::read_batch for its whole read.
    std::mutex block_in_use;
    std::vector<unsigned char> block;

    // The lists one read converts the block into, held by a reader until it has copied them out.
    std::mutex lists_in_use;
    std::vector<unsigned char> heights;
    std::vector<unsigned char> intensities;
    std::vector<std::uint32_t> word0s;
    std::vector<std::uint32_t> encoders;
    std::vector<std::uint64_t> timestamps;

    // Empties the lists, keeping their memory; the caller holds lists_in_use.
    void clear_lists() {
        heights.clear();
        intensities.clear();
        word0s.clear();
        encoders.clear();
        timestamps.clear();
    }
};
