// The kit's side reduced to a raw socket, so the emulator's bytes are checked on their own.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>

#include "emulator/sensor_emulator.h"

namespace selftest {

using emulator::bytes;

class raw_client {
  public:
    raw_client(const std::string& address, int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, address.c_str(), &where.sin_addr);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~raw_client() {
        if (fd_ >= 0) ::close(fd_);
    }
    raw_client(const raw_client&) = delete;
    raw_client& operator=(const raw_client&) = delete;

    bool connected() const { return fd_ >= 0; }

    void send(const bytes& data) {
        ASSERT_EQ(::send(fd_, data.data(), data.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(data.size()));
    }

    void send_frame(std::uint8_t command, std::uint32_t reg, std::uint32_t value,
                    const bytes& payload = {}) {
        bytes frame = emulator::reply_frame(command, reg, value);
        frame.insert(frame.end(), payload.begin(), payload.end());
        send(frame);
    }

    // Up to `count` bytes: whatever arrived before the time-out.
    bytes receive(std::size_t count, int timeout_ms = 3000) {
        bytes out;
        const auto until = clock::now() + std::chrono::milliseconds(timeout_ms);
        while (out.size() < count && wait_readable(until)) {
            std::uint8_t chunk[65536];
            const ssize_t n = ::recv(fd_, chunk, std::min(sizeof chunk, count - out.size()), 0);
            if (n <= 0) break;
            out.insert(out.end(), chunk, chunk + n);
        }
        return out;
    }

    // Up to `count` bytes of a reply: its first byte, however late within `first_ms`, and what
    // follows it within `rest_ms`. A reply cut short or sent in parts shows as what came first.
    bytes receive_start(std::size_t count, int rest_ms, int first_ms = 5000) {
        if (!wait_readable(clock::now() + std::chrono::milliseconds(first_ms))) return {};
        return receive(count, rest_ms);
    }

    // Everything up to and including the first `terminator`, or what came in time; bytes
    // after the terminator stay queued.
    bytes receive_until(std::string_view terminator, int timeout_ms = 5000) {
        bytes out;
        const auto until = clock::now() + std::chrono::milliseconds(timeout_ms);
        std::vector<std::uint8_t> chunk(1 << 20);
        while (wait_readable(until)) {
            const ssize_t n = ::recv(fd_, chunk.data(), chunk.size(), MSG_PEEK);
            if (n <= 0) break;
            const std::size_t before = out.size();
            out.insert(out.end(), chunk.begin(), chunk.begin() + n);
            const std::size_t from = before >= terminator.size() ? before - terminator.size() : 0;
            const auto found = std::search(out.begin() + static_cast<long>(from), out.end(),
                                           terminator.begin(), terminator.end());
            const bool hit = found != out.end();
            if (hit) out.resize(static_cast<std::size_t>(found - out.begin()) + terminator.size());
            ::recv(fd_, chunk.data(), out.size() - before, 0);  // consume what was kept
            if (hit) break;
        }
        return out;
    }

    // True when nothing arrives (and the peer does not close) within `ms`.
    bool silent_for(int ms) { return !wait_readable(clock::now() + std::chrono::milliseconds(ms)); }

    // True when the peer closes within `ms`; data still queued is discarded.
    bool closed_within(int ms) {
        const auto until = clock::now() + std::chrono::milliseconds(ms);
        std::uint8_t chunk[4096];
        while (wait_readable(until))
            if (::recv(fd_, chunk, sizeof chunk, 0) <= 0) return true;
        return false;
    }

    static bool ends_with(const bytes& data, std::string_view tail) {
        return data.size() >= tail.size() &&
               std::string_view(
                   reinterpret_cast<const char*>(data.data()) + data.size() - tail.size(),
                   tail.size()) == tail;
    }

  private:
    using clock = std::chrono::steady_clock;

    bool wait_readable(clock::time_point until) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - clock::now()).count();
        if (left <= 0) return false;
        pollfd waiting{fd_, POLLIN, 0};
        return ::poll(&waiting, 1, static_cast<int>(left)) == 1;
    }

    int fd_ = -1;
};

// A started emulator on the self-tests' loopback range, with helpers for one exchange.
class sensor_test : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(sensor.start()) << sensor.error(); }

    std::unique_ptr<raw_client> connect() {
        auto client = std::make_unique<raw_client>(sensor.address(), sensor.command_port());
        EXPECT_TRUE(client->connected());
        return client;
    }

    // Sends one frame and returns its 11-byte reply (fewer bytes when it did not come).
    bytes exchange(raw_client& client, std::uint8_t command, std::uint32_t reg, std::uint32_t value,
                   const bytes& payload = {}) {
        client.send_frame(command, reg, value, payload);
        return client.receive(emulator::frame_size);
    }

    static std::uint32_t reply_value(const bytes& reply) { return emulator::get_u32_be(&reply[5]); }
    static std::uint32_t reply_register(const bytes& reply) {
        return emulator::get_u32_be(&reply[1]);
    }

    emulator::sensor_emulator sensor{"127.0.1.1"};
};

}  // namespace selftest
