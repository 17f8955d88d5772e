// Seeds of the reply check: a register's reply as the sensor emulator encodes it.
#include <cstring>

#include "emulator/wire_bytes.h"
#include "fuzz/seeds/seed_registry.h"

namespace {

std::string reply_to(std::uint32_t request_register, std::uint32_t reply_register) {
    emulator::bytes input;
    input.resize(4);
    std::memcpy(input.data(), &request_register, 4);
    input.push_back(0xA1);
    emulator::put_u32_be(input, reply_register);
    emulator::put_u32_be(input, 0x12345678);
    input.push_back(0x0D);
    input.push_back(0x0A);
    return std::string(input.begin(), input.end());
}

const seed_registration reply_seeds("reply_check_fuzz", [] {
    return with_truncations({reply_to(319, 319), reply_to(278, 277)});
});

}  // namespace
