// The socket of a high-speed data connection: connect, receive, send, close.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "platform/socket.h"

class linelaser_client {
  public:
    static constexpr int code_not_connected = -4;
    static constexpr int code_no_socket = -10;
    static constexpr int code_send_failed = -11;
    static constexpr int connect_timeout_ms = 3000;
    static constexpr int io_timeout_ms = 200;

    linelaser_client() = default;
    ~linelaser_client() { close(); }
    linelaser_client(const linelaser_client&) = delete;
    linelaser_client& operator=(const linelaser_client&) = delete;

    // 0 connected (receive and send time out after 200 ms), code_not_connected otherwise.
    int connect(const std::string& ip, int port);
    // 0 sent (a partial send counts), code_no_socket or code_send_failed.
    int send(const unsigned char* bytes, std::size_t length);
    int send(const std::vector<unsigned char>& bytes);
    // Bytes received, 0 when the peer closed, platform::io_timeout or platform::io_error
    // (also without a socket). Runs without the lock: only the receiving thread calls it
    // and closes.
    long recv(unsigned char* buffer, std::size_t length);
    // Always 0; a second close finds no socket.
    int close();
    bool is_open() const { return socket_.load() != platform::no_socket; }
    // The calling thread's last socket error.
    static int last_error();

  private:
    std::atomic<platform::socket_handle> socket_{platform::no_socket};
    std::mutex lock_;
};
