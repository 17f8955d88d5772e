// Batch memory over the wire: the 29-byte header, the batch block, positioning and control.
#include "raw_client.h"

#include <optional>
#include <ostream>

#include "emulator/trigger_pacing.h"

namespace selftest {
namespace {

using emulator_batches = sensor_test;

struct batch_read {
    std::uint32_t announced = 0;
    bytes header;
    bytes block;
};

batch_read read_batch(raw_client& client) {
    batch_read got;
    client.send_frame(161, 278, 0);
    const bytes reply = client.receive(11);
    if (reply.size() != 11) return got;
    got.announced = emulator::get_u32_be(&reply[5]);
    got.header = client.receive(got.announced);
    const bool has_block = got.header.size() == 29 && (got.header[20] | got.header[21]) != 0;
    if (has_block) got.block = client.receive_until("MESSTP,OK,end\r\n");
    return got;
}

std::uint16_t be16(const bytes& data, std::size_t at) {
    return static_cast<std::uint16_t>(data[at] << 8 | data[at + 1]);
}

TEST_F(emulator_batches, HeaderBytesAreBigEndianAndTheBlockHasExactLength) {
    sensor.state().add_batch({7, 100, true, false, 0});
    sensor.state().add_batch({8, 3, true, true, 121});
    auto client = connect();
    EXPECT_EQ(exchange(*client, 161, 277, 8).size(), 11u);  // position at batch 8
    const batch_read got = read_batch(*client);
    EXPECT_EQ(got.announced, 29u);
    const bytes expected_header = {0,    0,    0, 8,  0, 3,    // newest batch and its profiles
                                   0,    0,    0, 7,  0, 100,  // oldest
                                   0,    0,    0, 8,  0, 3,    // this batch
                                   0,    0,    0, 3,           // top profile, profiles in block
                                   0,    1,    1,              // reserved, committed, intensity
                                   0x10, 0x00, 0, 121};        // point count, warning count
    EXPECT_EQ(got.header, expected_header);
    ASSERT_EQ(got.block.size(), 3u * 11280 + 30);

    const std::size_t second = 15 + 11280;
    const auto peaks = sensor.state().raw_peaks();
    EXPECT_EQ(emulator::get_u32_le(&got.block[second + 8 + 4 * 9]), peaks[9]);
    const std::size_t info = second + 8 + 8192 + 2048;  // intensity before the info block
    EXPECT_EQ(emulator::get_u32_le(&got.block[info]), 2u) << "word0: profile number";
    EXPECT_EQ(emulator::get_u32_le(&got.block[info + 12]), 8u) << "time stamp high half first";
    EXPECT_EQ(emulator::get_u32_le(&got.block[info + 16]), 1u) << "then its low half";
}

TEST_F(emulator_batches, PositioningRepliesAcceptAtEndOrRefuse) {
    sensor.state().add_batch({5, 4, false, false, 0});
    struct case_t {
        std::uint32_t batch;
        std::uint16_t profile;
        std::uint32_t reply;
    };
    const case_t table[] = {{5, 0, 0}, {5, 3, 0}, {5, 4, 2}, {6, 0, 1}, {0, 0, 1}};
    auto client = connect();
    for (const case_t& c : table) {
        const std::uint32_t field = std::uint32_t{c.profile} << 16 | 277;
        const bytes reply = exchange(*client, 161, field, c.batch);
        EXPECT_EQ(reply_register(reply), field);
        EXPECT_EQ(reply_value(reply), c.reply) << c.batch << "/" << c.profile;
    }
    exchange(*client, 161, 2u << 16 | 277, 5);
    const batch_read got = read_batch(*client);
    EXPECT_EQ(be16(got.header, 18), 2) << "top profile";
    EXPECT_EQ(be16(got.header, 20), 2) << "profiles left";
    EXPECT_EQ(got.header[23], 0) << "not committed";
}

TEST_F(emulator_batches, BlocksFollowTheLimitThenReportTheFinishedBatch) {
    sensor.state().add_batch({1, 5, true, false, 0});
    sensor.state().set_batch_block_limit(2);
    auto client = connect();
    exchange(*client, 160, 277, 0);  // read from the start
    std::vector<int> counts;
    for (int i = 0; i < 4; ++i) {
        const batch_read got = read_batch(*client);
        counts.push_back(be16(got.header, 20));
        EXPECT_EQ(got.block.size(), counts.back() ? counts.back() * 9232u + 30 : 0u);
        EXPECT_EQ(got.header[23], 1);
    }
    EXPECT_EQ(counts, (std::vector<int>{2, 2, 1, 0}));
    EXPECT_TRUE(client->silent_for(50)) << "no block after an empty header";
}

// A block is built once for what it holds: a read of the same profiles sends the same bytes,
// while another surface, another position or another batch sends a block of its own.
TEST_F(emulator_batches, RepeatedReadsSendTheSameBlockUntilItsContentChanges) {
    sensor.state().add_batch({4, 6, true, true, 0});
    auto client = connect();
    const auto read_from = [&](std::uint32_t profile) {
        exchange(*client, 161, profile << 16 | 277, 4);
        return read_batch(*client).block;
    };
    const bytes first = read_from(0);
    ASSERT_EQ(first.size(), 6u * 11280 + 30);
    EXPECT_EQ(read_from(0), first);

    const bytes later = read_from(2);
    ASSERT_EQ(later.size(), 4u * 11280 + 30);
    EXPECT_EQ(emulator::get_u32_le(&later[15 + 8 + 8192 + 2048]), 3u) << "word0 of profile 2";

    sensor.state().set_scene(emulator::scene{emulator::scene_kind::slope, 0, 0, 0, 0.1});
    const bytes sloped = read_from(0);
    const auto peaks = sensor.state().raw_peaks();
    EXPECT_NE(sloped, first);
    EXPECT_EQ(emulator::get_u32_le(&sloped[15 + 8 + 4 * 2000]), peaks[2000]);
}

// Reads a plain register and waits for the reply. The emulator answers a connection's frames
// in turn, so it is then done with every exchange before: its bookkeeping after sending a block
// included, which a client may otherwise outrun.
bool earlier_exchanges_done(raw_client& client) {
    client.send_frame(161, 294, 0);
    return client.receive(emulator::frame_size).size() == emulator::frame_size;
}

// The program's trigger waits until batches lie unread: adding a batch and sending a block
// count as use; a header without profiles does not, or a client polling at the end of a batch
// would hold the next one back for ever.
TEST_F(emulator_batches, AddingAndSendingProfilesMoveTheQuietTimeEmptyHeadersDoNot) {
    sensor.state().set_batch_block_limit(2);
    const auto before = std::chrono::steady_clock::now();
    sensor.state().add_batch({1, 3, true, false, 0});
    const auto added = sensor.state().batches_quiet_since();
    EXPECT_GE(added, before);
    auto client = connect();
    exchange(*client, 160, 277, 0);
    auto last_use = added;
    for (const int profiles : {2, 1}) {
        ASSERT_EQ(be16(read_batch(*client).header, 20), profiles);
        ASSERT_TRUE(earlier_exchanges_done(*client));
        EXPECT_GT(sensor.state().batches_quiet_since(), last_use) << profiles << " profiles sent";
        last_use = sensor.state().batches_quiet_since();
    }
    ASSERT_EQ(be16(read_batch(*client).header, 20), 0);
    ASSERT_TRUE(earlier_exchanges_done(*client));
    EXPECT_EQ(sensor.state().batches_quiet_since(), last_use) << "a header alone";
}

// However long a block takes to reach the client (here a delayed reply), the client is quiet
// only from then on.
TEST_F(emulator_batches, TheQuietTimeStartsWhenTheBlockReachesTheSocket) {
    constexpr int delay_ms = 300;
    sensor.state().add_batch({1, 2, true, false, 0});
    sensor.inject({emulator::fault_kind::delayed_reply, 161, 278, 0, delay_ms});
    auto client = connect();
    exchange(*client, 160, 277, 0);
    ASSERT_EQ(read_batch(*client).block.size(), 2u * 9232 + 30);
    ASSERT_TRUE(earlier_exchanges_done(*client));
    const auto log = sensor.traffic();
    const auto asked = std::find_if(log.begin(), log.end(),
                                    [](const emulator::traffic_entry& e) { return e.reg == 278; });
    ASSERT_NE(asked, log.end());
    const auto quiet_from_read = std::chrono::duration_cast<std::chrono::milliseconds>(
        sensor.state().batches_quiet_since() - asked->time);
    EXPECT_GE(quiet_from_read.count(), delay_ms) << "ms from the read to the quiet time";
}

// What a read of register 278 finds.
struct block_found {
    std::uint32_t batch = 0;
    std::uint16_t top_profile = 0;
    std::uint16_t profiles = 0;
    std::uint32_t first_frame = 0;  // word0 of the block's first profile; 0 without a block

