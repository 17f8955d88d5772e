/*
 * Keeps the process's devices in a map from id to shared device, with every access under one
 * mutex. open registers a device only after its command connection comes up. get and get_with_data
 * hand a device out only while its command socket or data connection is usable. close and clear
 * drop only the map's reference, so a caller that holds a returned pointer keeps that device
 * alive.
 */
#include "sdk/net/client_manager.h"

client_manager::~client_manager() { wsa.reset(); }

void client_manager::init_winsock() {
    std::lock_guard<std::mutex> guard(mutex);
    if (!wsa) wsa = std::make_unique<wsa_holder>();
}

int client_manager::count() {
    std::lock_guard<std::mutex> guard(mutex);
    return static_cast<int>(devices.size());
}

void client_manager::clear() {
    std::lock_guard<std::mutex> guard(mutex);
    devices.clear();
}

namespace {

bool holds_socket(const mirow_tr_clients& device) {
    return device.cmd.sock.load() != platform::no_socket;
}

bool data_open(const mirow_tr_clients& device) { return device.data.is_open(); }

}  // namespace

client_manager::device client_manager::get(int id) { return find(id, holds_socket); }

client_manager::device client_manager::get_with_data(int id) { return find(id, data_open); }

client_manager::device client_manager::find(int id, bool (*usable)(const mirow_tr_clients&)) {
    std::lock_guard<std::mutex> guard(mutex);
    const auto found = devices.find(id);
    if (found == devices.end() || !usable(*found->second)) return {};
    return found->second;
}

bool client_manager::open(int id, const char* address, int port) {
    std::lock_guard<std::mutex> guard(mutex);
    const auto found = devices.find(id);
    // An id whose device still holds a socket is refused; an entry whose socket is gone is
    // replaced by the new device.
    if (found != devices.end() && holds_socket(*found->second)) return false;
    auto fresh = std::make_shared<mirow_tr_clients>();
    // A failed attempt leaves its socket in the new device; releasing the device closes it.
    if (!fresh->cmd.connect(id, address, port)) return false;
    devices[id] = std::move(fresh);
    return true;
}

void client_manager::close(int id) {
    std::lock_guard<std::mutex> guard(mutex);
    devices.erase(id);
}
