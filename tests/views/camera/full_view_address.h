// The loopback addresses of the full view's emulated sensors.
#pragma once

#include <string>

inline std::string address(int last) { return "127.0.90." + std::to_string(last); }
