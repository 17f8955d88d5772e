#include "sdk/api/device_lookup.h"

#include "sdk/algo/profile_pool.h"

client_manager& get_client_manager() {
    // The pool first: statics end in reverse order, so devices still open at exit stop their
    // streams while the pool is there.
    profile_pool::shared();
    static client_manager registry;
    return registry;
}
