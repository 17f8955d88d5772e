/*
 * Checks the kit's batch reads against an emulated sensor, using caller arrays prefilled with
 * marks so that every element the kit writes can be told apart. batch_device opens a link in batch
 * mode, gives the sensor one finished batch and clears the traffic, so frames() shows only the
 * frames of the call under test. The three wrappers share the batch_call signature, which lets one
 * table drive the simple-array, simple-array v2 and profile-only forms. The cases cover reading
 * from the start, from a position, and continuing where the last read stopped. They also cover a
 * position past the end, refused modes, short and cut blocks, batch mode off, null arrays, a
 * capacity limit and an absent device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "opened_device.h"
#include "sdk/api/batch_read.h"
#include "sdk/net/scripted_peer.h"
#include "support/batch_wire.h"

namespace {

using frame = opened_device::frame;

// Number of points in each profile; the sensor reports it as info.points, and each profile fills
// this many heights and intensities.
constexpr std::size_t row_points = 4096;
constexpr std::size_t room = 4;  // profiles the arrays below can take
// A height counts as written when it differs from this mark, so a written height equal to the mark
// would go uncounted.
constexpr std::int32_t height_mark = 0x5A5A5A5A;
constexpr std::uint8_t intensity_mark = 0xA5;

// Caller arrays filled with marks, so that every written element shows.
struct batch_arrays {
    TRQ5_BATCH_RESPONSE response{};
    TRQ5_PROFILE_INFO info{};
    std::vector<TRQ5_PROFILE_HEADER> headers;
    std::vector<std::int32_t> heights = std::vector<std::int32_t>(room * row_points, height_mark);
    std::vector<std::uint8_t> intensities =
        std::vector<std::uint8_t>(room * row_points, intensity_mark);

    // Fills each header with 0xEE bytes, so a slot the kit never writes reads back frame_no
    // 0xEEEEEEEE.
    batch_arrays() {
        TRQ5_PROFILE_HEADER marked;
        std::memset(&marked, 0xEE, sizeof marked);
        headers.assign(room, marked);
    }

    // Counts the heights that differ from the mark; three profiles give 3 * 4096 = 12288.
    std::size_t heights_written() const {
        return static_cast<std::size_t>(std::count_if(
            heights.begin(), heights.end(), [](std::int32_t h) { return h != height_mark; }));
    }
    // Intensities may take the mark's value themselves: true when the first `count` bytes
    // were written (some differ) and the rest kept the mark.
    bool intensities_reach(std::size_t count) const {
        // `count` must not exceed room * row_points, or `end` runs past the vector.
        const auto end = intensities.begin() + static_cast<std::ptrdiff_t>(count);
        const auto marked = [](std::uint8_t v) { return v == intensity_mark; };
        // With count 0 the whole array must still hold the mark, which is what a batch without
        // intensity should leave.
        return (count == 0 || !std::all_of(intensities.begin(), end, marked)) &&
               std::all_of(end, intensities.end(), marked);
    }
    // Compares heights, intensities and headers with a freshly built set; response and info are
    // not compared, so a refused call may still fill them.
    bool untouched() const {
        const batch_arrays fresh;
        return heights == fresh.heights && intensities == fresh.intensities &&
               std::memcmp(headers.data(), fresh.headers.data(),
                           headers.size() * sizeof(TRQ5_PROFILE_HEADER)) == 0;
    }
};

// Modes used here: 0 reads from the start, 2 reads from batch_no and profile_no, 5 continues where
// the sensor stands; the batch and profile numbers default to 0.
TRQ5_BATCH_REQUEST request(std::uint8_t mode, std::int32_t batch = 0, std::int32_t profile = 0) {
    TRQ5_BATCH_REQUEST out{};
    out.mode = mode;
    out.batch_no = batch;
    out.profile_no = profile;
    return out;
}

using batch_call = std::function<int(int, const TRQ5_BATCH_REQUEST&, batch_arrays&)>;

int simple_array(int id, const TRQ5_BATCH_REQUEST& r, batch_arrays& a) {
    return TRQ5_GetBatchSimpleArray(id, &r, &a.response, &a.info, a.headers.data(),
                                    a.heights.data(), a.intensities.data());
}

int simple_array_v2(int id, const TRQ5_BATCH_REQUEST& r, batch_arrays& a) {
    return TRQ5_GetBatchSimpleArray_v2(id, &r, &a.response, &a.info, a.headers.data(),
                                       a.heights.data(), a.intensities.data());
}

// This form takes no header or intensity arrays, so only heights can show writes.
int profile_only(int id, const TRQ5_BATCH_REQUEST& r, batch_arrays& a) {
    return TRQ5_GetBatchProfile(id, &r, &a.response, &a.info, a.heights.data());
}

// A device in batch mode whose sensor holds one finished batch of `profiles`.
struct batch_device : opened_device {
    // Batch number assigned by the emulator; headers and responses are checked against it.
    std::uint32_t batch = 0;

    batch_device(const char* address, std::uint16_t profiles, bool intensity)
        : opened_device(address) {
        // The argument 1 keeps batch mode on; BatchModeOff below opens with 0 and is refused.
        open_quietly(1);
        emulator::batch_plan plan;
        plan.profiles = profiles;
        plan.has_intensity = intensity;
        batch = sensor.state().add_batch(plan);
        // Clears the opening exchange so that frames().front() is the first frame of the read.
        sensor.clear_traffic();
    }
};

// Expected header pattern: frame_no is profile + 1, encoder is 10 * profile, and the timestamp
// holds the batch number in its upper 32 bits and the profile in its lower ones. For example,
// batch 4 with profile 1 gives frame 2, encoder 10 and 0x0000000400000001.
void expect_profile_headers(const batch_arrays& a, std::uint32_t batch, std::size_t first,
                            std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE("header " + std::to_string(i));
        const TRQ5_PROFILE_HEADER& h = a.headers[i];
        const std::size_t profile = first + i;
        EXPECT_EQ(h.reserved1, 0);
        EXPECT_EQ(h.frame_no, profile + 1);
        EXPECT_EQ(h.encoder, 10 * profile);
        EXPECT_EQ(h.timestamp, (std::uint64_t{batch} << 32) | profile);
        EXPECT_TRUE(std::all_of(std::begin(h.reserved3), std::end(h.reserved3),
                                [](std::uint8_t b) { return b == 0; }));
    }
}

// Mode 0 first writes 0 to register 277 and then gets all three profiles; with intensity off, the
// intensity array must keep every mark.
TEST(BatchRead, FromTheStartDeliversEveryArrayOfTheBlock) {
    for (const bool intensity : {false, true}) {
        SCOPED_TRACE(intensity ? "with intensity" : "without intensity");
        batch_device link("127.0.9.40", 3, intensity);
        batch_arrays a;
        ASSERT_EQ(simple_array(link.id, request(0), a), TRQ5_OK);
        EXPECT_EQ(link.frames().front(), (frame{write_cmd, 277, 0}));
        EXPECT_EQ(a.response.dwGetBatchNo, link.batch);
        EXPECT_EQ(a.response.byGetProfileCount, 3);
        EXPECT_EQ(a.response.byCurrentBatchCommited, 1);
        EXPECT_EQ(a.info.profile_count, 1);
        EXPECT_EQ(a.info.points, row_points);
        EXPECT_EQ(a.info.intensity, intensity ? 1 : 0);
        EXPECT_EQ(a.heights_written(), 3 * row_points);
        EXPECT_TRUE(a.intensities_reach(intensity ? 3 * row_points : 0));
        expect_profile_headers(a, link.batch, 0, 3);
        // Only three of the four header slots are used, so the fourth keeps its 0xEE fill.
        EXPECT_EQ(a.headers[3].frame_no, 0xEEEEEEEEu);
    }
}

// Mode 2 sends a read frame that combines register 277 with 1 << 16 and carries the batch number,
// and the block begins at profile 1, so profiles 1 and 2 arrive.
TEST(BatchRead, FromAPositionStartsAtThatProfile) {
    batch_device link("127.0.9.41", 3, false);
    batch_arrays a;
    ASSERT_EQ(simple_array(link.id, request(2, static_cast<std::int32_t>(link.batch), 1), a),
              TRQ5_OK);
    EXPECT_EQ(link.frames().front(), (frame{read_cmd, (1u << 16) | 277, link.batch}));
    EXPECT_EQ(a.response.dwGetBatchTopProfileNo, 1u);
    EXPECT_EQ(a.response.byGetProfileCount, 2);
    EXPECT_EQ(a.heights_written(), 2 * row_points);
    expect_profile_headers(a, link.batch, 1, 2);
}

TEST(BatchRead, WhereItStandsContinuesWithoutPositioning) {
    batch_device link("127.0.9.42", 3, false);
    // A block limit of 2 makes the first read stop after two of the three profiles.
    link.sensor.state().set_batch_block_limit(2);
    batch_arrays first;
    ASSERT_EQ(simple_array_v2(link.id, request(0), first), TRQ5_OK);
    ASSERT_EQ(first.response.byGetProfileCount, 2);
    EXPECT_EQ(first.response.byCurrentBatchCommited, 1);
    link.sensor.clear_traffic();

    batch_arrays rest;
    ASSERT_EQ(simple_array_v2(link.id, request(5), rest), TRQ5_OK);
    // The low 16 bits hold the register, so no frame of the continuing read touches register 277.
    for (const frame& seen : link.frames()) EXPECT_NE(std::get<1>(seen) & 0xFFFF, 277u);
    EXPECT_EQ(rest.response.dwGetBatchTopProfileNo, 2u);
    EXPECT_EQ(rest.response.byGetProfileCount, 1);
    // Only this read's profile: nothing of the read before it comes along.
    EXPECT_EQ(rest.heights_written(), row_points);
    expect_profile_headers(rest, link.batch, 2, 1);
}

// Profile 3 of a three-profile batch is one past the last.
TEST(BatchRead, PositionAtTheEndIsReadOnlyByTheSecondForm) {
    struct end_case {
        const char* name;
        batch_call call;
        bool reads;
    };
    const std::vector<end_case> cases = {
        {"profile", profile_only, false},
        {"simple array", simple_array, false},
        {"simple array v2", simple_array_v2, true},
    };
    for (const end_case& c : cases) {
        SCOPED_TRACE(c.name);
        batch_device link("127.0.9.43", 3, false);
        batch_arrays a;
        const int code = c.call(link.id, request(2, static_cast<std::int32_t>(link.batch), 3), a);
        const std::vector<frame> seen = link.frames();
        // The profile and simple-array forms stop after the positioning frame and report a
        // transfer error.
        if (!c.reads) {
            EXPECT_EQ(code, TRQ5_ERR_TRANSFER);
            EXPECT_EQ(seen.size(), 1u);  // the positioning only
        } else {
            EXPECT_EQ(code, TRQ5_OK);
            EXPECT_GT(seen.size(), 1u);
            // The v2 form goes on to read, and gets a block of zero profiles.
            EXPECT_EQ(a.response.byGetProfileCount, 0);
        }
        EXPECT_TRUE(a.untouched());
    }
}

TEST(BatchRead, RefusedPositionFailsEveryForm) {
    for (const batch_call& call : {batch_call(profile_only), batch_call(simple_array_v2)}) {
        batch_device link("127.0.9.44", 3, false);
        batch_arrays a;
        // An unknown batch.
        EXPECT_EQ(call(link.id, request(2, static_cast<std::int32_t>(link.batch) + 9, 0), a),
                  TRQ5_ERR_TRANSFER);
        EXPECT_TRUE(a.untouched());
    }
}

TEST(BatchRead, OtherModesAreRefusedWithoutTraffic) {
    batch_device link("127.0.9.45", 3, false);
    // Each of these modes is refused as malformed before a frame is sent, so the traffic cleared
    // by batch_device stays empty.
    for (const std::uint8_t mode : {1, 3, 4, 6, 255}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        batch_arrays a;
        EXPECT_EQ(simple_array_v2(link.id, request(mode), a), TRQ5_ERR_MALFORMED);
        EXPECT_TRUE(a.untouched());
    }
    EXPECT_TRUE(link.sensor.traffic().empty());
}

// A block that loses a byte inside but still ends in its terminator has the wrong length.
TEST(BatchRead, BlockOneByteShortLeavesTheArraysUntouched) {
    // positioning_frames is how many frames the peer must accept before the read; mode 5 sends
    // none.
    struct short_case {
        const char* name;
        batch_call call;
        std::uint8_t mode;
        int positioning_frames;
    };
    const std::vector<short_case> cases = {
        {"mode 0", simple_array, 0, 1},
        {"mode 2", simple_array_v2, 2, 1},
        {"mode 5", profile_only, 5, 0},
    };
    batch_wire::header_fields fields;
    fields.batch_no = 1;
    fields.profile_count = 2;
    fields.batch_profiles = 2;
    fields.committed = 1;
    fields.point_count = row_points;
    const batch_wire::bytes header = batch_wire::header(fields);
    // Two default profiles without intensity; removing byte 100 shortens the block by one while
    // its end stays in place.
    batch_wire::bytes block = batch_wire::block(std::vector<batch_wire::profile>(2), false);
    block.erase(block.begin() + 100);

    for (const short_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The peer zeroes bytes 5 to 8 of each positioning frame and echoes it back as an
        // acceptance. It then answers the read with a fixed reply, followed by the header and the
        // shortened block.
        test_peer::scripted_peer peer("127.0.9.50", [&](int fd) {
            for (int i = 0; i < c.positioning_frames; ++i) {
                test_peer::bytes frame = test_peer::read_exact(fd, 11);
                // Returns if the kit closes before sending a whole 11-byte frame.
                if (frame.size() != 11) return;
                std::fill(frame.begin() + 5, frame.begin() + 9, 0);  // accepted
                test_peer::write_all(fd, frame);
            }
            if (test_peer::read_exact(fd, 11).size() != 11) return;
            test_peer::write_all(fd, {161, 0, 0, 1, 22, 0, 0, 0, 29, 0x0D, 0x0A});
            test_peer::write_all(fd, header);
            test_peer::write_all(fd, block);
            test_peer::read_exact(fd, 1, 1000);  // until the kit hangs up
        });
        // Opens id 50 through the client manager so that it talks to the scripted peer rather than
        // the emulator.
        const int id = 50;
        ASSERT_TRUE(get_client_manager().open(id, "127.0.9.50", peer.port()));
        // Marks batch mode on in the client's register values; with it off the read would be
        // refused before any block arrives.
        get_client_manager().get(id)->cmd.settings.set_regvals(opened_device::batch_mode_register,
                                                               1);
        batch_arrays a;
        EXPECT_EQ(c.call(id, request(c.mode, 1, 0), a), TRQ5_ERR_MALFORMED);
        EXPECT_TRUE(a.untouched());
        // Closing frees id 50 for the next case.
        EXPECT_EQ(TRQ5_CommunicationClose(id), TRQ5_OK);
    }
}

// A block whose last byte never comes cannot end: the read times out.
TEST(BatchRead, BlockCutAtItsEndTimesOutAndLeavesTheArraysUntouched) {
    batch_device link("127.0.9.46", 3, true);
    // Shortened waits keep the time-out under a second.
    link.shorten_waits(300);
    // The fault cuts the body of the reply matched by 161 and 278, so the kit waits for bytes that
    // never come.
    link.sensor.inject(fault_on(emulator::fault_kind::short_body, 161, 278));
    batch_arrays a;
    EXPECT_EQ(simple_array_v2(link.id, request(0), a), TRQ5_ERR_TIMEOUT);
    EXPECT_TRUE(a.untouched());
}

TEST(BatchRead, BatchModeOffPositionsThenRefusesTheRead) {
    opened_device link("127.0.9.47");
    // Opening with 0 leaves batch mode off: the positioning write is still sent, and only then is
    // the read refused.
    link.open_quietly(0);
    batch_arrays a;
    EXPECT_EQ(simple_array(link.id, request(0), a), TRQ5_ERR_NOT_BATCH_MODE);
    EXPECT_EQ(link.frames(), (std::vector<frame>{{write_cmd, 277, 0}}));
    EXPECT_TRUE(a.untouched());
}

// Only the request and response are given, and the response is still filled.
TEST(BatchRead, NullArraysStillReadAndFillTheRecords) {
    batch_device link("127.0.9.48", 2, true);
    const TRQ5_BATCH_REQUEST from_start = request(0);
    TRQ5_BATCH_RESPONSE response{};
    EXPECT_EQ(TRQ5_GetBatchSimpleArray(link.id, &from_start, &response, nullptr, nullptr, nullptr,
                                       nullptr),
              TRQ5_OK);
    EXPECT_EQ(response.byGetProfileCount, 2);
    EXPECT_EQ(response.dwGetBatchNo, link.batch);
}

// The internal form takes the room in profiles: room for 2 cannot hold the 3-profile block and is
// refused as malformed, while room for 3 reads it.
TEST(BatchRead, ClientFormRefusesABlockBeyondItsRoom) {
    struct room_case {
        std::size_t capacity;
        int expected;
    };
    for (const room_case c : {room_case{2, TRQ5_ERR_MALFORMED}, room_case{3, TRQ5_OK}}) {
        SCOPED_TRACE("room for " + std::to_string(c.capacity));
        batch_device link("127.0.9.49", 3, true);
        const TRQ5_BATCH_REQUEST from_start = request(0);
        batch_arrays a;
        EXPECT_EQ(trq5_pri_get_batch_simple_array_v2(link.id, &from_start, &a.response, &a.info,
                                                     a.headers.data(), a.heights.data(),
                                                     a.intensities.data(), c.capacity),
                  c.expected);
        // The arrays stay untouched exactly when the call is refused.
        EXPECT_EQ(a.untouched(), c.expected != TRQ5_OK);
    }
}

TEST(BatchRead, AbsentDeviceSendsNothing) {
    const TRQ5_BATCH_REQUEST from_start = request(0);
    batch_arrays a;
    // No device is open at id 78, so both forms report that before sending anything.
    EXPECT_EQ(simple_array_v2(78, from_start, a), TRQ5_ERR_NO_DEVICE);
    EXPECT_EQ(profile_only(78, from_start, a), TRQ5_ERR_NO_DEVICE);
    EXPECT_TRUE(a.untouched());
}

}  // namespace
