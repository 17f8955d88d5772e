// The command connection against the sensor emulator on 127.0.2.1 to 127.0.2.40.
#include "sdk/net/laserclient_cmd.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "emulator/sensor_emulator.h"
#include "sdk/net/emulated_sensor.h"
#include "sdk/net/frame_codec.h"
#include "sdk/net/scripted_peer.h"
#include "sdk/net/sdk_tools.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "support/time_limit.h"

namespace {

using bytes = std::vector<unsigned char>;
using emulator::fault;
using emulator::fault_kind;
using frame_fields = std::vector<std::uint32_t>;

const std::string profile_end = "MESSTP,OK,end\r\n";
constexpr std::size_t profile_block_size = 9254;      // token, peaks, info, terminator
constexpr std::size_t largest_profile_block = 11302;  // with intensity

bool ends_with(const bytes& data, const std::string& tail) {
    return data.size() >= tail.size() &&
           std::equal(tail.begin(), tail.end(), data.end() - tail.size());
}

// Asks for the data block the sensor's mode selects, as the data transactions do.
void request_data_block(laserclient_cmd& cmd) {
    ASSERT_EQ(cmd.send_cmd(0xA0, 2, 1, 1, nullptr), 0);
    ASSERT_EQ(cmd.send_frame(0xA1, 319, 1), 0);
}

TEST(CommandFrames, ReadAndWriteReachTheSensorAndCacheItsReply) {
    emulated_sensor s("127.0.2.1");
    s.sensor.state().set_register(5, 300);
    std::uint32_t value = 0x11223344;  // a read carries the caller's value word
    EXPECT_EQ(s.cmd.trtcp_get(5, value, 10, false, nullptr, 0), 0);
    EXPECT_EQ(value, 300u);
    EXPECT_EQ(s.cmd.settings.get_vals(5), 300u);

    EXPECT_EQ(s.cmd.set_regkey(2, 1, nullptr, 2, false, 0), 0);
    EXPECT_EQ(s.cmd.settings.get_vals(2), 1u);
    EXPECT_EQ(s.sensor.state().get_register(2), 1u);
    EXPECT_EQ(s.frames(), (std::vector<frame_fields>{{0xA1, 5, 0x11223344}, {0xA0, 2, 1}}));
}

// A reply naming another register is refused and leaves value word and image alone, for
// reads and writes alike.
TEST(CommandFrames, WrongEchoIsMalformedAndNotCached) {
    emulated_sensor s("127.0.2.2");
    s.sensor.state().set_register(5, 50);
    s.sensor.state().set_register(6, 60);
    for (const std::uint8_t command : {0xA1, 0xA0}) {
        s.sensor.inject({fault_kind::wrong_register, command, 5u, 6});
        std::uint32_t value = 9;
        const int code = command == 0xA1 ? s.cmd.send_recv(command, 5, value, 1)
                                         : s.cmd.trtcp_set(command, 5, value, 1, nullptr);
        EXPECT_EQ(code, laserclient_cmd::code_malformed) << int(command);
        EXPECT_EQ(value, 9u) << int(command);
        EXPECT_EQ(s.cmd.settings.get_vals(5), 0u) << int(command);
        EXPECT_EQ(s.cmd.settings.get_vals(6), 0u) << int(command);
    }
}

// A short reply is refused and leaves the caller's value word and the register image alone,
// for reads and writes alike; a reply split in two is read whole.
TEST(CommandFrames, ShortReplyIsMalformedAndASplitOneIsReadWhole) {
    emulated_sensor s("127.0.2.3", cut_reply_timeout_ms);
    s.sensor.state().set_register(5, 42);
    constexpr std::uint32_t cached = 11;
    const struct {
        const char* name;
        fault planned;
        int code;
        std::uint32_t value;  // the value word afterwards; the image holds it on success
    } cases[] = {
        {"read, four bytes", {fault_kind::short_reply, 0xA1, 5u, 4}, 4099, 7},
        {"read, ten bytes", {fault_kind::short_reply, 0xA1, 5u, 10}, 4099, 7},
        {"read split 50 ms apart", {fault_kind::split_reply, 0xA1, 5u, 0, 50}, 0, 42},
        {"read, no fault: nothing was left over", {fault_kind::reply_value, 0xA1, 99u}, 0, 42},
        {"write, four bytes", {fault_kind::short_reply, 0xA0, 5u, 4}, 4099, 7},
        {"write, ten bytes", {fault_kind::short_reply, 0xA0, 5u, 10}, 4099, 7},
        {"write split 50 ms apart", {fault_kind::split_reply, 0xA0, 5u, 0, 50}, 0, 7},
        {"write, no fault: nothing was left over", {fault_kind::reply_value, 0xA0, 99u}, 0, 7},
    };
    for (const auto& c : cases) {
        s.sensor.inject(c.planned);
        s.cmd.settings.set_regvals(5, cached);
        std::uint32_t value = 7;
        const int code = *c.planned.command == 0xA1 ? s.cmd.send_recv(0xA1, 5, value, 1)
                                                    : s.cmd.trtcp_set(0xA0, 5, value, 1, nullptr);
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(s.cmd.settings.get_vals(5), c.code == 0 ? c.value : cached) << c.name;
    }
}

TEST(CommandFrames, ReplyLateOrNeverTimesOutAndTheNextExchangeGetsItsOwnReply) {
    // The late reply lands half a time-out into the reply wait, which lasts one time-out: a
    // time-out long enough that a loaded machine, late to start the first receive or the
    // wait, still sees it there.
    constexpr int timeout_ms = 1000;
    emulated_sensor s("127.0.2.4", timeout_ms);
    s.sensor.state().set_register(7, 70);
    s.sensor.state().set_register(8, 80);
    s.sensor.inject({fault_kind::no_reply, 0xA1, 6u});
    s.sensor.inject({fault_kind::delayed_reply, 0xA1, 7u, 0, timeout_ms + timeout_ms / 2});
    std::uint32_t value = 0;
    const time_limit limit = time_limit::for_timeout(timeout_ms);
    EXPECT_EQ(s.cmd.send_recv(0xA1, 6, value, 1), laserclient_cmd::code_timeout);
    EXPECT_TRUE(limit.kept());
    EXPECT_EQ(s.cmd.send_recv(0xA1, 7, value, 1), laserclient_cmd::code_timeout);
    EXPECT_EQ(s.cmd.settings.get_vals(7), 0u);
    EXPECT_EQ(s.cmd.send_recv(0xA1, 8, value, 1), 0);
    EXPECT_EQ(value, 80u);
}

// A slow sensor (or a sanitized emulator on a busy machine) answers long after every pause of
// the exchange: the reply is still taken while the time-out lasts.
TEST(CommandFrames, ReplyLateWithinTheTimeOutIsTaken) {
    emulated_sensor s("127.0.2.5");
    s.sensor.state().set_register(7, 70);
    s.sensor.inject({fault_kind::delayed_reply, 0xA1, 7u, 0, 300});
    std::uint32_t value = 0;
    EXPECT_EQ(s.cmd.send_recv(0xA1, 7, value, 1), 0);
    EXPECT_EQ(value, 70u);
}

TEST(CommandFrames, WithoutSocketNothingIsSent) {
    laserclient_cmd cmd;
    std::uint32_t value = 0;
    bytes out;
    EXPECT_EQ(cmd.send_recv(0xA1, 5, value, 0), laserclient_cmd::code_no_socket);
    EXPECT_EQ(cmd.trtcp_set(0xA0, 5, value, 0, nullptr), laserclient_cmd::code_no_socket);
    EXPECT_EQ(cmd.send_recv_raw(0xA1, 300, out), laserclient_cmd::code_no_socket);
    EXPECT_EQ(cmd.send_frame(0xA1, 319, 1), laserclient_cmd::code_no_socket);
    EXPECT_EQ(cmd.transfer_raw("x", 1, &out, false, 0, 0), laserclient_cmd::code_no_socket);
    EXPECT_EQ(cmd.send_raw({1, 2}), laserclient_cmd::code_send_failed);
    EXPECT_EQ(cmd.read_user_regs(), laserclient_cmd::code_no_socket);
}

// The identity read answers with a 512-byte body after its reply.
TEST(BodyReceive, TakesExactlyTheLengthAndReportsAShortBody) {
    emulated_sensor s("127.0.2.10", cut_reply_timeout_ms);
    const struct {
        const char* name;
        bool short_body;
        std::vector<int> lengths;  // successive receives of the one body
        std::vector<std::size_t> sizes;
        int last_code;
    } cases[] = {
        {"whole body", false, {512}, {512}, 0},
        {"in two parts: never takes what follows", false, {500, 12}, {500, 12}, 0},
        {"one byte short", true, {512}, {511}, 4100},
    };
    for (const auto& c : cases) {
        if (c.short_body) s.sensor.inject({fault_kind::short_body, 163, {}});
        std::uint32_t value = 0;
        ASSERT_EQ(s.cmd.send_recv_block(163, 0, 0, value, 1), 0) << c.name;
        bytes body{9};
        int code = -1;
        for (std::size_t k = 0; k < c.lengths.size(); ++k) {
            code = s.cmd.recv_body(&body, c.lengths[k], false);
            EXPECT_EQ(body.size(), c.sizes[k]) << c.name;
        }
        EXPECT_EQ(code, c.last_code) << c.name;
    }
    EXPECT_EQ(s.sensor.state().identity_block().size(), 512u);
}

TEST(BodyReceive, NullOrEmptyBodyReceivesNothing) {
    emulated_sensor s("127.0.2.12");
    s.sensor.state().set_register(20, 2);
    bytes body{1};
    EXPECT_EQ(s.cmd.recv_body(nullptr, 256, false), 0);
    EXPECT_EQ(s.cmd.recv_body(&body, 0, true), 0);
    EXPECT_TRUE(body.empty());
    std::uint32_t value = 0;  // and nothing was taken off the socket
    EXPECT_EQ(s.cmd.send_recv(0xA1, 20, value, 1), 0);
    EXPECT_EQ(value, 2u);
}

// The end test looks at where each chunk ends, so these cases need chunks the sensor never
// cuts that way: a scripted peer sends them 30 ms apart.
void connect_to(laserclient_cmd& cmd, const test_peer::scripted_peer& peer, int timeout_ms) {
    cmd.set_timeout(timeout_ms);
    EXPECT_TRUE(cmd.connect(1, peer.address(), peer.port()));
}

TEST(BodyEndTest, ATerminatedChunkEndsTheBodyOnceItsLengthIsReached) {
    using namespace test_peer;
    const std::string end = ",end\r\n";
    const struct {
        const char* name;
        std::vector<std::string> chunks;
        int code;
        std::size_t received;
    } cases[] = {
        {"runs past the length to the terminator",
         {std::string(200, 'a'), std::string(114, 'b') + end},
         0,
         320},
        {"exactly the length without terminator",
         {std::string(200, 'a'), std::string(100, 'b')},
         0,
         300},
        {"terminator before the length is no end", {std::string(94, 'a') + end}, 4100, 100},
    };
    for (const auto& c : cases) {
        scripted_peer peer("127.0.2.13", [&](int fd) {
            for (const std::string& chunk : c.chunks) {
                write_text(fd, chunk);
                pause_ms(30);
            }
            read_exact(fd, 1, 3 * short_timeout_ms);
        });
        laserclient_cmd cmd;
        connect_to(cmd, peer, short_timeout_ms);
        bytes body;
        EXPECT_EQ(cmd.recv_body(&body, 300, true), c.code) << c.name;
        EXPECT_EQ(body.size(), c.received) << c.name;
        cmd.close();
    }
}

// A body that has run past its length keeps growing while no terminator comes; it stops one
// chunk past its length and leaves no input behind.
TEST(BodyEndTest, EndlessBodyWithoutTerminatorIsCappedAndFlushed) {
    using namespace test_peer;
    scripted_peer peer("127.0.2.14", [&](int fd) {
        write_text(fd, std::string(200, 'x'));
        pause_ms(30);
        write_text(fd, std::string(40000, 'x'));  // one send: all of it is pending at once
        const bytes frame = read_exact(fd, 11);
        if (frame.size() == 11) write_all(fd, frame_codec::build_frame(0xA1, 9, 6).bytes);
    });
    laserclient_cmd cmd;
    connect_to(cmd, peer, answer_timeout_ms);
    bytes body;
    EXPECT_EQ(cmd.recv_body(&body, 300, true), laserclient_cmd::code_malformed);
    EXPECT_LE(body.size(), 2 * 300 + laserclient_cmd::rx_buf_size);
    std::uint32_t value = 0;
    EXPECT_EQ(cmd.send_recv(0xA1, 9, value, 1), 0);
    EXPECT_EQ(value, 6u);
}

// Only the end of the data received so far is compared, after every chunk.
TEST(TerminatedChunks, TerminatorCountsAtTheEndOnceTheMinimumIsIn) {
    using namespace test_peer;
    const struct {
        const char* name;
        std::vector<std::string> chunks;
        int min_length;
        std::size_t received;
    } cases[] = {
        {"terminator split over two chunks", {"algdat3 MESSTP,O", "K,end\r\n"}, 0, 23},
        {"an early terminator ends it", {"head" + profile_end, "tail" + profile_end}, 0, 19},
        {"the minimum lets an early terminator pass",
         {"head" + profile_end, "tail" + profile_end},
         20,
         38},
    };
    for (const auto& c : cases) {
        scripted_peer peer("127.0.2.15", [&](int fd) {
            for (const std::string& chunk : c.chunks) {
                write_text(fd, chunk);
                pause_ms(30);
            }
        });
        laserclient_cmd cmd;
        connect_to(cmd, peer, answer_timeout_ms);
        bytes block;
        EXPECT_EQ(cmd.recv_until(&block, profile_end.c_str(), 15, answer_timeout_ms, c.min_length,
                                 largest_profile_block),
                  0)
            << c.name;
        EXPECT_EQ(block.size(), c.received) << c.name;
    }
}

TEST(TerminatedReceive, ProfileBlocksEndAtTheirTerminatorWithinTheLargestSize) {
    emulated_sensor s("127.0.2.20");
    for (const std::uint32_t intensity : {0u, 1u}) {
        s.sensor.state().set_register(233, intensity);
        request_data_block(s.cmd);
        bytes block{1};
        EXPECT_EQ(s.cmd.recv_until(&block, profile_end.c_str(), 15, answer_timeout_ms, 0,
                                   largest_profile_block),
                  0);
        EXPECT_EQ(block.size(), intensity ? largest_profile_block : profile_block_size);
        EXPECT_EQ(std::string(block.begin() + 15, block.begin() + 22), "algdat3");
        EXPECT_TRUE(ends_with(block, profile_end));
    }
}

// The whole of a large block arrives with the minimum length the multiple-exposure read uses.
TEST(TerminatedReceive, MultipleExposureBlockArrivesWhole) {
    emulated_sensor s("127.0.2.21");
    const int rows = 128, exposures = 3;
    s.sensor.state().set_register(11, rows);
    s.sensor.state().set_register(296, 1);
    s.sensor.state().set_register(289, 1);
    s.sensor.state().set_register(238, exposures - 1);
    const std::size_t frame_length = rows * 2048 + 9216;
    request_data_block(s.cmd);
    bytes block;
    EXPECT_EQ(s.cmd.recv_until_bytes(&block, {',', 'e', 'n', 'd', '\r', '\n'}, answer_timeout_ms,
                                     static_cast<int>(exposures * frame_length), 4 << 20),
              0);
    EXPECT_GE(block.size(), exposures * frame_length);
    EXPECT_TRUE(ends_with(block, ",end\r\n"));
    std::uint32_t value = 0;  // nothing of the block is left for the next exchange
    EXPECT_EQ(s.cmd.send_recv(0xA1, 11, value, 1), 0);
    EXPECT_EQ(value, std::uint32_t(rows));
}

// A block that never ends (silence, or a sensor that dropped the link) is given up after the
// time-out and the connection is made anew, so the next exchange works.
TEST(TerminatedReceive, MissingTerminatorReconnectsAfterTheTimeOut) {
    const struct {
        const char* name;
        fault_kind kind;
    } cases[] = {{"silence", fault_kind::unterminated_block},
                 {"sensor closed", fault_kind::close_connection}};
    for (const auto& c : cases) {
        emulated_sensor s("127.0.2.22");
        request_data_block(s.cmd);
        // The request above is served already; fault the next one.
        bytes block;
        ASSERT_EQ(s.cmd.recv_until(&block, profile_end.c_str(), 15, answer_timeout_ms, 0,
                                   largest_profile_block),
                  0);
        s.sensor.inject({c.kind, 0xA1, 319u});
        ASSERT_EQ(s.cmd.send_cmd(0xA0, 2, 1, 1, nullptr), 0);
        // Short from the block that never ends on; flush_recv gives it to the socket.
        s.cmd.set_timeout(short_timeout_ms);
        s.cmd.flush_recv();
        ASSERT_EQ(s.cmd.send_frame(0xA1, 319, 1), 0);
        const time_limit limit = time_limit::for_timeout(short_timeout_ms);
        EXPECT_EQ(s.cmd.recv_until(&block, profile_end.c_str(), 15, short_timeout_ms, 0,
                                   largest_profile_block),
                  laserclient_cmd::code_timeout)
            << c.name;
        EXPECT_TRUE(limit.kept()) << c.name;
        EXPECT_TRUE(s.sensor.wait_command_connections(2, answer_timeout_ms)) << c.name;
        // The sensor answers again: waited for as long as a real one would be.
        s.cmd.set_timeout(answer_timeout_ms);
        std::uint32_t value = 0;
        EXPECT_EQ(s.cmd.send_recv(0xA1, 134, value, 1), 0) << c.name;
        EXPECT_EQ(value, 1282u) << c.name;
    }
}

// A camera image where a profile was expected is far larger than any profile block: the
// receive fails at the cap and drops the rest, so the next exchange reads its own reply.
TEST(TerminatedReceive, BlockBeyondItsLargestSizeFailsAndIsFlushed) {
    emulated_sensor s("127.0.2.23");
    s.sensor.state().set_register(11, 128);
    s.sensor.state().set_register(296, 1);
    request_data_block(s.cmd);
    bytes block;
    EXPECT_EQ(s.cmd.recv_until(&block, profile_end.c_str(), 15, answer_timeout_ms, 0,
                               largest_profile_block),
              laserclient_cmd::code_malformed);
    EXPECT_LE(block.size(), largest_profile_block + laserclient_cmd::rx_buf_size);
    std::uint32_t value = 0;
    EXPECT_EQ(s.cmd.send_recv(0xA1, 11, value, 1), 0);
    EXPECT_EQ(value, 128u);
    EXPECT_EQ(s.sensor.command_connections(), 1);
}

// A loopback port that refuses connections: bound, never listening.
struct refusing_port {
    refusing_port() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.2.30", &where.sin_addr);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
        socklen_t length = sizeof where;
        getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length);
        port = ntohs(where.sin_port);
    }
    ~refusing_port() { ::close(fd); }
    int fd = -1;
    int port = 0;
};

