// An 8-bit image made black again at every reset without fresh memory to zero: the memory of the
// largest image met is kept and only what has been written in it is zeroed again. Memory for a
// larger image comes zeroed from the system, in large pages where it has them, and is first
// touched where rows are drawn, not at the reset.
#pragma once

#include <opencv2/core/mat.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

class BlackImageBuffer {
  public:
    // A black image of `rows` x `cols`; the one before is no longer valid.
    void reset(int rows, int cols);
    // Rows [0, rowEnd) of the image may hold other levels than black from now on.
    void markWritten(int rowEnd);

    cv::Mat& image() { return view; }
    const cv::Mat& image() const { return view; }

  private:
    struct FreeMemory {
        void operator()(std::uint8_t* memory) const { std::free(memory); }
    };

    std::unique_ptr<std::uint8_t, FreeMemory> memory;
    std::size_t capacity = 0;
    // The first bytes that may hold other levels than black; beyond them nothing was touched.
    std::size_t written = 0;
    cv::Mat view;  // the image: the memory's first bytes
};
