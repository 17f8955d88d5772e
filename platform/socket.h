// TCP sockets on Linux in the shape the kit's connections expect of Winsock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// A socket handle is the descriptor plus one, so 0 always means "no socket":
// descriptor 0 is a valid socket on Linux.
using socket_handle = int;
constexpr socket_handle no_socket = 0;

// Results of socket_send / socket_recv besides a byte count (recv: 0 = peer closed).
constexpr long io_error = -1;
constexpr long io_timeout = -2;

// Socket library start-up: 0 on success with the granted version (low byte major,
// high byte minor), else an error code. Linux needs no start-up; tests replace it
// through the hook to reach the start-up failure paths.
using socket_startup_fn = int (*)(std::uint16_t requested, std::uint16_t* granted);
int socket_startup(std::uint16_t requested, std::uint16_t* granted);
void socket_cleanup();
void set_socket_startup_hook(socket_startup_fn hook);  // null restores the default

// Dotted IPv4 text to an address in network byte order; false when it is not one.
bool parse_ipv4(const std::string& text, std::uint32_t* address);

socket_handle socket_open_tcp();  // no_socket on failure
int socket_close(socket_handle handle);  // 0 on success
// Ends both directions: a receive waiting on the socket in another thread returns at once.
void socket_shutdown(socket_handle handle);

enum class connect_result { connected, refused, timed_out, failed };
// Non-blocking connect bounded by timeout_ms, leaving the socket in blocking mode.
// A refused connection is reported as refused, never as connected.
connect_result socket_connect(socket_handle handle, const std::string& ipv4, int port,
                              int timeout_ms);

bool socket_set_nodelay(socket_handle handle, bool on);
bool socket_set_recv_timeout(socket_handle handle, int ms);
bool socket_set_send_timeout(socket_handle handle, int ms);

// One send; never raises SIGPIPE. Bytes sent, io_timeout or io_error.
long socket_send(socket_handle handle, const void* data, std::size_t length);
// One receive. Bytes received, 0 when the peer closed, io_timeout or io_error.
long socket_recv(socket_handle handle, void* buffer, std::size_t length);
// Waits until the socket is readable: 1 readable, 0 time-out, -1 error.
int socket_wait_readable(socket_handle handle, int timeout_ms);

}  // namespace platform
