// Which way the client's setting and register operations move their value: their first
// argument.
#pragma once

namespace clientDirection {

enum Direction : int { read = 0, write = 1 };

}  // namespace clientDirection
