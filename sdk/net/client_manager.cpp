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

client_manager::device client_manager::get(int id) {
    std::lock_guard<std::mutex> guard(mutex);
    const auto found = devices.find(id);
    if (found == devices.end() || found->second->cmd.sock.load() == platform::no_socket) return {};
    return found->second;
}

client_manager::device client_manager::get_with_data(int id) {
    std::lock_guard<std::mutex> guard(mutex);
    const auto found = devices.find(id);
    if (found == devices.end() || !found->second->data.is_open()) return {};
    return found->second;
}

bool client_manager::open(int id, const char* address, int port) {
    std::lock_guard<std::mutex> guard(mutex);
    const auto found = devices.find(id);
    if (found != devices.end() && found->second->cmd.sock.load() != platform::no_socket)
        return false;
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
