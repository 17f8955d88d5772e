/*
 * Tests a batch block reader that takes a batch header and a wire block of raw peak profiles and,
 * through a flat_target's processor, appends heights, intensities, word0s, encoders and timestamps
 * to caller-owned vectors and fills a profile-info and a batch-response record. The helpers build
 * profiles whose fields encode their own number (profile_at) or vary from profile to profile
 * (varied_profiles), pack them with a header (read_of), and decode the delivered heights
 * (delivered::height). The tests cover copying the header into the records, refusing a mis-sized
 * block without writing anything, the warning threshold, restarting temporal filters at a batch's
 * first profile, and agreement with one processor running the profiles in order, whatever the
 * worker count and even when a register changes mid-read.
 */
#include "sdk/api/batch_block_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/algo/profile_stream.h"
#include "support/batch_wire.h"
#include "support/flat_target.h"
#include "support/lock_waiter.h"
#include "support/plain_stream.h"
#include "support/pool_workers.h"
#include "support/profile_size.h"

namespace {

// Register that, set to 2, gives a moving average over two frames in the filter-restart test.
constexpr int moving_average_register = 193;
// Column at which heights and intensities are checked.
constexpr int centre = flat_target::centre_point;

// One read's outputs, owned by the test.
struct delivered {
    // Four bytes per point and points per profile, least significant byte first, as height() reads
    // them back.
    std::vector<unsigned char> heights;
    std::vector<unsigned char> intensities;
    std::vector<std::uint32_t> word0s;
    std::vector<std::uint32_t> encoders;
    std::vector<std::uint64_t> timestamps;
    TRQ5_PROFILE_INFO info{};
    TRQ5_BATCH_RESPONSE response{};

    // The reader appends to these vectors rather than replacing them, as the leading 0xAB byte in
    // the conversion test shows.
    batch_outputs outputs() { return {heights, intensities, word0s, encoders, timestamps}; }

