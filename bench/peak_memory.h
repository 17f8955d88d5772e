// The process's resident memory from /proc/self/status, for benchmarks that report the peak a
// step adds to what the process already holds.
#pragma once

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <string>

// A /proc/self/status value in kB ("VmRSS", "VmHWM"); 0 when missing.
inline long long statusKb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::atoll(line.c_str() + key.size() + 1);
    return 0;
}

// Hands freed heap back to the system and lets VmHWM restart from the resident set, so that
// the next peak is the next step's own.
inline void resetPeakMemory() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The growth of the peak over `residentBeforeKb`, in MB.
inline double peakGrowthMb(long long residentBeforeKb) {
    return static_cast<double>(statusKb("VmHWM") - residentBeforeKb) / 1e3;
}
