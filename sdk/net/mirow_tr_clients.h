// One device: its command connection and its high-speed data connection.
#pragma once

#include "sdk/net/laserclient_cmd.h"
#include "sdk/net/laserclient_height.h"

// Members are built in this order and torn down in reverse: the data connection stops
// before the command connection closes its socket.
class mirow_tr_clients {
  public:
    mirow_tr_clients() = default;
    mirow_tr_clients(const mirow_tr_clients&) = delete;
    mirow_tr_clients& operator=(const mirow_tr_clients&) = delete;

    laserclient_cmd cmd;
    laserclient_height data;
};
