#include "sdk/net/laserclient_cmd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "sdk/api/device_ops.h"
#include "sdk/net/scripted_peer.h"
#include "sdk/net/sdk_tools.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace {

using test_peer::bytes;
using test_peer::pause_ms;
using test_peer::read_exact;
using test_peer::scripted_peer;
using test_peer::write_all;
using test_peer::write_text;
using clock_type = std::chrono::steady_clock;

constexpr int short_timeout_ms = 200;

bytes reply(std::uint8_t command, std::uint32_t reg, std::uint32_t value) {
    return {command,
            static_cast<unsigned char>(reg >> 24),
            static_cast<unsigned char>(reg >> 16),
            static_cast<unsigned char>(reg >> 8),
            static_cast<unsigned char>(reg),
            static_cast<unsigned char>(value >> 24),
            static_cast<unsigned char>(value >> 16),
            static_cast<unsigned char>(value >> 8),
            static_cast<unsigned char>(value),
            0x0D,
            0x0A};
}

std::uint32_t register_of(const bytes& frame) {
    if (frame.size() < 5) return 0;
    return (std::uint32_t{frame[1]} << 24) | (std::uint32_t{frame[2]} << 16) |
           (std::uint32_t{frame[3]} << 8) | frame[4];
}

long long ms_since(clock_type::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock_type::now() - start).count();
}

void connect_to(laserclient_cmd& cmd, const scripted_peer& peer) {
    cmd.set_timeout(short_timeout_ms);
    ASSERT_TRUE(cmd.connect(3, peer.address(), peer.port()));
}

TEST(CommandFrames, ReadAndWriteSendTheirFramesAndCacheTheEcho) {
    bytes read_frame, write_frame;
    scripted_peer peer("127.0.2.1", {[&](int fd) {
                           read_frame = read_exact(fd, 11);
                           write_all(fd, reply(0xA1, 5, 300));
                           write_frame = read_exact(fd, 11);
                           write_all(fd, reply(0xA0, 2, 1));
                       }});
    laserclient_cmd cmd;
    connect_to(cmd, peer);

    std::uint32_t value = 0x11223344;
    EXPECT_EQ(cmd.trtcp_get(5, value, 10, false, nullptr, 0), 0);
    EXPECT_EQ(value, 300u);
    EXPECT_EQ(cmd.settings.get_vals(5), 300u);
    EXPECT_EQ(cmd.set_regkey(2, 1, nullptr, 2, false, 0), 0);
    EXPECT_EQ(cmd.settings.get_vals(2), 1u);

    peer.finish();
    EXPECT_EQ(read_frame, (bytes{0xA1, 0, 0, 0, 5, 0x11, 0x22, 0x33, 0x44, 0x0D, 0x0A}));
    EXPECT_EQ(write_frame, (bytes{0xA0, 0, 0, 0, 2, 0, 0, 0, 1, 0x0D, 0x0A}));
}

// A reply naming another register is refused and leaves the image alone, for reads and
// writes alike.
TEST(CommandFrames, WrongEchoIsMalformedAndNotCached) {
    const struct { std::uint8_t command; } cases[] = {{0xA1}, {0xA0}};
    for (const auto& c : cases) {
        scripted_peer peer("127.0.2.2", {[&](int fd) {
                               read_exact(fd, 11);
                               write_all(fd, reply(c.command, 6, 77));
                           }});
        laserclient_cmd cmd;
        connect_to(cmd, peer);
        std::uint32_t value = 9;
        const int code = c.command == 0xA1 ? cmd.send_recv(0xA1, 5, value, 1)
                                           : cmd.trtcp_set(0xA0, 5, value, 1, nullptr);
        EXPECT_EQ(code, laserclient_cmd::code_malformed);
        EXPECT_EQ(value, 9u);
        EXPECT_EQ(cmd.settings.get_vals(5), 0u);
        EXPECT_EQ(cmd.settings.get_vals(6), 0u);
    }
}

