// A loopback peer that accepts one connection and writes prepared bytes to it: in pieces of
// chosen sizes (split and merged receives) or paced to a message rate.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <thread>
#include <vector>

class loopback_sender {
  public:
    using bytes = std::vector<unsigned char>;

    // Listens on a free port of `address` (127.x.y.z).
    explicit loopback_sender(const char* address) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        ::inet_pton(AF_INET, address, &at.sin_addr);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::listen(listener_, 1);
        socklen_t length = sizeof at;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &length);
        port_ = ntohs(at.sin_port);
    }
    ~loopback_sender() {
        if (peer_ >= 0) ::close(peer_);
        ::close(listener_);
    }
    loopback_sender(const loopback_sender&) = delete;
    loopback_sender& operator=(const loopback_sender&) = delete;

    int port() const { return port_; }

    // Waits at most 5 s for the connection.
    bool accept() {
        timeval limit{5, 0};
        ::setsockopt(listener_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        peer_ = ::accept(listener_, nullptr, nullptr);
        if (peer_ < 0) return false;
        const int one = 1;
        ::setsockopt(peer_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        timeval send_limit{5, 0};
        ::setsockopt(peer_, SOL_SOCKET, SO_SNDTIMEO, &send_limit, sizeof send_limit);
        return true;
    }

    // Piece sizes repeat in turn; a short pause after each lets the receiver see them apart.
    void send_in_pieces(const bytes& stream, const std::vector<std::size_t>& pieces) {
        std::size_t at = 0;
        for (std::size_t k = 0; at < stream.size(); ++k) {
            const std::size_t n = std::min(pieces[k % pieces.size()], stream.size() - at);
            if (!send_all(stream.data() + at, n)) return;
            at += n;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }

    // Sends the messages one after another at `rate_hz` on average (0: as fast as it can).
    bool send_paced(const std::vector<bytes>& messages, double rate_hz) {
        const auto begin = std::chrono::steady_clock::now();
        for (std::size_t k = 0; k < messages.size(); ++k) {
            if (rate_hz > 0) {
                std::this_thread::sleep_until(
                    begin + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(static_cast<double>(k) / rate_hz)));
            }
            if (!send_all(messages[k].data(), messages[k].size())) return false;
        }
        return true;
    }

  private:
    bool send_all(const unsigned char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t sent = ::send(peer_, data, size, MSG_NOSIGNAL);
            if (sent <= 0) return false;
            data += sent;
            size -= static_cast<std::size_t>(sent);
        }
        return true;
    }

    int listener_ = -1;
    int peer_ = -1;
    int port_ = 0;
};
