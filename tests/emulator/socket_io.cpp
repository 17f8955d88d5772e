/*
 * Wraps POSIX TCP for the emulated sensor. A listen socket binds an IPv4 address and accepts with
 * a timeout, turning on TCP_NODELAY for each client. send_all and recv_exact move bytes in 20 ms
 * polls and check the stopping flag between slices, so a connection thread stops within about one
 * slice. peer_closed peeks without consuming data.
 */
#include "emulator/socket_io.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace emulator {

namespace {
constexpr int poll_slice_ms = 20;
}

bool is_loopback_ipv4(const std::string& text) {
    in_addr address{};
    if (inet_pton(AF_INET, text.c_str(), &address) != 1) return false;
    return (ntohl(address.s_addr) >> 24) == 127;
}

bool listen_socket::open(const std::string& address, int port, std::string* error) {
    // Closes any previous socket first. SO_REUSEADDR lets a test rebind a port that was just used.
    // getsockname reads back the real port when port 0 was asked for.
    close();
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<std::uint16_t>(port));
    if (inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1) {
        *error = "not an IPv4 address: " + address;
        return false;
    }
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
        ::listen(fd_, 8) != 0) {
        *error = "cannot listen on " + address + ":" + std::to_string(port) + ": " +
                 std::strerror(errno);
        close();
        return false;
    }
    socklen_t length = sizeof where;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&where), &length);
    port_ = ntohs(where.sin_port);
    return true;
}

int listen_socket::accept_for(int timeout_ms) {
    pollfd waiting{fd_, POLLIN, 0};
    // Returns -1 on timeout, on poll error and when the listener is closed.
    if (fd_ < 0 || ::poll(&waiting, 1, timeout_ms) != 1) return -1;
    const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client >= 0) {
        const int on = 1;
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    return client;
}

void listen_socket::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// The stall clock restarts on each successful send. EAGAIN and EINTR are retried, and MSG_NOSIGNAL
// turns a closed peer into an error return instead of SIGPIPE.
io_status send_all(int fd, const std::uint8_t* data, std::size_t length,
                   const std::atomic<bool>& stopping, int stall_ms) {
    auto last_progress = std::chrono::steady_clock::now();
    std::size_t sent = 0;
    while (sent < length) {
        if (stopping) return io_status::stopped;
        pollfd waiting{fd, POLLOUT, 0};
        if (::poll(&waiting, 1, poll_slice_ms) == 1) {
            const ssize_t n = ::send(fd, data + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
                last_progress = std::chrono::steady_clock::now();
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return io_status::closed;
        }
        if (std::chrono::steady_clock::now() - last_progress > std::chrono::milliseconds(stall_ms))
            return io_status::closed;
    }
    return io_status::done;
}

// Has no stall limit: it waits until the bytes arrive, the peer closes (recv returns 0) or
// stopping is set.
io_status recv_exact(int fd, std::uint8_t* data, std::size_t length,
                     const std::atomic<bool>& stopping) {
    std::size_t received = 0;
    while (received < length) {
        if (stopping) return io_status::stopped;
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, poll_slice_ms) != 1) continue;
        const ssize_t n = ::recv(fd, data + received, length - received, MSG_DONTWAIT);
        if (n == 0) return io_status::closed;
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
            return io_status::closed;
        }
        received += static_cast<std::size_t>(n);
    }
    return io_status::done;
}

bool peer_closed(int fd) {
    pollfd waiting{fd, POLLIN, 0};
    // A zero-timeout poll; a readable socket whose peek returns 0 bytes has reached end of stream.
    if (::poll(&waiting, 1, 0) != 1) return false;
    std::uint8_t byte = 0;
    const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

}  // namespace emulator