TEST(CommandFrames, ShortReplyIsMalformedAndSplitReplyIsReadWhole) {
    const bytes whole = reply(0xA1, 5, 42);
    const bytes head(whole.begin(), whole.begin() + 4), tail(whole.begin() + 4, whole.end());
    const struct {
        bytes first, second;
        int code;
    } cases[] = {{head, {}, 4099}, {head, tail, 0}};
    for (const auto& c : cases) {
        scripted_peer peer("127.0.2.3", {[&](int fd) {
                               read_exact(fd, 11);
                               write_all(fd, c.first);
                               pause_ms(50);
                               write_all(fd, c.second);
                               read_exact(fd, 1, 2 * short_timeout_ms);
                           }});
        laserclient_cmd cmd;
        connect_to(cmd, peer);
        std::uint32_t value = 0;
        EXPECT_EQ(cmd.send_recv(0xA1, 5, value, 1), c.code);
        EXPECT_EQ(value, c.code == 0 ? 42u : 0u);
        cmd.close();
    }
}

TEST(CommandFrames, ReplyLateOrNeverTimesOutAndTheNextExchangeGetsItsOwnReply) {
    scripted_peer peer("127.0.2.4", {[&](int fd) {
                           read_exact(fd, 11);  // never answered
                           read_exact(fd, 11);
                           pause_ms(short_timeout_ms + 50);  // answered during the reply wait
                           write_all(fd, reply(0xA1, 7, 1));
                           read_exact(fd, 11);
                           write_all(fd, reply(0xA1, 8, 2));
                       }});
    laserclient_cmd cmd;
    connect_to(cmd, peer);
    std::uint32_t value = 0;
    const auto start = clock_type::now();
    EXPECT_EQ(cmd.send_recv(0xA1, 6, value, 1), laserclient_cmd::code_timeout);
    EXPECT_LT(ms_since(start), 2000);
    EXPECT_EQ(cmd.send_recv(0xA1, 7, value, 1), laserclient_cmd::code_timeout);
    EXPECT_EQ(cmd.settings.get_vals(7), 0u);
    EXPECT_EQ(cmd.send_recv(0xA1, 8, value, 1), 0);
    EXPECT_EQ(value, 2u);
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

// Runs a body receive on a connection whose peer sends the given chunks, 30 ms apart.
struct body_case {
    const char* name;
    std::vector<std::string> chunks;
    int length;
    bool end_test;
    int code;
    std::size_t received;
};

TEST(BodyReceive, CollectsTheLengthOrUpToTheTerminator) {
    const std::string end = ",end\r\n";
    const body_case cases[] = {
        {"two chunks", {std::string(100, 'a'), std::string(156, 'b')}, 256, false, 0, 256},
        {"never takes what follows", {std::string(300, 'a')}, 256, false, 0, 256},
        {"one byte short", {std::string(255, 'a')}, 256, false, 4100, 255},
        {"terminator past length",
         {std::string(200, 'a'), std::string(114, 'b') + end},
         300,
         true,
         0,
         320},
        {"terminator before length waits", {std::string(94, 'a') + end}, 300, true, 4100, 100},
        {"length 0", {"xyz"}, 0, true, 0, 0},
    };
    for (const body_case& c : cases) {
        scripted_peer peer("127.0.2.10", {[&](int fd) {
                               for (const std::string& chunk : c.chunks) {
                                   write_text(fd, chunk);
                                   pause_ms(30);
                               }
                               read_exact(fd, 1, 3 * short_timeout_ms);
                           }});
        laserclient_cmd cmd;
        connect_to(cmd, peer);
        bytes body{1, 2, 3};
        EXPECT_EQ(cmd.recv_body(&body, c.length, c.end_test), c.code) << c.name;
        EXPECT_EQ(body.size(), c.received) << c.name;
        cmd.close();
    }
}

// With the end test a body that has run past its length keeps growing while no terminator
// comes; it stops one chunk past its length and leaves no input behind.
TEST(BodyReceive, EndlessBodyWithoutTerminatorIsCappedAndFlushed) {
    scripted_peer peer("127.0.2.11", {[&](int fd) {
                           write_text(fd, std::string(200, 'x'));
                           pause_ms(30);
                           for (int i = 0; i < 40; ++i) write_text(fd, std::string(1000, 'x'));
                           read_exact(fd, 11);
                           write_all(fd, reply(0xA1, 9, 6));
                       }});
    laserclient_cmd cmd;
    connect_to(cmd, peer);
    bytes body;
    EXPECT_EQ(cmd.recv_body(&body, 300, true), laserclient_cmd::code_malformed);
    EXPECT_LE(body.size(), 2 * 300 + laserclient_cmd::rx_buf_size);
    std::uint32_t value = 0;
    EXPECT_EQ(cmd.send_recv(0xA1, 9, value, 1), 0);
    EXPECT_EQ(value, 6u);
}

TEST(BodyReceive, NullBodyReceivesNothing) {
    laserclient_cmd cmd;
    EXPECT_EQ(cmd.recv_body(nullptr, 256, false), 0);
}

const std::string profile_end = "MESSTP,OK,end\r\n";

TEST(TerminatedReceive, EndsWhenTheDataEndsWithTheTerminator) {
    const struct {
        const char* name;
        std::vector<std::string> chunks;
        int min_length;
        std::size_t received;
    } cases[] = {
        {"terminator split over two chunks", {"algdat3 abc MESSTP,O", "K,end\r\n"}, 0, 27},
        {"minimum length lets an early terminator pass",
         {"head" + profile_end, "tail" + profile_end},
         20,
         38},
    };
    for (const auto& c : cases) {
        scripted_peer peer("127.0.2.20", {[&](int fd) {
                               for (const std::string& chunk : c.chunks) {
                                   write_text(fd, chunk);
                                   pause_ms(30);
                               }
                           }});
        laserclient_cmd cmd;
        connect_to(cmd, peer);
        bytes block;
        EXPECT_EQ(
            cmd.recv_until(&block, profile_end.c_str(), 15, short_timeout_ms, c.min_length, 11302),
            0)
            << c.name;
        EXPECT_EQ(block.size(), c.received) << c.name;
    }
}

// A block that never ends (silence, or a peer that closed) is given up after the time-out:
// the connection is made anew, so the next exchange works on a fresh socket.
TEST(TerminatedReceive, MissingTerminatorReconnectsAfterTheTimeOut) {
    const struct {
        const char* name;
        bool peer_closes;
    } cases[] = {{"silence", false}, {"peer closed", true}};
    for (const auto& c : cases) {
        scripted_peer peer("127.0.2.21", {[&](int fd) {
                                              write_text(fd, "algdat3 no end");
                                              if (!c.peer_closes)
                                                  read_exact(fd, 1, 3 * short_timeout_ms);
                                          },
                                          [&](int fd) {
                                              read_exact(fd, 11);
                                              write_all(fd, reply(0xA1, 11, 1024));
                                          }});
        laserclient_cmd cmd;
        connect_to(cmd, peer);
        bytes block;
        const auto start = clock_type::now();
        EXPECT_EQ(cmd.recv_until(&block, profile_end.c_str(), 15, short_timeout_ms, 0, 11302),
                  laserclient_cmd::code_timeout)
            << c.name;
        EXPECT_GE(ms_since(start), short_timeout_ms) << c.name;
        std::uint32_t value = 0;
        EXPECT_EQ(cmd.send_recv(0xA1, 11, value, 1), 0) << c.name;
        EXPECT_EQ(value, 1024u) << c.name;
    }
}

TEST(TerminatedReceive, BlockBeyondItsLargestSizeFailsAndIsFlushed) {
    scripted_peer peer("127.0.2.22", {[&](int fd) {
                           write_text(fd, "algdat3" + std::string(12000, 'x') + profile_end);
                           read_exact(fd, 11);
                           write_all(fd, reply(0xA1, 11, 512));
                       }});
    laserclient_cmd cmd;
    connect_to(cmd, peer);
    bytes block;
    EXPECT_EQ(cmd.recv_until(&block, profile_end.c_str(), 15, short_timeout_ms, 0, 11302),
              laserclient_cmd::code_malformed);
    std::uint32_t value = 0;
    EXPECT_EQ(cmd.send_recv(0xA1, 11, value, 1), 0);
    EXPECT_EQ(value, 512u);
}

TEST(TerminatedReceive, ByteTerminatorFormBehavesAlike) {
    scripted_peer peer("127.0.2.23", {[&](int fd) { write_text(fd, "img,end\r\n"); }});
    laserclient_cmd cmd;
    connect_to(cmd, peer);
    bytes block;
    const std::string end = ",end\r\n";
    EXPECT_EQ(cmd.recv_until_bytes(&block, bytes(end.begin(), end.end()), short_timeout_ms, 0, 64),
              0);
    EXPECT_EQ(std::string(block.begin(), block.end()), "img,end\r\n");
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
    scripted_peer peer("127.0.2.31", {[](int fd) { read_exact(fd, 1, 500); }});
    laserclient_cmd cmd;
    connect_to(cmd, peer);
    testing::internal::CaptureStdout();
    cmd.close();
    cmd.close();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "client close =0\nclient close =0\n");
    EXPECT_EQ(cmd.sock.load(), platform::no_socket);
}

