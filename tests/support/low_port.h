// Ports below 1024 need root (or the right to bind them). A test that needs one of the
// sensor's fixed ports skips with the reason when it cannot bind it, so that the suite passes
// for a normal user; run as root it still runs.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

// Empty when the port can be bound on the address; otherwise why not.
inline std::string low_port_refused(const char* address, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, address, &where.sin_addr);
    const bool refused =
        ::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 && errno == EACCES;
    ::close(fd);
    if (!refused) return {};
    return "cannot bind " + std::string(address) + ":" + std::to_string(port) + " (" +
           std::strerror(EACCES) + "): ports below 1024 need root";
}

// Ends the current test as skipped when the port cannot be bound on the address.
#define SKIP_UNLESS_PORT_BINDS(address, port)                                 \
    do {                                                                      \
        const std::string refused_port = low_port_refused((address), (port)); \
        if (!refused_port.empty()) GTEST_SKIP() << refused_port;              \
    } while (false)