    bool operator==(const block_found& other) const {
        return batch == other.batch && top_profile == other.top_profile &&
               profiles == other.profiles && first_frame == other.first_frame;
    }
};

std::ostream& operator<<(std::ostream& out, const block_found& found) {
    return out << "batch " << found.batch << " from " << found.top_profile << " +" << found.profiles
               << " frame " << found.first_frame;
}

struct plan_step {
    enum class kind { add, append, trigger, read } what;
    emulator::batch_plan plan{};  // add; append: `profiles` more to batch `number`
    block_found expected{};       // read
};

plan_step added(const emulator::batch_plan& plan) { return {plan_step::kind::add, plan}; }
plan_step appended(std::uint32_t batch, std::uint16_t more) {
    return {plan_step::kind::append, {batch, more}};
}
plan_step triggered() { return {plan_step::kind::trigger}; }
plan_step read_finds(const block_found& expected) { return {plan_step::kind::read, {}, expected}; }

block_found read_block(emulator::sensor_state& state) {
    const emulator::exchange answer = state.handle(161, 278, 0, {});
    const bytes& header = answer.body.at(0);
    block_found found{emulator::get_u32_be(&header[12]), be16(header, 18), be16(header, 20)};
    // Past the lead-in, the token and its comma, and 2048 peaks.
    constexpr std::size_t first_info = emulator::block_lead_in.size() + 8 + 8192;
    if (answer.body.size() > 1)
        found.first_frame = emulator::get_u32_le(&answer.body[1][first_info]);
    return found;
}

// Reads of register 278 follow the batches the IO trigger leaves, whose frame numbers run on
// from batch to batch, and the batches a trigger replaces while they are read.
TEST(emulator_batch_plan, ReadsFollowTheTriggersAndTheReplacements) {
    struct case_t {
        const char* name;
        std::uint16_t block_limit;
        std::vector<plan_step> steps;
    };
    // A plan: number, profiles, committed, intensity, warnings, replaced after blocks, read from.
    const case_t table[] = {
        {"frame numbers run on from trigger to trigger",
         1000,
         {triggered(), read_finds({1, 0, 3, 1}), triggered(), read_finds({2, 0, 3, 4}), triggered(),
          read_finds({3, 0, 3, 7})}},
        {"a header without profiles is no block toward a replacement",
         2,
         {added({1, 2, false, false, 0, 2}), read_finds({1, 0, 2, 1}), read_finds({1, 2, 0, 0}),
          appended(1, 2), read_finds({1, 2, 2, 3}), read_finds({2, 0, 2, 1})}},
        {"a replacement is read from the profile planned",
         2,
         {added({1, 6, true, false, 0, 1, 4}), read_finds({1, 0, 2, 1}), read_finds({2, 4, 2, 5})}},
        {"each batch counts its own blocks",
         2,
         {added({1, 2}), added({2, 4, true, false, 0, 2}), read_finds({1, 0, 2, 1}),
          read_finds({2, 0, 2, 1}), read_finds({2, 2, 2, 3}), read_finds({3, 0, 2, 1})}},
        {"a replacement takes a number of its own",
         2,
         {added({1, 2, true, false, 0, 1}), read_finds({1, 0, 2, 1}), read_finds({2, 0, 2, 1}),
          triggered(), read_finds({3, 0, 2, 1})}},
    };
    for (const case_t& c : table) {
        emulator::sensor_state state;
        state.set_register(287, 1);  // batch mode
        state.set_register(293, 3);  // profiles per triggered batch
        state.set_batch_block_limit(c.block_limit);
        std::vector<block_found> expected, found;
        for (const plan_step& step : c.steps) {
            switch (step.what) {
                case plan_step::kind::add:
                    state.add_batch(step.plan);
                    break;
                case plan_step::kind::append:
                    state.append_profiles(step.plan.number, step.plan.profiles);
                    break;
                case plan_step::kind::trigger:
                    state.trigger();
                    break;
                case plan_step::kind::read:
                    expected.push_back(step.expected);
                    found.push_back(read_block(state));
                    break;
            }
        }
        EXPECT_EQ(found, expected) << c.name;
    }
}

// The program's IO trigger comes once the batches have lain unread for an interval: after a
// client's last block the rest of the interval, not a whole interval more.
TEST(emulator_trigger, ComesOnceTheBatchesHaveLainUnreadForAnInterval) {
    using std::chrono::milliseconds;
    struct case_t {
        milliseconds unread_for;
        std::optional<milliseconds> held_for;  // none: the trigger comes now
    };
    const case_t table[] = {
        {milliseconds(0), milliseconds(2000)},
        {milliseconds(500), milliseconds(1500)},
        {milliseconds(2000), std::nullopt},
    };
    const auto now = std::chrono::steady_clock::now();
    for (const case_t& c : table) {
        const auto held = emulator::trigger_held_until(now - c.unread_for, milliseconds(2000), now);
        ASSERT_EQ(held.has_value(), c.held_for.has_value()) << c.unread_for.count() << " ms unread";
        if (held) {
            EXPECT_EQ(std::chrono::duration_cast<milliseconds>(*held - now).count(),
                      c.held_for->count())
                << c.unread_for.count() << " ms unread";
        }
    }
}

TEST_F(emulator_batches, NumbersKeepRisingAndMoveTheFrameCounter) {
    sensor.state().set_batch_capacity(1);
    sensor.state().add_batch({});
    auto client = connect();
    exchange(*client, 160, 2u << 16 | 277, 0);  // clear the memory
    sensor.state().add_batch({});
    EXPECT_EQ(reply_value(exchange(*client, 161, 294, 0)), 2u);
    sensor.state().add_batch({});  // drops batch 2
    exchange(*client, 160, 277, 0);
    client->send_frame(161, 278, 0);
    client->receive(11);
    const bytes header = client->receive(29);
    ASSERT_EQ(header.size(), 29u);
    EXPECT_EQ(emulator::get_u32_be(&header[6]), 3u) << "oldest kept";
    EXPECT_EQ(emulator::get_u32_be(&header[12]), 3u) << "read from the start";
}

TEST_F(emulator_batches, ClearingTheMemoryLeavesAnEmptyHeader) {
    sensor.state().add_batch({3, 10, true, false, 0});
    auto client = connect();
    exchange(*client, 160, 2u << 16 | 277, 0);
    const batch_read got = read_batch(*client);
    bytes expected(29, 0);
    expected[25] = 0x10;  // the point count stays 4096
    EXPECT_EQ(got.header, expected);
    EXPECT_TRUE(client->silent_for(50));
}

TEST_F(emulator_batches, HeaderLengthRegisterAnswersOtherLengthsWithoutABlock) {
    sensor.state().add_batch({1, 2, true, false, 0});
    auto client = connect();
    for (std::uint32_t length : {10u, 65u}) {
        sensor.state().set_register(278, length);
        exchange(*client, 160, 277, 0);
        const batch_read got = read_batch(*client);
        EXPECT_EQ(got.announced, length);
        EXPECT_EQ(got.header.size(), length);
        EXPECT_TRUE(client->silent_for(50)) << length;
    }
}

}  // namespace
}  // namespace selftest
