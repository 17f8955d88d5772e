/*
 * Turns the header body into a batch_header by reading its fields in wire order through a pointer
 * that only moves forward. The reader decodes every multi-byte field most significant byte first.
 * It consumes exactly batch_header_size bytes and ignores any longer tail.
 */
#include "sdk/net/batch_header.h"

namespace {

// Has no end marker of its own. decode_batch_header's length check is what keeps its 29 bytes of
// reads inside the buffer.
class big_endian_reader {
  public:
    explicit big_endian_reader(const unsigned char* data) : at(data) {}

    std::uint8_t u8() { return *at++; }
    std::uint16_t u16() {
        const std::uint16_t value = static_cast<std::uint16_t>(at[0] << 8 | at[1]);
        at += 2;
        return value;
    }
    std::uint32_t u32() {
        const std::uint32_t value = std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 |
                                    std::uint32_t{at[2]} << 8 | at[3];
        at += 4;
        return value;
    }

  private:
    const unsigned char* at;
};

}  // namespace

bool is_batch_header_length(std::uint32_t length) {
    return length >= static_cast<std::uint32_t>(batch_header_size) &&
           length <= static_cast<std::uint32_t>(batch_header_max_size);
}

void decode_batch_header(batch_header& out, const unsigned char* data, int length) {
    // A negative length turns into a huge unsigned value and is rejected. On rejection `out` keeps
    // whatever it held before.
    if (data == nullptr || !is_batch_header_length(static_cast<std::uint32_t>(length))) return;
    big_endian_reader in(data);
    out.current_batch_no = in.u32();
    out.current_batch_profiles = in.u16();
    out.oldest_batch_no = in.u32();
    out.oldest_batch_profiles = in.u16();
    out.batch_no = in.u32();
    out.batch_profiles = in.u16();
    out.top_profile_no = in.u16();
    out.profile_count = in.u16();
    out.reserved = in.u8();
    out.committed = in.u8();
    out.has_intensity = in.u8();
    out.point_count = in.u16();
    out.warning_count = in.u16();
}
