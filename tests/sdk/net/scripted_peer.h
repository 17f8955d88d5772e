// A loopback peer that plays a scripted sensor, for the few cases that need chunks or
// floods the emulator never sends. Every wait is bounded.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace test_peer {

using bytes = std::vector<unsigned char>;

// Reads exactly n bytes within ms; fewer on time-out or close.
inline bytes read_exact(int fd, std::size_t n, int ms = 2000) {
    bytes got;
    // The deadline is fixed once, so ms bounds the whole read, not each recv.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (got.size() < n) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        pollfd waiting{fd, POLLIN, 0};
        // Stops on time-out, on a poll error, or when no data arrives within the time left, and
        // returns what it has.
        if (left <= 0 || ::poll(&waiting, 1, static_cast<int>(left)) != 1) break;
        unsigned char buffer[4096];
        // Asks for no more than the bytes still missing, so data belonging to the next read stays
        // in the socket.
        const ssize_t r = ::recv(fd, buffer, std::min(sizeof buffer, n - got.size()), 0);
        // Zero means the peer closed and a negative value means an error. Either way the partial
        // bytes are returned.
        if (r <= 0) break;
        got.insert(got.end(), buffer, buffer + r);
    }
    return got;
}

inline void write_all(int fd, const bytes& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the process.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        // On error it gives up silently. The caller sees the effect only in what the other side
        // receives.
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

inline void write_text(int fd, const std::string& text) {
    write_all(fd, bytes(text.begin(), text.end()));
}

inline void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Listens on one loopback address with a free port and runs the script on the first
// connection; gives up accepting after 10 s.
class scripted_peer {
  public:
    using script = std::function<void(int fd)>;

    // The zeroed sin_port asks the kernel for a free port, and getsockname then reads it back. The
    // worker starts last, after port_ is known.
    scripted_peer(const char* address, script run) : address_(address), run_(std::move(run)) {
        listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        inet_pton(AF_INET, address, &where.sin_addr);
        EXPECT_EQ(::bind(listen_fd_, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
        EXPECT_EQ(::listen(listen_fd_, 1), 0);
        socklen_t length = sizeof where;
        getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&where), &length);
        port_ = ntohs(where.sin_port);
        worker_ = std::thread([this] { serve(); });
    }
    ~scripted_peer() {
        // serve notices stop_ within one 20 ms poll. If a script is running, join waits until the
        // script returns.
        stop_ = true;
        worker_.join();
        ::close(listen_fd_);
    }
    scripted_peer(const scripted_peer&) = delete;
    scripted_peer& operator=(const scripted_peer&) = delete;

    const char* address() const { return address_; }
    int port() const { return port_; }

  private:
    void serve() {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!stop_ && std::chrono::steady_clock::now() < give_up) {
            pollfd waiting{listen_fd_, POLLIN, 0};
            // The short poll lets serve check stop_ and the 10 s limit regularly instead of
            // blocking in accept.
            if (::poll(&waiting, 1, 20) != 1) continue;
            const int fd = ::accept(listen_fd_, nullptr, nullptr);
            if (fd < 0) continue;
            // The script runs on the worker thread. The connection is then closed and serve
            // returns, so only the first client is served.
            run_(fd);
            ::close(fd);
            return;
        }
    }

    // Only the pointer is kept, so the caller's string must outlive the peer.
    const char* address_;
    script run_;
    int listen_fd_ = -1;
    int port_ = 0;
    // Atomic because the destructor writes it on one thread while serve reads it on the worker.
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace test_peer