TEST(ConnectionLifecycle, ReconnectOpensANewConnectionToTheSameSensor) {
    scripted_peer peer("127.0.2.32", {[](int fd) { read_exact(fd, 1, 500); },
                                      [](int fd) {
                                          read_exact(fd, 11);
                                          write_all(fd, reply(0xA1, 134, 1282));
                                      }});
    laserclient_cmd cmd;
    connect_to(cmd, peer);
    EXPECT_EQ(cmd.reconnect(), 1);
    std::uint32_t value = 0;
    EXPECT_EQ(cmd.trtcp_get(134, value, 10, false, nullptr, 0), 0);
    EXPECT_EQ(value, 1282u);
}

// A peer that goes away in the middle of an exchange costs a code, never a hang or a crash.
TEST(ConnectionLifecycle, PeerClosingMidTransferGivesACode) {
    scripted_peer peer("127.0.2.33", {[](int fd) { write_text(fd, std::string(100, 'b')); }});
    laserclient_cmd cmd;
    cmd.set_timeout(5000);  // the closed peer must be noticed without waiting this out
    ASSERT_TRUE(cmd.connect(1, peer.address(), peer.port()));
    bytes body;
    const auto start = clock_type::now();
    EXPECT_EQ(cmd.recv_body(&body, 256, false), laserclient_cmd::code_timeout);
    EXPECT_EQ(body.size(), 100u);
    EXPECT_LT(ms_since(start), 2000);
    cmd.set_timeout(short_timeout_ms);
    std::uint32_t value = 0;
    const int code = cmd.send_recv(0xA1, 5, value, 0);
    EXPECT_TRUE(code == laserclient_cmd::code_send_failed || code == laserclient_cmd::code_timeout)
        << code;
}

