// The number of processors the process may run on, standing in for the count of bits in the
// process's affinity mask: a process started on a few cores of a larger machine (taskset, a
// container's CPU set) sees those, where the machine's processor count would see all.
#pragma once

namespace platform {

// At least 1.
int usable_cores();

}  // namespace platform
