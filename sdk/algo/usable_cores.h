// The number of processors the process may run on: a process started on a few cores of a
// larger machine (taskset, a container's CPU set) sees those, where the machine's processor
// count would see all.
#pragma once

// At least 1.
int usable_cores();
