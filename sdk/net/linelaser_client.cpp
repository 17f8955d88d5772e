/*
 * Wraps one TCP socket handle held in an atomic. connect opens and configures a new handle before
 * publishing it. send and close take the mutex, so a close cannot swap the handle out in the
 * middle of a send, while recv reads the handle without the lock.
 */
#include "sdk/net/linelaser_client.h"

#include <cerrno>
#include <cstdio>

int linelaser_client::connect(const std::string& ip, int port) {
    close();  // a held socket would otherwise leak
    const platform::socket_handle handle = platform::socket_open_tcp();
    if (handle == platform::no_socket) return code_not_connected;
    if (platform::socket_connect(handle, ip, port, connect_timeout_ms) !=
        platform::connect_result::connected) {
        platform::socket_close(handle);  // a failed attempt leaves no socket behind
        return code_not_connected;
    }
    // The timeouts are set before the handle is stored, so no caller ever sees the socket without
    // them.
    platform::socket_set_recv_timeout(handle, io_timeout_ms);
    platform::socket_set_send_timeout(handle, io_timeout_ms);
    socket_.store(handle);
    return 0;
}

int linelaser_client::send(const unsigned char* bytes, std::size_t length) {
    std::lock_guard<std::mutex> hold(lock_);
    const platform::socket_handle handle = socket_.load();
    if (handle == platform::no_socket) return code_no_socket;
    return platform::socket_send(handle, bytes, length) < 0 ? code_send_failed : 0;
}

int linelaser_client::send(const std::vector<unsigned char>& bytes) {
    return send(bytes.data(), bytes.size());
}

long linelaser_client::recv(unsigned char* buffer, std::size_t length) {
    return platform::socket_recv(socket_.load(), buffer, length);
}

int linelaser_client::close() {
    std::lock_guard<std::mutex> hold(lock_);
    // The exchange takes the handle and clears it in one step, so a second close finds no_socket
    // and closes nothing.
    const platform::socket_handle handle = socket_.exchange(platform::no_socket);
    const int result = handle == platform::no_socket ? 0 : platform::socket_close(handle);
    std::printf("client close = %d \n", result);
    return 0;
}

int linelaser_client::last_error() { return errno; }
