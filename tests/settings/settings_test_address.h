// 127.0.40.<last_part>: the loopback block of the settings pages' tests. Each test file names
// the range it takes.
#pragma once

#include <string>

inline std::string settings_test_address(int last_part) {
    return "127.0.40." + std::to_string(last_part);
}
