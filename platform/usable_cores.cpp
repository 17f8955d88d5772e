#include "platform/usable_cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace platform {

int usable_cores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // A machine with more processors than a cpu_set_t holds refuses the call: count them all.
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::max(CPU_COUNT(&allowed), 1);
    return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

}  // namespace platform