TEST(RawTransfers, RawReadAppendsTheReplyUnchecked) {
    bytes frame;
    scripted_peer peer("127.0.2.40", {[&](int fd) {
                           frame = read_exact(fd, 11);
                           write_all(fd, reply(0xA1, 0x00050000, 0));
                       }});
    laserclient_cmd cmd;
    connect_to(cmd, peer);
    bytes out{0xEE};
    EXPECT_EQ(cmd.send_recv_raw(0xA1, 300, out), 0);
    peer.finish();
    EXPECT_EQ(frame, (bytes{0xA1, 0, 0, 1, 0x2C, 0, 0, 0, 0, 0x0D, 0x0A}));
    bytes expected{0xEE};
    const bytes answer = reply(0xA1, 0x00050000, 0);
    expected.insert(expected.end(), answer.begin(), answer.end());
    EXPECT_EQ(out, expected);
}

TEST(RawTransfers, TransferRawTakesTheBodyThatItsReplyAnnounces) {
    const struct {
        const char* name;
        std::uint8_t reply_command;
        bool body_wanted;
        std::size_t body_sent;
        int code;
        std::size_t received;
    } cases[] = {
        {"reply 170 always has a body", 170, false, 16, 0, 27},
        {"reply 176 always has a body", 176, false, 16, 0, 27},
        {"other replies only when asked", 0xA1, false, 16, 0, 11},
        {"asked for", 0xA1, true, 16, 0, 27},
        {"body one byte short", 170, false, 15, 4100, 26},
    };
    for (const auto& c : cases) {
        bytes sent;
        scripted_peer peer("127.0.2.41", {[&](int fd) {
                               sent = read_exact(fd, 11);
                               bytes answer = reply(c.reply_command, 0, 0);
                               answer.resize(11 + c.body_sent, 0x5A);
                               write_all(fd, answer);
                               read_exact(fd, 1, 3 * short_timeout_ms);
                           }});
        laserclient_cmd cmd;
        connect_to(cmd, peer);
        const bytes request = reply(0xAA, 0x00010010, 0);
        bytes out;
        EXPECT_EQ(cmd.transfer_raw(reinterpret_cast<const char*>(request.data()), 11, &out,
                                   c.body_wanted, 16, 1),
                  c.code)
            << c.name;
        EXPECT_EQ(out.size(), c.received) << c.name;
        cmd.close();
        peer.finish();
        EXPECT_EQ(sent, request) << c.name;
    }
}

