#include "sdk/net/batch_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/batch_wire.h"

namespace {

batch_wire::header_fields distinct_fields() {
    batch_wire::header_fields h;
    h.current_batch_no = 0x01020304;
    h.current_batch_profiles = 0x0506;
    h.oldest_batch_no = 0x0708090A;
    h.oldest_batch_profiles = 0x0B0C;
    h.batch_no = 0x0D0E0F10;
    h.batch_profiles = 0x1112;
    h.top_profile_no = 0x1314;
    h.profile_count = 0x1516;
    h.reserved = 0x17;
    h.committed = 0x18;
    h.has_intensity = 0x19;
    h.point_count = 0x1A1B;
    h.warning_count = 0x1C1D;
    return h;
}

// The record is packed: its fields are compared by value (unary +), never bound by reference.
TEST(BatchHeader, DecodesEveryFieldMostSignificantByteFirst) {
    const auto body = batch_wire::header(distinct_fields());
    ASSERT_EQ(body.size(), 29u);

    batch_header h;
    decode_batch_header(h, body.data(), static_cast<int>(body.size()));

    EXPECT_EQ(+h.current_batch_no, 0x01020304u);
    EXPECT_EQ(+h.current_batch_profiles, 0x0506);
    EXPECT_EQ(+h.oldest_batch_no, 0x0708090Au);
    EXPECT_EQ(+h.oldest_batch_profiles, 0x0B0C);
    EXPECT_EQ(+h.batch_no, 0x0D0E0F10u);
    EXPECT_EQ(+h.batch_profiles, 0x1112);
    EXPECT_EQ(+h.top_profile_no, 0x1314);
    EXPECT_EQ(+h.profile_count, 0x1516);
    EXPECT_EQ(+h.reserved, 0x17);
    EXPECT_EQ(+h.committed, 0x18);
    EXPECT_EQ(+h.has_intensity, 0x19);
    EXPECT_EQ(+h.point_count, 0x1A1B);
    EXPECT_EQ(+h.warning_count, 0x1C1D);
}

TEST(BatchHeader, ReadsTheNewestBatchFromTheFirstSixBytes) {
    std::vector<unsigned char> body(29, 0);
    const unsigned char lead[] = {0x00, 0x00, 0x00, 0x07, 0x00, 0x64};
    std::memcpy(body.data(), lead, sizeof lead);

    batch_header h;
    decode_batch_header(h, body.data(), 29);

    EXPECT_EQ(+h.current_batch_no, 7u);
    EXPECT_EQ(+h.current_batch_profiles, 100);
}

// The decoder must never read past a short body, and a body longer than the kit accepts
// leaves the record as it was.
TEST(BatchHeader, DecodesOnlyBodiesOfAcceptedLength) {
    struct length_case {
        int length;
        bool decoded;
    };
    const length_case cases[] = {{0, false}, {1, false},  {28, false},   {29, true},  {30, true},
                                 {64, true}, {65, false}, {1000, false}, {-1, false}, {-29, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // Exactly the announced bytes, so a sanitizer sees any read beyond them; a length
        // below 1 comes with a whole header that it must not be read as.
        auto body = batch_wire::header(distinct_fields());
        body.resize(c.length > 0 ? static_cast<std::size_t>(c.length) : body.size(), 0);
        body.shrink_to_fit();

        batch_header h;
        h.batch_no = 99;
        decode_batch_header(h, body.data(), c.length);

        EXPECT_EQ(+h.batch_no, c.decoded ? 0x0D0E0F10u : 99u);
        EXPECT_EQ(is_batch_header_length(static_cast<std::uint32_t>(c.length)), c.decoded);
    }
}

TEST(BatchHeader, IgnoresAMissingBody) {
    batch_header h;
    h.profile_count = 5;
    decode_batch_header(h, nullptr, 29);
    EXPECT_EQ(+h.profile_count, 5);
}

}  // namespace
