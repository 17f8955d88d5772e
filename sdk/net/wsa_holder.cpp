/*
 * Starts the socket library on construction and cleans it up on destruction.
 */
#include "sdk/net/wsa_holder.h"

#include <cstdio>

#include "platform/socket.h"

wsa_holder::wsa_holder() : version(2) {
    result = platform::socket_startup(version, &granted_version);
    if (result != 0) {
        std::printf("Socket2.0 init err，Exit!\n");
        throw "Socket2.0 err";
    }
    // Only exactly 2.0 is accepted (low byte 2, high byte 0). The library is cleaned up before
    // throwing, because a constructor that throws gets no destructor call.
    if ((granted_version & 0xFF) != 2 || (granted_version >> 8) != 0) {
        std::printf("Socket != 2\n");
        platform::socket_cleanup();
        throw "Socket != 2";
    }
    std::printf("Socket2.0 init suc!\n");
}

wsa_holder::~wsa_holder() { platform::socket_cleanup(); }
