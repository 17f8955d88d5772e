/*
 * Implements the Winsock-shaped socket calls over POSIX descriptors. Handles are descriptors
 * shifted up by one, which descriptor() undoes, so most calls check for no_socket first. Start-up
 * goes through a replaceable atomic hook, and cleanup does nothing. socket_connect connects in
 * non-blocking mode, waits with poll and reads the outcome from SO_ERROR. On each path after the
 * mode change it puts the socket back into blocking mode. Send and receive retry on EINTR and map
 * time-outs to io_timeout.
 */
#include "platform/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace platform {
namespace {

int descriptor(socket_handle handle) { return handle - 1; }

int default_startup(std::uint16_t requested, std::uint16_t* granted) {
    *granted = requested;
    return 0;
}

// Atomic so that a test can swap the hook while other threads call socket_startup; null selects
// default_startup.
std::atomic<socket_startup_fn> startup_hook{nullptr};

bool set_blocking(int fd, bool blocking) {
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0) return false;
    const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return fcntl(fd, F_SETFL, wanted) == 0;
}

bool set_timeout(socket_handle handle, int option, int ms) {
    timeval tv{};
    // Example: 2500 ms becomes 2 s and 500000 µs.
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
    return setsockopt(descriptor(handle), SOL_SOCKET, option, &tv, sizeof tv) == 0;
}

long io_outcome(ssize_t n) {
    if (n >= 0) return static_cast<long>(n);
    // An expired SO_RCVTIMEO or SO_SNDTIMEO shows as EAGAIN or EWOULDBLOCK, so it becomes
    // io_timeout; any other errno is io_error.
    return (errno == EAGAIN || errno == EWOULDBLOCK) ? io_timeout : io_error;
}

}  // namespace

int socket_startup(std::uint16_t requested, std::uint16_t* granted) {
    const socket_startup_fn hook = startup_hook.load();
    return (hook ? hook : default_startup)(requested, granted);
}

void socket_cleanup() {}

void set_socket_startup_hook(socket_startup_fn hook) { startup_hook.store(hook); }

bool parse_ipv4(const std::string& text, std::uint32_t* address) {
    in_addr parsed{};
    if (inet_pton(AF_INET, text.c_str(), &parsed) != 1) return false;
    *address = parsed.s_addr;
    return true;
}

socket_handle socket_open_tcp() {
    // SOCK_CLOEXEC keeps the socket out of child processes started with exec.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return fd < 0 ? no_socket : fd + 1;
}

int socket_close(socket_handle handle) {
    if (handle == no_socket) return -1;
    return ::close(descriptor(handle));
}

void socket_shutdown(socket_handle handle) {
    if (handle != no_socket) ::shutdown(descriptor(handle), SHUT_RDWR);
}

connect_result socket_connect(socket_handle handle, const std::string& ipv4, int port,
                              int timeout_ms) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    // parse_ipv4 writes the address already in network byte order, straight into sin_addr.
    if (handle == no_socket || !parse_ipv4(ipv4, &address.sin_addr.s_addr))
        return connect_result::failed;
    const int fd = descriptor(handle);
    // Non-blocking, so connect returns at once with EINPROGRESS and the wait below can be bounded
    // by timeout_ms.
    if (!set_blocking(fd, false)) return connect_result::failed;
    int rc;
    do {
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (rc != 0 && errno == EINTR);
    // An immediate failure: errno is read into refused before set_blocking can overwrite it.
    if (rc != 0 && errno != EINPROGRESS) {
        const bool refused = errno == ECONNREFUSED;
        set_blocking(fd, true);
        return refused ? connect_result::refused : connect_result::failed;
    }
    if (rc != 0) {
        pollfd waiting{fd, POLLOUT, 0};
        int ready;
        do {
            // A negative timeout_ms makes poll wait without limit.
            ready = ::poll(&waiting, 1, timeout_ms);
        } while (ready < 0 && errno == EINTR);
        if (ready == 0) {
            set_blocking(fd, true);
            return connect_result::timed_out;
        }
        // Linux marks a refused connect writable: the outcome is in SO_ERROR.
        int error = 0;
        socklen_t length = sizeof error;
        // A poll error leaves error at 0, so it is reported as failed, not refused.
        if (ready < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 ||
            error != 0) {
            set_blocking(fd, true);
            return error == ECONNREFUSED ? connect_result::refused : connect_result::failed;
        }
    }
    // Even a completed connect counts as failed if blocking mode cannot be restored, since the
    // socket must be left blocking.
    return set_blocking(fd, true) ? connect_result::connected : connect_result::failed;
}

bool socket_set_nodelay(socket_handle handle, bool on) {
    const int value = on ? 1 : 0;
    return setsockopt(descriptor(handle), IPPROTO_TCP, TCP_NODELAY, &value, sizeof value) == 0;
}

bool socket_set_recv_timeout(socket_handle handle, int ms) {
    return set_timeout(handle, SO_RCVTIMEO, ms);
}

bool socket_set_send_timeout(socket_handle handle, int ms) {
    return set_timeout(handle, SO_SNDTIMEO, ms);
}

long socket_send(socket_handle handle, const void* data, std::size_t length) {
    if (handle == no_socket) return io_error;
    ssize_t n;
    do {
        // MSG_NOSIGNAL turns a send to a closed peer into an EPIPE error, hence io_error, instead
        // of SIGPIPE.
        n = ::send(descriptor(handle), data, length, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return io_outcome(n);
}

long socket_recv(socket_handle handle, void* buffer, std::size_t length) {
    if (handle == no_socket) return io_error;
    ssize_t n;
    do {
        n = ::recv(descriptor(handle), buffer, length, 0);
    } while (n < 0 && errno == EINTR);
    return io_outcome(n);
}

int socket_wait_readable(socket_handle handle, int timeout_ms) {
    if (handle == no_socket) return -1;
    pollfd waiting{descriptor(handle), POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&waiting, 1, timeout_ms);
    } while (ready < 0 && errno == EINTR);
    // Any event on the one descriptor counts as readable, including hang-up or an error condition;
    // the following recv tells them apart.
    return ready < 0 ? -1 : (ready == 0 ? 0 : 1);
}

}  // namespace platform
