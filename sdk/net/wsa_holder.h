// Keeps the socket library started for the life of the device registry.
#pragma once

#include <cstdint>

class wsa_holder {
  public:
    // Starts socket library version 2.0; throws a const char* when it cannot.
    wsa_holder();
    ~wsa_holder();
    wsa_holder(const wsa_holder&) = delete;
    wsa_holder& operator=(const wsa_holder&) = delete;

    std::uint16_t version = 0;          // requested: low byte major, high byte minor
    std::uint16_t granted_version = 0;  // what the library granted
    int result = 0;
};
