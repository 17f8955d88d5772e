/*
 * Puts the namespace's vector interface over the global temporal moving average, which keeps the
 * per-column state.
 */
#include "sdk/algo/line_laser_mov_avg_t.h"

namespace line_laser {

MovAvgTImpl::MovAvgTImpl(int width, int frames) : filter(width, frames) {}

int MovAvgTImpl::process(std::vector<float>& values) {
    // Passes on the wrapped filter's result, -1 or 0.
    return filter.process(values.data(), static_cast<int>(values.size()));
}

std::shared_ptr<MovAvgT> createMovAvgT(int width, int frames) {
    // make_shared of the derived type keeps its deleter, so the object is destroyed as MovAvgTImpl
    // even though the destructor of MovAvgT is not virtual.
    return std::make_shared<MovAvgTImpl>(width, frames);
}

}  // namespace line_laser
