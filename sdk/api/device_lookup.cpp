#include "sdk/api/device_lookup.h"

client_manager& get_client_manager() {
    static client_manager registry;
    return registry;
}
