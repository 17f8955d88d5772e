/*
 * Checks the block_body helpers. padded copies a record into a body of a given size, filling with
 * zeros or cutting it short. append_program_half turns the last 256 bytes of a body into 64
 * big-endian 32-bit words and appends them after whatever the output already holds. It refuses
 * shorter bodies and leaves the output untouched.
 */
#include "sdk/net/block_body.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(BlockBody, PadsARecordWithZerosOrCutsIt) {
    const std::vector<unsigned char> record = {1, 2, 3, 4, 5};
    struct pad_case {
        std::size_t body_size;
        std::vector<unsigned char> expected;
    };
    // The cases cover all three size relations: a larger body adds three zeros to the 5-byte
    // record, an equal size copies it unchanged, and a smaller body keeps only the first three
    // bytes.
    const pad_case cases[] = {
        {8, {1, 2, 3, 4, 5, 0, 0, 0}},
        {5, {1, 2, 3, 4, 5}},
        {3, {1, 2, 3}},
    };
    for (const pad_case& c : cases)
        EXPECT_EQ(block_body::padded(record.data(), record.size(), c.body_size), c.expected)
            << c.body_size;
}

// Each byte is i*5+1 cut to a byte, so neighbouring words differ and a read from the wrong offset
// would show; for example, i=52 gives 261, which is stored as 5.
std::vector<unsigned char> program_half(std::size_t size) {
    std::vector<unsigned char> body(size);
    for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<unsigned char>(i * 5 + 1);
    return body;
}

TEST(BlockBody, ReadsAProgramHalfAsBigEndianWordsFromItsLast256Bytes) {
    // With 260 bytes, four bytes come before the last 256, so a read taken from the start of the
    // body instead of its end fails this case.
    for (const std::size_t size : {std::size_t{256}, std::size_t{260}}) {
        const std::vector<unsigned char> body = program_half(size);
        // The preloaded 7 shows that words are appended rather than replacing the contents: 1 + 64
        // words gives a size of 65.
        std::vector<std::uint32_t> out = {7};
        ASSERT_TRUE(block_body::append_program_half(body.data(), body.size(), out));
        ASSERT_EQ(out.size(), 65u);
        EXPECT_EQ(out[0], 7u);
        const unsigned char* first = body.data() + size - 256;
        const std::uint32_t word0 = std::uint32_t{first[0]} << 24 | std::uint32_t{first[1]} << 16 |
                                    std::uint32_t{first[2]} << 8 | first[3];
        EXPECT_EQ(out[1], word0) << size;
        const unsigned char* last = body.data() + size - 4;
        EXPECT_EQ(out[64], std::uint32_t{last[0]} << 24 | std::uint32_t{last[1]} << 16 |
                               std::uint32_t{last[2]} << 8 | last[3])
            << size;
    }
}

TEST(BlockBody, RefusesAProgramHalfShorterThan256Bytes) {
    const std::vector<unsigned char> body = program_half(255);
    std::vector<std::uint32_t> out;
    // At 255 bytes the body is one byte short, and the refused call must leave the output empty.
    EXPECT_FALSE(block_body::append_program_half(body.data(), body.size(), out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