TEST(ConnectionLifecycle, FailedConnectKeepsItsSocketUntilClosed) {
    refusing_port refusing;
    testing::internal::CaptureStdout();
    {
        laserclient_cmd cmd;
        EXPECT_FALSE(cmd.connect(4, "127.0.2.30", refusing.port));
        EXPECT_NE(cmd.sock.load(), platform::no_socket);
        EXPECT_EQ(cmd.id, 4);
        EXPECT_EQ(cmd.port, refusing.port);
        std::uint32_t value = 0;
        EXPECT_NE(cmd.send_recv(0xA1, 5, value, 0), laserclient_cmd::code_no_socket);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("connect failed!\n"), std::string::npos) << out;
    EXPECT_NE(out.find("client close =0\n"), std::string::npos) << out;
}

TEST(ConnectionLifecycle, CloseAlwaysPrintsItsLineAndDropsTheSocket) {
    emulated_sensor s("127.0.2.31");
    testing::internal::CaptureStdout();
    s.cmd.close();
    s.cmd.close();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "client close =0\nclient close =0\n");
    EXPECT_EQ(s.cmd.sock.load(), platform::no_socket);
}

TEST(ConnectionLifecycle, ReconnectOpensANewConnectionToTheSameSensor) {
    emulated_sensor s("127.0.2.32");
    EXPECT_EQ(s.cmd.reconnect(), 1);
    EXPECT_TRUE(s.sensor.wait_command_connections(2, answer_timeout_ms));
    std::uint32_t value = 0;
    EXPECT_EQ(s.cmd.trtcp_get(134, value, 10, false, nullptr, 0), 0);
    EXPECT_EQ(value, 1282u);
}

