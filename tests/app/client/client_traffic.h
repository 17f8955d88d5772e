// What the tests of the client's accessors share: the loopback block they take their
// addresses from, and the frames the emulated sensor received (support/client_traffic.h).
#pragma once

#include <string>

#include "support/client_traffic.h"

// 127.0.22.<last_part>: the accessor tests' block.
inline std::string accessor_test_address(int last_part) {
    return "127.0.22." + std::to_string(last_part);
}
