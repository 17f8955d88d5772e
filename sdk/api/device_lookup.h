// How every entry point of the kit reaches a device: through the process-wide registry,
// holding a reference to the device for the whole call.
#pragma once

#include "corvane/trq5_result_codes.h"
#include "sdk/net/client_manager.h"

// The process-wide registry, built on first use and torn down at process exit.
client_manager& get_client_manager();

// Runs work(device) on the open device under id and returns its result, or `absent` when
// id names no device whose command connection holds a socket. The reference taken here
// keeps the device alive until the work returns, whatever other threads close meanwhile.
template <typename Result, typename Work>
Result with_device(int id, Result absent, Work&& work) {
    const client_manager::device found = get_client_manager().get(id);
    if (!found) return absent;
    return work(*found);
}

template <typename Work>
int with_device(int id, Work&& work) {
    return with_device(id, static_cast<int>(TRQ5_ERR_NO_DEVICE), work);
}

// As with_device, for entries that need the device's high-speed data connection open.
template <typename Result, typename Work>
Result with_data_device(int id, Result absent, Work&& work) {
    const client_manager::device found = get_client_manager().get_with_data(id);
    if (!found) return absent;
    return work(*found);
}
