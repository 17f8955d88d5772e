// The process-wide registry of open devices by caller-chosen id.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "sdk/net/mirow_tr_clients.h"
#include "sdk/net/wsa_holder.h"

class client_manager {
  public:
    using device = std::shared_ptr<mirow_tr_clients>;

    client_manager() = default;
    // Stops the socket library before the remaining devices are released.
    ~client_manager();
    client_manager(const client_manager&) = delete;
    client_manager& operator=(const client_manager&) = delete;

    // Starts the socket library once; a failed start throws and is tried again next time.
    void init_winsock();
    int count();
    void clear();
    // The device when its command connection holds a socket, else empty. The caller's
    // reference keeps the device alive across a concurrent close.
    device get(int id);
    // The device when its data connection is open, else empty.
    device get_with_data(int id);
    // Connects a new device under id; false when id is open or the connection fails.
    // Holds the lock during the connection attempt.
    bool open(int id, const char* address, int port);
    void close(int id);

  private:
    // The registered device under id when usable says so, else empty; takes the lock.
    device find(int id, bool (*usable)(const mirow_tr_clients&));

    std::unique_ptr<wsa_holder> wsa;
    std::map<int, device> devices;
    std::mutex mutex;
};
