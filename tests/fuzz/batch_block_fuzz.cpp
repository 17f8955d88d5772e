// A batch read's decoding: the header body announced by register 278, then the block, as the
// kit decodes and converts them. Input: one byte of header length, the header, the block.
#include <cstdint>
#include <vector>

#include "sdk/api/batch_block_reader.h"
#include "support/flat_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t header_length = data[0];
    if (!is_batch_header_length(header_length) || size < 1 + header_length) return 0;
    batch_header header;
    // Exactly sized copies, so any read past the received bytes is caught.
    const std::vector<unsigned char> header_body(data + 1, data + 1 + header_length);
    decode_batch_header(header, header_body.data(), static_cast<int>(header_body.size()));
    const std::vector<unsigned char> block(data + 1 + header_length, data + size);

    flat_target target;  // a fresh processor per input: a crash reproduces from its input alone
    std::vector<unsigned char> heights, intensities;
    std::vector<std::uint32_t> word0s, encoders;
    std::vector<std::uint64_t> timestamps;
    TRQ5_PROFILE_INFO info{};
    TRQ5_BATCH_RESPONSE response{};
    batch_block_reader reader(target.processor, flat_target::points);
    reader.read(header, block, 4, {heights, intensities, word0s, encoders, timestamps}, &info,
                &response);
    return 0;
}