    // Height of one point of one delivered profile, in 0.01 µm.
    std::int32_t height(std::size_t profile, std::size_t point) const {
        // Byte offset of the point: for example, profile 1, point 5 with 2048 points gives 4 ×
        // 2053 = 8212.
        const std::size_t at = 4 * (profile * points + point);
        std::uint32_t value = 0;
        // Reading from byte 3 down makes the last byte the most significant: bytes 01 02 03 04
        // give 0x04030201.
        for (int b = 3; b >= 0; --b) value = value << 8 | heights.at(at + b);
        // The signed cast lets heights below zero read back as negative values.
        return static_cast<std::int32_t>(value);
    }
};

// Each field encodes n so that a delivered profile shows which sent profile it came from: for n =
// 5, the intensity is 15, word0 is 6, the encoder is 50 and the timestamp is 3 << 32 | 5.
batch_wire::profile profile_at(double distance, std::uint32_t n) {
    batch_wire::profile p;
    p.peaks = flat_target::peaks_at(distance);
    p.intensity.assign(batch_wire::columns, static_cast<unsigned char>(10 + n));
    p.word0 = n + 1;
    p.word1 = 77;
    p.encoder = 10 * n;
    p.timestamp = std::uint64_t{3} << 32 | n;
    return p;
}

struct batch_read {
    batch_header header;
    std::vector<unsigned char> block;
};

// Profile i of the read gets the number top + i, which is what the word0, encoder and timestamp
// checks rely on.
batch_read read_of(std::uint16_t top, const std::vector<double>& distances,
                   std::uint8_t intensity_flag) {
    std::vector<batch_wire::profile> profiles;
    for (std::size_t i = 0; i < distances.size(); ++i)
        profiles.push_back(profile_at(distances[i], static_cast<std::uint32_t>(top + i)));
    batch_read read;
    read.header.batch_no = 3;
    read.header.top_profile_no = top;
    read.header.profile_count = static_cast<std::uint16_t>(distances.size());
    read.header.has_intensity = intensity_flag;
    // Intensities go into the block only when the flag is non-zero, so the block size depends on
    // the flag.
    read.block = batch_wire::block(profiles, intensity_flag != 0);
    return read;
}

// flat_target turns a distance d into a height of z_ref - d micrometres.
std::int32_t height_x100(double distance) {
    // Scales micrometres to the 0.01 µm units that delivered::height returns; the cast truncates
    // toward zero.
    return static_cast<std::int32_t>((flat_target::z_ref - distance) * 100);
}

// Each header field must land in its own response field. point_count is set to 1234 to show that
// info.points ignores it.
TEST(BatchBlockReader, FillsTheRecordsFromTheHeader) {
    flat_target target;
    batch_block_reader reader(target.processor, 4096);
    batch_read read = read_of(0, {50000}, 1);
    batch_header& h = read.header;
    h.current_batch_no = 9;
    h.current_batch_profiles = 600;
    h.oldest_batch_no = 2;
    h.oldest_batch_profiles = 70;
    h.batch_profiles = 65535;
    h.committed = 1;
    h.point_count = 1234;

    delivered out;
    // An unlimited capacity keeps the capacity check from refusing the read.
    ASSERT_EQ(reader.read(h, read.block, batch_block_reader::unlimited, out.outputs(), &out.info,
                          &out.response),
              0);

    EXPECT_EQ(out.response.dwCurrentBatchNo, 9u);
    EXPECT_EQ(out.response.dwCurrentBatchProfileCount, 600u);
    EXPECT_EQ(out.response.dwOldestBatchNo, 2u);
    EXPECT_EQ(out.response.dwOldestBatchProfileCount, 70u);
    EXPECT_EQ(out.response.dwGetBatchNo, 3u);
    EXPECT_EQ(out.response.dwGetBatchProfileCount, 65535u);
    EXPECT_EQ(out.response.dwGetBatchTopProfileNo, 0u);
    EXPECT_EQ(out.response.byGetProfileCount, 1);
    EXPECT_EQ(out.response.byCurrentBatchCommited, 1);
    EXPECT_EQ(out.info.profile_count, 1);
    EXPECT_EQ(out.info.intensity, 1);
    EXPECT_EQ(out.info.points, points);  // the processor's count, not the header's
}

TEST(BatchBlockReader, ConvertsEveryProfileWithItsInformation) {
    // Any non-zero flag means intensities, for the record size and the copy alike.
    for (std::uint8_t flag : {0, 1, 2}) {
        SCOPED_TRACE(static_cast<int>(flag));
        flat_target target;
        batch_block_reader reader(target.processor, 4096);
        const batch_read read = read_of(5, {50000, 52000, 51000}, flag);

        // For profiles 5, 6 and 7, word0 is n + 1, the encoder is 10n and the timestamp is 3 << 32
        // | n.
        delivered out;
        out.heights = {0xAB};  // heights and intensities are appended
        ASSERT_EQ(reader.read(read.header, read.block, 3, out.outputs(), &out.info, &out.response),
                  0);

        EXPECT_EQ(out.info.intensity, flag != 0 ? 1 : 0);
        EXPECT_EQ(out.word0s, (std::vector<std::uint32_t>{6, 7, 8}));
        EXPECT_EQ(out.encoders, (std::vector<std::uint32_t>{50, 60, 70}));
        const std::uint64_t batch = std::uint64_t{3} << 32;
        EXPECT_EQ(out.timestamps, (std::vector<std::uint64_t>{batch | 5, batch | 6, batch | 7}));

        // One preserved byte plus 4 bytes for each point of each of the 3 profiles.
        ASSERT_EQ(out.heights.size(), 1 + 3u * points * 4);
        // Removes the preserved byte so that height() indexes from the first delivered byte.
        out.heights.erase(out.heights.begin());
        EXPECT_EQ(out.height(0, centre), height_x100(50000));
        EXPECT_EQ(out.height(1, centre), height_x100(52000));
        EXPECT_EQ(out.height(2, centre), height_x100(51000));

        // The intensity output has points entries per profile even when the flag is 0; only its
        // content is checked with a flag.
        ASSERT_EQ(out.intensities.size(), 3u * points);
        if (flag != 0) {
            for (std::size_t i = 0; i < 3; ++i)
                EXPECT_EQ(out.intensities[i * points + centre], 15 + i) << i;
        }
    }
}

// A block one byte off in either direction, and three profiles offered to a caller with room for
// two, must all be refused.
TEST(BatchBlockReader, RefusesABlockThatDoesNotFitAndWritesNothing) {
    struct refusal {
        std::string name;
        long length_change;
        std::size_t capacity;
    };
    const refusal cases[] = {
        {"one byte short", -1, 10},
        {"one byte long", +1, 10},
        {"more profiles than the caller has room for", 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flat_target target;
        batch_block_reader reader(target.processor, 4096);
        batch_read read = read_of(0, {50000, 50000, 50000}, 1);
        // Shrinks or grows the well-formed block by a single byte.
        read.block.resize(
            static_cast<std::size_t>(static_cast<long>(read.block.size()) + c.length_change));

        delivered out;
        // These sentinel values show any write to the records before the refusal.
        out.info.points = 17;
        out.response.dwGetBatchNo = 17;
        EXPECT_EQ(reader.read(read.header, read.block, c.capacity, out.outputs(), &out.info,
                              &out.response),
                  batch_block_reader::code_malformed);
        EXPECT_TRUE(out.heights.empty());
        EXPECT_TRUE(out.intensities.empty());
        EXPECT_TRUE(out.word0s.empty());
        EXPECT_EQ(out.info.points, 17);
        EXPECT_EQ(out.response.dwGetBatchNo, 17u);
    }
}

// An empty block with zero capacity succeeds and fills only the records. The word0s already in
// place must stay as they are.
TEST(BatchBlockReader, ReadWithoutProfilesFillsTheRecordsOnly) {
    flat_target target;
    batch_block_reader reader(target.processor, 4096);
    batch_header header;
    header.batch_no = 4;
    header.point_count = 2048;
    header.has_intensity = 1;
    delivered out;
    out.word0s = {1, 2};
    EXPECT_EQ(reader.read(header, {}, 0, out.outputs(), &out.info, &out.response), 0);
    EXPECT_EQ(out.response.dwGetBatchNo, 4u);
    EXPECT_EQ(out.response.byGetProfileCount, 0);
    EXPECT_EQ(out.info.points, 2048);
    EXPECT_EQ(out.word0s, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_TRUE(out.heights.empty());
}

// The cases bear out a threshold of the larger of 100 and a fifth of the profiles: 1 or 100
// profiles allow 100 warnings, 500 allow 100, and 600 allow 120, so 121 warns.
TEST(BatchBlockReader, WarnsWhenTheWarningCountExceedsAFifthOfTheProfilesOrAHundred) {
    struct warning_case {
        int profiles;
        std::uint16_t warnings;
        bool warned;
    };
    const warning_case cases[] = {
        {1, 100, false},   {1, 101, true},   {500, 100, false}, {500, 120, true},
        {600, 120, false}, {600, 121, true}, {100, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.profiles) + " profiles, " + std::to_string(c.warnings));
        EXPECT_EQ(c.warnings > batch_block_reader::warning_threshold(c.profiles), c.warned);
    }

    flat_target target;
    batch_block_reader reader(target.processor, 4096);
    // With one profile the threshold is 100, so only 101 warnings set warned(), and each read sets
    // the flag anew. The info and response records may be null.
    for (std::uint16_t warnings : {100, 101}) {
        batch_read read = read_of(0, {50000}, 0);
        read.header.warning_count = warnings;
        delivered out;
        ASSERT_EQ(reader.read(read.header, read.block, 1, out.outputs(), nullptr, nullptr), 0);
        EXPECT_EQ(reader.warned(), warnings == 101);
    }
}

// With a moving average over two frames, a profile shows the mean distance of itself and the
// batch profile before it; the average starts afresh only at a batch's first profile.
TEST(BatchBlockReader, TemporalFiltersRestartOnlyAtTheBatchsFirstProfile) {
    // Traced: the first read gives 50000, then (50000 + 52000) / 2 = 51000. Top 2 continues the
    // batch, so 50000 averages with the previous 52000 to give 51000. Top 0 restarts at 52000. Top
    // 600 continues from that 52000, giving 51000 twice. The tolerance of 100 is 1 µm.
    flat_target target;
    target.settings.set_regvals(moving_average_register, 2);
    batch_block_reader reader(target.processor, 4096);
    struct step {
        std::uint16_t top;
        std::vector<double> distances;
        std::vector<double> expected;  // distances behind the delivered heights
    };
    const step steps[] = {
        {0, {50000, 52000}, {50000, 51000}},
        {2, {50000}, {51000}},
        {0, {52000}, {52000}},
        {600, {50000, 52000}, {51000, 51000}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.top);
        const batch_read read = read_of(s.top, s.distances, 0);
        delivered out;
        ASSERT_EQ(reader.read(read.header, read.block, batch_block_reader::unlimited, out.outputs(),
                              &out.info, &out.response),
                  0);
        for (std::size_t i = 0; i < s.expected.size(); ++i)
            EXPECT_NEAR(out.height(i, centre), height_x100(s.expected[i]), 100) << i;
    }
}

// Profiles whose height, tilt, dropouts and intensities change from one to the next, so that a
// profile out of order or finished with another one's settings shows.
std::vector<batch_wire::profile> varied_profiles(int count) {
    std::vector<batch_wire::profile> profiles;
    for (std::uint32_t n = 0; n < static_cast<std::uint32_t>(count); ++n) {
        batch_wire::profile p = profile_at(0, n);
        for (std::size_t c = 0; c < batch_wire::columns; ++c) {
            // The tilt grows with n, so each profile has its own slope about column 1024, and the
            // (c * 7 + n) % 5 term adds a ripple of up to 4 µm that also shifts from profile to
            // profile.
            const double tilt = (0.5 + 0.01 * n) * (static_cast<double>(c) - 1024.0);
            p.peaks[c] = flat_target::peak(50000.0 + 30.0 * n + tilt + (c * 7 + n) % 5);
            p.intensity[c] = static_cast<unsigned char>(1 + (c + 3 * n) % 250);
        }
        // Sets every 97th column to 0xFFFFFFFF from column 20 + n, so the dropout positions move
        // by one column per profile.
        for (std::size_t c = 20 + n; c < batch_wire::columns; c += 97) p.peaks[c] = 0xFFFFFFFFu;
        profiles.push_back(p);
    }
    return profiles;
}

// The first read of batch 3, with intensities.
batch_read read_of(const std::vector<batch_wire::profile>& profiles) {
    batch_read read;
    read.header.batch_no = 3;
    read.header.profile_count = static_cast<std::uint16_t>(profiles.size());
    read.header.has_intensity = 1;
    read.block = batch_wire::block(profiles, true);
    return read;
}

// The profiles of a read go through the profile pool; what comes out is what one processor
// gives taking them one after the other, whatever the number of workers and the order in
// which they finish.
TEST(BatchBlockReader, ProfilesAreThoseOfTheProfileAfterProfileChainWithAnyNumberOfWorkers) {
    constexpr int profiles = 60;
    const std::vector<batch_wire::profile> sent = varied_profiles(profiles);
    const batch_read read = read_of(sent);

    // The reference runs every profile through one processor in order, with the restart flag only
    // on profile 0, as the reader does for a batch's first read.
    flat_target reference;
    plain_stream::filter(reference.settings);
    delivered expected;
    for (int n = 0; n < profiles; ++n) {
        reference.run(sent[n].peaks, sent[n].intensity.data(), true, n == 0);
        for (const std::int32_t height : reference.heights) {
            // Packs each height least significant byte first, matching the layout that
            // delivered::height decodes.
            for (int b = 0; b < 4; ++b)
                expected.heights.push_back(static_cast<unsigned char>(height >> (8 * b)));
        }
        expected.intensities.insert(expected.intensities.end(), reference.intensities.begin(),
                                    reference.intensities.end());
    }

    for (const int workers : {1, 2, 4}) {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        const pool_workers pool(workers, 200);
        flat_target target;
        plain_stream::filter(target.settings);
        batch_block_reader reader(target.processor, 4096);
        delivered out;
        ASSERT_EQ(reader.read(read.header, read.block, batch_block_reader::unlimited, out.outputs(),
                              &out.info, &out.response),
                  0);
        EXPECT_EQ(out.heights, expected.heights);
        EXPECT_EQ(out.intensities, expected.intensities);
        for (std::uint32_t n = 0; n < profiles; ++n) EXPECT_EQ(out.word0s.at(n), n + 1);
    }
}

// A register changed while a read holds profiles that it took before the change and has not
// finished: they keep the settings they were taken with, and the change applies from the first
// profile taken after it. A read takes as many profiles as its stream has slots before it must
// finish the first; held there by the processor's lock, it has taken those and no other.
TEST(BatchBlockReader, ARegisterChangedWithProfilesInFlightAppliesFromTheNextProfileTaken) {
    constexpr int profiles = 40;
    // Under the comment above, the read has taken default_slots profiles when it blocks, so a
    // change made then first applies to the profile after them.
    constexpr int first_changed = profile_stream::default_slots + 1;
    static_assert(first_changed < profiles);
    const std::vector<batch_wire::profile> sent = varied_profiles(profiles);
    const batch_read read = read_of(sent);
    const tr_laser_reg::laser_model model = flat_target().model;
    // The lambda runs once for each register change, with the output that the sequential chain
    // gives when the change applies from first_changed on.
    plain_stream::check_each_change(
        model, sent, first_changed,
        [&](const plain_stream::register_change& change, const plain_stream::profiles& expected) {
            flat_target target;
            plain_stream::filter(target.settings);
            batch_block_reader reader(target.processor, points);
            delivered out;
            int result = -1;
            // The test takes the processor's lock before the read starts, so the reading thread
            // blocks when it comes to finish its first profile.
            std::unique_lock<std::mutex> finishing(target.processor.lock);
            std::thread reading([&] {
                result = reader.read(read.header, read.block, batch_block_reader::unlimited,
                                     out.outputs(), &out.info, &out.response);
            });
            // The register changes only once the reader is seen waiting on the lock, up to 30
            // seconds; otherwise the change would apply at an unknown point in the read.
            const bool held = wait_for_lock_waiter(target.processor.lock, std::chrono::seconds(30));
            if (held) target.settings.set_regvals(change.reg, change.value);
            // The lock must be released before the join, or the reading thread could never finish.
            finishing.unlock();
            reading.join();
            // The asserts come after the join because returning with a thread still joinable would
            // terminate the test program.
            ASSERT_TRUE(held) << "the read never came to finish its first profile";
            ASSERT_EQ(result, 0);
            plain_stream::profiles got{{}, out.intensities};
            // Rebuilds the heights point by point from the delivered bytes to compare them with
            // the expected profiles.
            for (std::size_t i = 0; i < out.heights.size() / 4; ++i)
                got.heights.push_back(out.height(i / points, i % points));
            EXPECT_TRUE(plain_stream::same(got, expected));
        });
}

}  // namespace
