// The sensor's inputs as the IO page shows them: 1 is drawn green, 0 red.
#pragma once

#include <cstdint>

struct IoStatus {
    static constexpr int pinCount = 9;

    int encoderValue = 0;  // register 196
    int batchCount = 0;    // register 294, the IO trigger counter
    std::uint8_t measureStart = 0;
    std::uint8_t measureStop = 0;
    // Inputs A, B, Z, 4, 5, 6, 7, 8, 9 in this order; the sensor reports only the first three.
    std::uint8_t pins[pinCount] = {};
};
