// The first argument of the client's setting and register operations.
#pragma once

namespace clientDirection {

constexpr int write = 1;
constexpr int read = 0;

}  // namespace clientDirection
