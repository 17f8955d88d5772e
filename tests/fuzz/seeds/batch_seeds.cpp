// Seeds of the batch decoders: headers and blocks as the sensor writes them.
#include "fuzz/seeds/seed_registry.h"
#include "support/batch_wire.h"

namespace {

// Builds an input in batch_block_fuzz's layout: one byte of header length, the header, then a
// block of `profiles` records.
std::string batch_input(int profiles, bool with_intensity) {
    batch_wire::header_fields fields;
    fields.batch_no = 3;
    fields.batch_profiles = static_cast<std::uint16_t>(profiles);
    fields.profile_count = static_cast<std::uint16_t>(profiles);
    fields.committed = 1;
    fields.has_intensity = with_intensity ? 1 : 0;
    fields.point_count = 4096;
    std::vector<batch_wire::profile> records(profiles);
    for (int i = 0; i < profiles; ++i) {
        records[i].word0 = i + 1;
        records[i].encoder = 10 * i;
        // High word 3, low word the index, so every record's timestamp differs; profile 1 gets
        // 0x300000001.
        records[i].timestamp = (std::uint64_t{3} << 32) | i;
        for (std::size_t c = 0; c < batch_wire::columns; ++c)
            records[i].peaks[c] = static_cast<std::uint32_t>((50000 + c) * 256);
    }
    const batch_wire::bytes header = batch_wire::header(fields);
    const batch_wire::bytes block = batch_wire::block(records, with_intensity);
    // The length byte is a char, so the header has to stay under 256 bytes.
    std::string input(1, static_cast<char>(header.size()));
    input.append(header.begin(), header.end());
    input.append(block.begin(), block.end());
    return input;
}

std::string info_block() {
    batch_wire::bytes out;
    batch_wire::profile p;
    p.word0 = 7;
    // A different byte in each position, so a byte-order mix-up in the decoder changes the decoded
    // value.
    p.timestamp = 0x0102030405060708;
    batch_wire::put_info_block(out, p);
    return std::string(out.begin(), out.end());
}

const seed_registration batch_seeds("batch_block_fuzz", [] {
    return with_truncations({batch_input(1, false), batch_input(1, true), batch_input(2, false)});
});

const seed_registration info_seeds("frame_info_fuzz",
                                   [] { return with_truncations({info_block()}); });

}  // namespace
