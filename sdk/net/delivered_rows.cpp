#include "sdk/net/delivered_rows.h"

#include <algorithm>
#include <mutex>

#include "corvane/trq5_settings.h"

row_range delivered_rows(trq5_settings& settings, int received) {
    const int rows = std::max(received, 0);
    int enabled = 0;
    int start = 0;
    int end = 0;
    {
        std::lock_guard<std::mutex> hold(settings.mutex);
        enabled = settings.extend.enable;
        start = settings.extend.y_roi_start;
        end = settings.extend.y_roi_end;
    }
    if (enabled == 0 || (start == 0 && end == 0)) return {0, rows};
    // The block can be written directly through its pointer, so a negative start is possible.
    const int first = std::clamp(start, 0, rows);
    const int last = end > start ? std::min(end, rows) : rows;
    return {first, std::max(0, last - first)};
}
