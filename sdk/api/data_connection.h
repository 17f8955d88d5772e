// Stopping and (re)opening a device's high-speed data connection for the kit's entries.
#pragma once

#include <string>

class laserclient_height;
class mirow_tr_clients;

// Ends the data connection when it is open, then pauses so that the sensor sees it closed
// before anything else reaches it.
void stop_data_connection(laserclient_height& data);

// Stops the running data connection and opens a new one to ip:port for this device; 0, or
// TRQ5_ERR_CONNECT (reported on standard output by the connection).
int restart_data_connection(mirow_tr_clients& device, const std::string& ip, int port,
                            int caller_value);

// The sensor's fixed data port, where the rolling batch and the batch handlers connect.
constexpr int sensor_data_port = 9;
