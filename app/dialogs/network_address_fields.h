// The sensor's network settings as the network-address dialog shows them: address, mask and
// gateway, each a dotted text of four bytes, first number first.
#pragma once

#include <QString>
#include <array>

class LinelaserClient;

// Address, mask and gateway, the order in which they are read and written.
using NetworkTexts = std::array<QString, 3>;

// Reads the values in order into `texts` (numbers without leading zeros) until a read fails;
// later texts stay as they were. Whether every read succeeded.
bool readNetworkTexts(LinelaserClient& client, NetworkTexts& texts);
// Writes the values in order until a write fails: earlier ones stay written. Each text is four
// numbers joined by points. Whether every write succeeded.
bool writeNetworkTexts(LinelaserClient& client, const NetworkTexts& texts);
