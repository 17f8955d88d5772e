// An 8-bit image with a name and a few values that travel with it; exported so that programs
// that load the kit can hand images to it and take them back.
//
// The virtual table holds the move assignment, the copy assignment and the destructor in this
// order; under the Itanium C++ ABI the destructor takes two entries (complete and deleting).
#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <string>

#include "corvane/export.h"

namespace kv {
namespace common {

class TRQ5_EXPORT KvImage {
  public:
    KvImage();
    // One channel, rows x cols bytes of data.
    KvImage(const std::uint8_t* data, int rows, int cols);
    // Three channels from three planes of rows x cols bytes each.
    KvImage(const std::uint8_t* plane0, const std::uint8_t* plane1, const std::uint8_t* plane2,
            int rows, int cols);
    // 1 to 4 interleaved channels; any other count leaves the image empty.
    KvImage(const std::uint8_t* data, int rows, int cols, int channels);
    // A view of source's pixels inside roi.
    KvImage(const KvImage& source, const cv::Rect& roi);
    // Shares the pixels.
    KvImage(const KvImage& other);
    KvImage(KvImage&& other);

    virtual KvImage& operator=(KvImage&& other);
    // Shares the pixels.
    virtual KvImage& operator=(const KvImage& other);
    virtual ~KvImage();

    // Independent pixels; carries userFloat1 and userFloat2 only.
    KvImage clone() const;
    // Copy the pixels into target's image and set its userFloat1 and userFloat2.
    void copyTo(KvImage& target) const;
    void copyTo(KvImage& target, const cv::Mat& mask) const;
    // mask, when not null, is a rows x cols byte grid used in place.
    void copyTo(KvImage& target, std::uint8_t* mask) const;

    std::string name;
    std::int32_t tag;
    cv::Mat image;
    float userFloat1;
    float userFloat2;
    cv::Point userPoint;
    std::int32_t userInt;
};

}  // namespace common
}  // namespace kv
