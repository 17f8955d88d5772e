// The high-speed data connection of one device. For now only the part the device registry
// asks for: whether the connection is open. Receiving comes with the data connection itself.
#pragma once

class laserclient_height {
  public:
    bool is_open() const;
};
