// Private entries around the connection itself: connect-only open, liveness, raw traffic.
#include <cstdio>

#include "sdk/api/device_liveness.h"
#include "sdk/api/device_lookup.h"
#include "sdk/api/trq5_private.h"

namespace {

// A sensor that stops answering is closed at once, so the caller must open it again. The
// caller's reference keeps the device alive until its entry returns.
int close_on_failure(int id, int code) {
    if (code != TRQ5_OK) TRQ5_CommunicationClose(id);
    return code;
}

}  // namespace

int trq5_pri_open_connection(int id, TRQ5_ETHERNET_CONFIG address) {
    client_manager& registry = get_client_manager();
    if (registry.get(id)) return TRQ5_ERR_ALREADY_OPEN;
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", address.address[0], address.address[1],
                  address.address[2], address.address[3]);
    std::printf("recv ip: %s:%d \n", text, address.port);
    if (!registry.open(id, text, address.port)) return TRQ5_ERR_CONNECT;
    return registry.get(id) ? TRQ5_OK : TRQ5_ERR_NO_DEVICE;
}

int trq5_pri_heartbeat(int id, std::int32_t* value) {
    return with_device(id, [&](mirow_tr_clients& device) {
        std::uint32_t word = 0;
        const int code = close_on_failure(id, device_liveness::heartbeat(device.cmd, &word));
        if (code == TRQ5_OK) *value = static_cast<std::int32_t>(word);
        return code;
    });
}

int trq5_pri_check_alive(int id) {
    return with_device(id, [&](mirow_tr_clients& device) {
        return close_on_failure(id, device_liveness::check_alive(device.cmd));
    });
}

int trq5_pri_reconnect(int id) {
    return with_device(id, [](mirow_tr_clients& device) {
        device.cmd.reconnect();
        return TRQ5_OK;
    });
}

int trq5_pri_send_raw(int id, std::vector<unsigned char> bytes) {
    return with_device(
        id, [&](mirow_tr_clients& device) { return device.cmd.send_raw(std::move(bytes)); });
}

int trq5_pri_flush_input(int id) {
    return with_device(id, [](mirow_tr_clients& device) {
        device.cmd.flush_recv();
        return TRQ5_OK;
    });
}

int trq5_pri_noop(int, void*) { return TRQ5_OK; }
