/*
 * Keeps a locked list of planned faults; take hands out copies of every fault matching the command
 * and register, counting each down.
 */
#include "emulator/fault_plan.h"

#include <algorithm>

namespace emulator {

void fault_plan::add(const fault& planned) {
    std::lock_guard<std::mutex> hold(mutex_);
    faults_.push_back(planned);
}

void fault_plan::clear() {
    std::lock_guard<std::mutex> hold(mutex_);
    faults_.clear();
}

std::vector<fault> fault_plan::take(std::uint8_t command, std::uint32_t reg) {
    std::lock_guard<std::mutex> hold(mutex_);
    std::vector<fault> matching;
    for (fault& planned : faults_) {
        if (planned.times == 0) continue;
        if (planned.command && *planned.command != command) continue;
        if (planned.reg && *planned.reg != reg) continue;
        matching.push_back(planned);
        // Negative counts are never decremented, so such a fault matches until clear; times 2
        // matches two exchanges, then is erased below.
        if (planned.times > 0) --planned.times;
    }
    faults_.erase(
        std::remove_if(faults_.begin(), faults_.end(), [](const fault& f) { return f.times == 0; }),
        faults_.end());
    return matching;
}

}  // namespace emulator
