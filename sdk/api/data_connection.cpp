/*
 * Closes a device's data connection with a settling pause and reopens it under the command
 * connection's id. A restart always closes before it connects.
 */
#include "sdk/api/data_connection.h"

#include <chrono>
#include <thread>

#include "sdk/net/kit_pauses.h"
#include "sdk/net/mirow_tr_clients.h"

void stop_data_connection(laserclient_height& data) {
    if (!data.is_open()) return;
    data.disconnect();
    std::this_thread::sleep_for(std::chrono::milliseconds(kit_pauses.data_connection_stop));
}

int restart_data_connection(mirow_tr_clients& device, const std::string& ip, int port,
                            int caller_value) {
    stop_data_connection(device.data);
    return device.data.connect(device.cmd.get_id(), ip, port, caller_value, &device.cmd);
}
