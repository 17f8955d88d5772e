#include "views/height/black_image_buffer.h"

#include <algorithm>
#include <new>

#include "views/large_pages.h"

void BlackImageBuffer::reset(int rows, int cols) {
    const std::size_t size = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    if (size > capacity) {
        view.release();
        memory.reset();  // before the new memory, so that the two are never held together
        capacity = 0;
        written = 0;
        // calloc takes a large block zeroed from the system and leaves its pages untouched.
        memory.reset(static_cast<std::uint8_t*>(std::calloc(size, 1)));
        if (!memory) throw std::bad_alloc();
        preferLargePages(memory.get(), size);
        capacity = size;
    }
    std::fill_n(memory.get(), std::min(size, written), std::uint8_t{0});
    view = cv::Mat(rows, cols, CV_8UC1, memory.get());
}

void BlackImageBuffer::markWritten(int rowEnd) {
    const auto rows = static_cast<std::size_t>(std::clamp(rowEnd, 0, view.rows));
    written = std::max(written, rows * view.step[0]);
}
