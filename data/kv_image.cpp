/*
 * Holds an 8-bit image with a name, a tag and user values. Constructors that take raw buffers copy
 * the pixels into fresh matrices, while the copy and ROI constructors share pixels as cv::Mat
 * does. clone and copyTo make independent pixels but carry only the two user floats, so a clone
 * keeps the default name, tag 1, and zero point and int.
 */
#include "corvane/kv_image.h"

#include <cstring>
#include <utility>

namespace kv {
namespace common {

namespace {

// Reads rows x cols x elemSize bytes from data in row order; for 480 x 640 CV_8UC3 that is 921600
// bytes. With zero rows or columns nothing is read.
cv::Mat copiedPixels(const std::uint8_t* data, int rows, int cols, int type) {
    cv::Mat pixels(rows, cols, type);
    if (!pixels.empty()) std::memcpy(pixels.data, data, pixels.total() * pixels.elemSize());
    return pixels;
}

}  // namespace

KvImage::KvImage() : tag(1), userFloat1(0.0f), userFloat2(0.0f), userPoint(0, 0), userInt(0) {}

KvImage::KvImage(const std::uint8_t* data, int rows, int cols) : KvImage() {
    image = copiedPixels(data, rows, cols, CV_8UC1);
}

KvImage::KvImage(const std::uint8_t* plane0, const std::uint8_t* plane1, const std::uint8_t* plane2,
                 int rows, int cols)
    : KvImage() {
    image.create(rows, cols, CV_8UC3);
    std::size_t k = 0;
    // k counts cells in row order, so each plane holds rows x cols bytes; with 3 columns, cell (1,
    // 2) takes k = 5.
    for (int r = 0; r < rows; ++r) {
        cv::Vec3b* row = image.ptr<cv::Vec3b>(r);
        for (int c = 0; c < cols; ++c, ++k) row[c] = cv::Vec3b(plane0[k], plane1[k], plane2[k]);
    }
}

KvImage::KvImage(const std::uint8_t* data, int rows, int cols, int channels) : KvImage() {
    // A channel count outside 1 to 4 leaves the image empty.
    if (channels >= 1 && channels <= 4) image = copiedPixels(data, rows, cols, CV_8UC(channels));
}

KvImage::KvImage(const KvImage& source, const cv::Rect& roi) : KvImage() {
    if (!source.image.empty()) image = source.image(roi);
    userFloat1 = source.userFloat1;
    userFloat2 = source.userFloat2;
}

KvImage::KvImage(const KvImage& other)
    : name(other.name),
      tag(other.tag),
      image(other.image),
      userFloat1(other.userFloat1),
      userFloat2(other.userFloat2),
      userPoint(other.userPoint),
      userInt(other.userInt) {}

KvImage::KvImage(KvImage&& other)
    : name(std::move(other.name)),
      tag(other.tag),
      image(std::move(other.image)),
      userFloat1(other.userFloat1),
      userFloat2(other.userFloat2),
      userPoint(other.userPoint),
      userInt(other.userInt) {}

KvImage& KvImage::operator=(KvImage&&) = default;

KvImage& KvImage::operator=(const KvImage&) = default;

KvImage::~KvImage() = default;

KvImage KvImage::clone() const {
    KvImage copy;
    copyTo(copy);
    return copy;
}

void KvImage::copyTo(KvImage& target) const { copyTo(target, cv::Mat()); }

void KvImage::copyTo(KvImage& target, const cv::Mat& mask) const {
    image.copyTo(target.image, mask);
    target.userFloat1 = userFloat1;
    target.userFloat2 = userFloat2;
}

void KvImage::copyTo(KvImage& target, std::uint8_t* mask) const {
    copyTo(target, mask ? cv::Mat(image.rows, image.cols, CV_8UC1, mask) : cv::Mat());
}

}  // namespace common
}  // namespace kv
