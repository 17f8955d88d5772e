// The sensor's identity record: the first 22 bytes of its 512-byte identity block.
#pragma once

#include <cstddef>

#pragma pack(push, 1)
struct serial_info {
    char tag[4];
    // At most 15 characters count: a read forces the last byte to 0.
    char serial[16];
    char extra[2];
};
#pragma pack(pop)

static_assert(sizeof(serial_info) == 22);
static_assert(offsetof(serial_info, serial) == 4);
