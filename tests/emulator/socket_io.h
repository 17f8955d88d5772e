// Plain POSIX sockets for the sensor's side, with every wait bounded and stoppable.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace emulator {

// True for dotted IPv4 text inside 127.0.0.0/8.
bool is_loopback_ipv4(const std::string& text);

class listen_socket {
  public:
    listen_socket() = default;
    ~listen_socket() { close(); }
    listen_socket(const listen_socket&) = delete;
    listen_socket& operator=(const listen_socket&) = delete;

    // Binds and listens; port 0 picks a free port. False with a reason in `error`.
    bool open(const std::string& address, int port, std::string* error);
    int port() const { return port_; }
    // A connected descriptor, or -1 when none arrived within timeout_ms.
    int accept_for(int timeout_ms);
    void close();

  private:
    int fd_ = -1;
    int port_ = 0;
};

enum class io_status { done, closed, stopped };

// Sends every byte; gives up when the peer closes, `stopping` is set or nothing moves for
// stall_ms.
io_status send_all(int fd, const std::uint8_t* data, std::size_t length,
                   const std::atomic<bool>& stopping, int stall_ms = 5000);
// Receives exactly `length` bytes, waiting in short polls until `stopping` is set.
io_status recv_exact(int fd, std::uint8_t* data, std::size_t length,
                     const std::atomic<bool>& stopping);
// True once the peer has closed (or reset) the connection; does not consume data.
bool peer_closed(int fd);

}  // namespace emulator