TEST(RawTransfers, SendRawSendsTheBytesAsTheyAre) {
    bytes got;
    scripted_peer peer("127.0.2.42", {[&](int fd) { got = read_exact(fd, 5); }});
    laserclient_cmd cmd;
    connect_to(cmd, peer);
    EXPECT_EQ(cmd.send_raw({1, 2, 3, 4, 5}), 5);
    peer.finish();
    EXPECT_EQ(got, (bytes{1, 2, 3, 4, 5}));
}

// Frames of two threads never mix: each read gets the reply to its own register.
TEST(RegisterTransactions, ConcurrentReadsEachGetTheirOwnReply) {
    scripted_peer peer("127.0.2.52", {[](int fd) {
                           for (;;) {
                               const bytes frame = read_exact(fd, 11, 1000);
                               if (frame.size() != 11) return;
                               write_all(
                                   fd, reply(frame[0], register_of(frame), register_of(frame) * 3));
                           }
                       }});
    laserclient_cmd cmd;
    connect_to(cmd, peer);
    auto reader = [&cmd](std::uint32_t first, int* failures) {
        for (std::uint32_t reg = first; reg < first + 100; ++reg) {
            std::uint32_t value = 0;
            if (cmd.trtcp_get(reg, value, 0, false, nullptr, 0) != 0 || value != reg * 3)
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
    EXPECT_EQ(cmd.settings.get_vals(1099), 3297u);
    EXPECT_EQ(cmd.settings.get_vals(2000), 6000u);
}

// The first user registers answer, the third names another register: the read stops there
// and keeps what it has read.
TEST(RegisterTransactions, ReadUserRegsStopsAtTheFirstFailure) {
    std::vector<bytes> frames;
    scripted_peer peer("127.0.2.50", {[&](int fd) {
                           frames.push_back(read_exact(fd, 11));
                           write_all(fd, reply(0xA1, register_of(frames.back()), 1024));
                           frames.push_back(read_exact(fd, 11));
                           write_all(fd, reply(0xA1, register_of(frames.back()), 7));
                           frames.push_back(read_exact(fd, 11));
                           write_all(fd, reply(0xA1, 9999, 8));
                       }});
    laserclient_cmd cmd;
    connect_to(cmd, peer);
    const std::vector<tr_laser_reg::regvals> table = cmd.settings.get_user_regvals();
    ASSERT_GE(table.size(), 3u);
    EXPECT_EQ(cmd.read_user_regs(), laserclient_cmd::code_malformed);
    peer.finish();
    ASSERT_EQ(frames.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(register_of(frames[k]), table[k].reg);
    // Each request carries the value word the previous read left.
    EXPECT_EQ(frames[1], (bytes{0xA1, 0, 0, 0, static_cast<unsigned char>(table[1].reg), 0, 0, 0x04,
                                0x00, 0x0D, 0x0A}));
    EXPECT_EQ(cmd.settings.get_vals(table[0].reg), 1024u);
    EXPECT_EQ(cmd.settings.get_vals(table[1].reg), 7u);
    EXPECT_EQ(cmd.settings.get_vals(table[2].reg), 0u);
}

TEST(DeviceOps, BatchAndMeasureOperationsSendTheirRegistersAndMapReplies) {
    const struct {
        const char* name;
        std::function<int(device_ops&)> call;
        bytes frame;
        bool echo;  // else the reply names another register
        std::uint32_t reply_value;
        int code;
    } cases[] = {
        {"clear batch area 2",
         [](device_ops& ops) { return ops.write_batch_control(2); },
         {0xA0, 0, 2, 1, 0x15, 0, 0, 0, 0, 0x0D, 0x0A},
         true,
         0,
         0},
        {"batch control failure",
         [](device_ops& ops) { return ops.write_batch_control(0); },
         {0xA0, 0, 0, 1, 0x15, 0, 0, 0, 0, 0x0D, 0x0A},
         false,
         0,
         3090},
        {"position accepted",
         [](device_ops& ops) { return ops.set_batch_dist(5, 3); },
         {0xA1, 0, 3, 1, 0x15, 0, 0, 0, 5, 0x0D, 0x0A},
         true,
         0,
         0},
        {"position answered 2",
         [](device_ops& ops) { return ops.set_batch_dist(5, 0); },
         {0xA1, 0, 0, 1, 0x15, 0, 0, 0, 5, 0x0D, 0x0A},
         true,
         2,
         5003},
        {"position refused",
         [](device_ops& ops) { return ops.set_batch_dist(5, 0); },
         {0xA1, 0, 0, 1, 0x15, 0, 0, 0, 5, 0x0D, 0x0A},
         true,
         1,
         5002},
        {"position transfer failed",
         [](device_ops& ops) { return ops.set_batch_dist(5, 0); },
         {0xA1, 0, 0, 1, 0x15, 0, 0, 0, 5, 0x0D, 0x0A},
         false,
         0,
         3090},
        {"start",
         [](device_ops& ops) { return ops.start_or_stop_measure(true); },
         {0xA0, 0, 0, 0, 141, 0, 0, 0, 1, 0x0D, 0x0A},
         true,
         1,
         0},
        {"stop",
         [](device_ops& ops) { return ops.start_or_stop_measure(false); },
         {0xA0, 0, 0, 0, 142, 0, 0, 0, 1, 0x0D, 0x0A},
         true,
         1,
         0},
        {"stop failed",
         [](device_ops& ops) { return ops.start_or_stop_measure(false); },
         {0xA0, 0, 0, 0, 142, 0, 0, 0, 1, 0x0D, 0x0A},
         false,
         1,
         3090},
    };
    for (const auto& c : cases) {
        bytes frame;
        scripted_peer peer("127.0.2.51", {[&](int fd) {
                               frame = read_exact(fd, 11);
                               if (frame.size() != 11) return;
                               const std::uint32_t reg = register_of(frame);
                               write_all(fd,
                                         reply(frame[0], c.echo ? reg : reg + 1, c.reply_value));
                           }});
        laserclient_cmd cmd;
        connect_to(cmd, peer);
        EXPECT_EQ(c.call(cmd.ops), c.code) << c.name;
        peer.finish();
        EXPECT_EQ(frame, c.frame) << c.name;
    }
}

// While the kit's log is on, the traffic goes into it: frame with payload, echo, body size.
TEST(TrafficLog, RecordsFramesRepliesAndBodies) {
    temp_dir dir;
    sdk_tools& tools = get_sdk_tools();
    tools.log_file.open(dir.path() / "kit.log");
    tools.log_enabled = true;
    scripted_peer peer("127.0.2.53", {[](int fd) {
                           read_exact(fd, 13);
                           write_all(fd, reply(0xA0, 42, 7));
                           write_text(fd, std::string(256, 'b'));
                           read_exact(fd, 11);
                           write_all(fd, reply(0xA1, 43, 1));
                       }});
    laserclient_cmd cmd;
    connect_to(cmd, peer);
    const bytes payload{1, 2};
    EXPECT_EQ(cmd.send_cmd(0xA0, 42, 7, 1, &payload), 0);
    bytes body;
    EXPECT_EQ(cmd.recv_body(&body, 256, false), 0);
    std::uint32_t value = 0;
    EXPECT_EQ(cmd.trtcp_get(43, value, 1, false, nullptr, 0), 0);
    tools.log_enabled = false;
    tools.log_file.close();

    const std::string log = read_file_text(dir.path() / "kit.log");
    for (const char* line : {
             "]::send to laser: A0 00 00 00 2A 00 00 00 07 0D 0A 01 02 \n",
             "]::trtcp_set recv to laser: A0 00 00 00 2A 00 00 00 07 0D 0A \n",
             "]::recv body len: 256\n",
             "]::send to laser: A1 00 00 00 2B 00 00 00 00 0D 0A \n",
             "]::recv from laser : A1 00 00 00 2B 00 00 00 01 0D 0A \n",
             "]::trtcp_get res = 0\n",
         }) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\nin\n" << log;
    }
}

}  // namespace