// A sensor that goes away in the middle of an exchange costs a code, never a hang or a crash,
// and a closed link shows at once: its receive does not wait out the connection's time-out.
TEST(ConnectionLifecycle, SensorClosingMidTransferGivesACode) {
    constexpr int long_timeout_ms = 30000;
    emulated_sensor s("127.0.2.33", long_timeout_ms);
    s.sensor.inject({fault_kind::short_body, 163, {}});
    std::uint32_t value = 0;
    ASSERT_EQ(s.cmd.send_recv_block(163, 0, 0, value, 1), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    s.sensor.close_command_connections();
    bytes body;
    const time_limit limit(std::chrono::milliseconds(long_timeout_ms / 3));
    EXPECT_EQ(s.cmd.recv_body(&body, 512, false), laserclient_cmd::code_timeout);
    EXPECT_LT(body.size(), 512u);
    EXPECT_TRUE(limit.kept());

    s.cmd.set_timeout(short_timeout_ms);  // bounds the reply wait of the next exchange
    const int code = s.cmd.send_recv(0xA1, 5, value, 0);
    EXPECT_TRUE(code == laserclient_cmd::code_send_failed || code == laserclient_cmd::code_timeout)
        << code;
}

// The application closes the device while a mask-area transfer still receives its body on a
// thread of its own: the receive ends at once with a code instead of waiting out the time-out,
// and the socket is closed only after it, so that it never reads from a descriptor number that
// Linux has handed to another socket meanwhile (ThreadSanitizer reports the close racing the
// receive).
TEST(ConnectionLifecycle, CloseEndsABlockReceiveInProgressOnAnotherThreadFirst) {
    constexpr int long_timeout_ms = 30000;
    constexpr std::uint8_t user_block = 178;
    emulated_sensor s("127.0.2.24", long_timeout_ms);
    s.sensor.inject({fault_kind::short_body, user_block, {}});
    std::vector<unsigned char> block(256);
    std::atomic<int> code{0};
    std::thread transfer([&] { code = s.cmd.read_user_block(0, block.data(), 256); });
    // The request is out; its body lacks its last byte, so the receive waits for it.
    ASSERT_TRUE(s.sensor.wait_traffic(1, 5000));
    const time_limit limit(std::chrono::milliseconds(long_timeout_ms / 3));
    testing::internal::CaptureStdout();
    s.cmd.close();
    transfer.join();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(limit.kept());
    EXPECT_EQ(code, laserclient_cmd::code_timeout);
    EXPECT_EQ(s.cmd.sock.load(), platform::no_socket);
}

// The IO status comes back in the reply's address bytes; the raw read hands it over as is.
TEST(RawTransfers, RawReadAppendsTheReplyUnchecked) {
    emulated_sensor s("127.0.2.34");
    s.sensor.state().set_io_status(0x1234, 7);
    bytes out{0xEE};
    EXPECT_EQ(s.cmd.send_recv_raw(0xA1, 300, out), 0);
    EXPECT_EQ(out, (bytes{0xEE, 0xA1, 0x34, 0x12, 0, 0, 7, 0, 0, 0, 0x0D, 0x0A}));
    EXPECT_EQ(s.frames(), (std::vector<frame_fields>{{0xA1, 300, 0}}));
}

TEST(RawTransfers, TransferRawTakesTheBodyThatItsReplyAnnounces) {
    emulated_sensor s("127.0.2.35", cut_reply_timeout_ms);
    const struct {
        const char* name;
        std::uint8_t command;
        bool body_wanted;
        int body_size;
        bool short_body;
        int code;
        std::size_t received;
    } cases[] = {
        {"calibration block always has a body", 170, false, 256, false, 0, 267},
        {"model block always has a body", 176, false, 256, false, 0, 267},
        {"a register read only when asked", 0xA1, false, 16, false, 0, 11},
        {"identity body asked for", 163, true, 512, false, 0, 523},
        {"model body one byte short", 176, false, 256, true, 4100, 266},
    };
    for (const auto& c : cases) {
        if (c.short_body) s.sensor.inject({fault_kind::short_body, c.command, {}});
        const command_frame frame = frame_codec::build_frame(c.command, 0, 0);
        bytes out{1, 2};
        EXPECT_EQ(s.cmd.transfer_raw(reinterpret_cast<const char*>(frame.bytes.data()), 11, &out,
                                     c.body_wanted, c.body_size, 1),
                  c.code)
            << c.name;
        EXPECT_EQ(out.size(), c.received) << c.name;
        EXPECT_EQ(out.front(), c.command) << c.name;
    }
}

TEST(RawTransfers, SendRawSendsTheBytesAsTheyAre) {
    emulated_sensor s("127.0.2.36");
    EXPECT_EQ(s.cmd.send_raw(frame_codec::build_frame(0xA0, 2, 1).bytes), 11);
    ASSERT_TRUE(s.sensor.wait_traffic(1, 1000));
    EXPECT_EQ(s.frames(), (std::vector<frame_fields>{{0xA0, 2, 1}}));
}

// Frames of two threads never mix: each read gets the reply to its own register.
TEST(RegisterTransactions, ConcurrentReadsEachGetTheirOwnReply) {
    emulated_sensor s("127.0.2.37");
    for (std::uint32_t reg = 1000; reg < 1100; ++reg) s.sensor.state().set_register(reg, reg * 3);
    for (std::uint32_t reg = 2000; reg < 2100; ++reg) s.sensor.state().set_register(reg, reg * 3);
    auto reader = [&s](std::uint32_t first, int* failures) {
        for (std::uint32_t reg = first; reg < first + 100; ++reg) {
            std::uint32_t value = 0;
            if (s.cmd.trtcp_get(reg, value, 0, false, nullptr, 0) != 0 || value != reg * 3)
                ++*failures;
        }
    };
    int failures_a = 0, failures_b = 0;
    std::thread a(reader, 1000, &failures_a);
    std::thread b(reader, 2000, &failures_b);
    a.join();
    b.join();
    EXPECT_EQ(failures_a, 0);
    EXPECT_EQ(failures_b, 0);
    EXPECT_EQ(s.cmd.settings.get_vals(1099), 3297u);
    EXPECT_EQ(s.cmd.settings.get_vals(2000), 6000u);
}

TEST(RegisterTransactions, ReadUserRegsFillsTheImageWithTheSensorsSetting) {
    emulated_sensor s("127.0.2.38");
    const std::vector<tr_laser_reg::regvals> table = s.cmd.settings.get_user_regvals();
    ASSERT_FALSE(table.empty());
    for (const auto& entry : table) s.sensor.state().set_register(entry.reg, entry.reg + 5000);
    EXPECT_EQ(s.cmd.read_user_regs(), 0);
    for (const auto& entry : table) EXPECT_EQ(s.cmd.settings.get_vals(entry.reg), entry.reg + 5000);
    const auto frames = s.frames();
    ASSERT_EQ(frames.size(), table.size());
    // Each request carries the value word the previous read left.
    EXPECT_EQ(frames[1][2], table[0].reg + 5000);
}

TEST(RegisterTransactions, ReadUserRegsStopsAtTheFirstFailure) {
    emulated_sensor s("127.0.2.39");
    const std::vector<tr_laser_reg::regvals> table = s.cmd.settings.get_user_regvals();
    ASSERT_GE(table.size(), 3u);
    for (int k = 0; k < 3; ++k) s.sensor.state().set_register(table[k].reg, 100 + k);
    s.sensor.inject({fault_kind::wrong_register, 0xA1, table[2].reg});
    EXPECT_EQ(s.cmd.read_user_regs(), laserclient_cmd::code_malformed);
    EXPECT_EQ(s.frames().size(), 3u);
    EXPECT_EQ(s.cmd.settings.get_vals(table[0].reg), 100u);
    EXPECT_EQ(s.cmd.settings.get_vals(table[1].reg), 101u);
    EXPECT_EQ(s.cmd.settings.get_vals(table[2].reg), 0u);
}

// While the kit's log is on, the traffic goes into it: frame with payload, echo, body size.
TEST(TrafficLog, RecordsFramesRepliesAndBodies) {
    temp_dir dir;
    sdk_tools& tools = get_sdk_tools();
    tools.log_file.open(dir.path() / "kit.log");
    tools.log_enabled = true;
    {
        emulated_sensor s("127.0.2.40");
        const bytes serial{'T', 'R', '-', 'C'};
        EXPECT_EQ(s.cmd.send_block_cmd(162, 0, 0, 4, 1, &serial), 0);
        std::uint32_t value = 0;
        EXPECT_EQ(s.cmd.send_recv_block(163, 0, 0, value, 1), 0);
        bytes body;
        EXPECT_EQ(s.cmd.recv_body(&body, 512, false), 0);
        EXPECT_EQ(s.cmd.trtcp_get(134, value, 1, false, nullptr, 0), 0);
    }
    tools.log_enabled = false;
    tools.log_file.close();

    const std::string log = read_file_text(dir.path() / "kit.log");
    for (const char* line : {
             "]::send to laser: A2 00 00 00 00 00 00 00 04 0D 0A 54 52 2D 43 \n",
             "]::trtcp_set recv to laser: A2 00 00 00 00 00 00 00 04 0D 0A \n",
             "]::recv body len: 512\n",
             "]::recv from laser : A1 00 00 00 86 00 00 05 02 0D 0A \n",
             "]::trtcp_get res = 0\n",
         }) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\nin\n" << log;
    }
}

}  // namespace
