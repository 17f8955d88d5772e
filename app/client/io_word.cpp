/*
 * Maps the IO status word onto IoStatus, each input set to 1 while its bit is clear.
 */
#include "app/client/io_word.h"

#include <iterator>

namespace {

constexpr std::uint16_t measureStartBit = 0x4000;
constexpr std::uint16_t measureStopBit = 0x2000;
constexpr std::uint16_t pinBits[] = {0x0100, 0x0200, 0x0400};  // A, B, Z

std::uint8_t activeWhileClear(std::uint16_t word, std::uint16_t bit) {
    return (word & bit) == 0 ? 1 : 0;
}

}  // namespace

void applyIoWord(std::uint16_t word, IoStatus& status) {
    status.measureStart = activeWhileClear(word, measureStartBit);
    status.measureStop = activeWhileClear(word, measureStopBit);
    // Only pins A, B and Z have bits; a word of 0x0100 gives A 0 and B and Z 1.
    for (int pin = 0; pin < static_cast<int>(std::size(pinBits)); ++pin)
        status.pins[pin] = activeWhileClear(word, pinBits[pin]);
}
