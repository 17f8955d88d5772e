// The command bytes of the sensor's register frames, as the tests write them on the wire.
#pragma once

#include <cstdint>

constexpr std::uint8_t write_command = 0xA0;
constexpr std::uint8_t read_command = 0xA1;
