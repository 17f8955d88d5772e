// The camera image dump: one camera image with its peak line in a file for examination outside
// the application. Layout before substitution, little-endian:
//
//   "KV", two zero bytes, int32 W (columns), int32 R (rows), int32 N (peaks),
//   the W x R image bytes row by row, N float32 peak rows, then the plain end mark "GG".
//
// Every byte before the end mark is stored as dumpSubstitution[b]; a reader restores it with the
// inverse table. tests/views/camera/camera_image_dump_table.txt lists the same table.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <opencv2/core/mat.hpp>
#include <vector>

namespace camera_image_dump {

// T[b] = (167 b + 13) mod 256: 167 is odd, so every byte value appears once.
constexpr std::array<unsigned char, 256> dumpSubstitution = [] {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b) table[b] = static_cast<unsigned char>((167 * b + 13) % 256);
    return table;
}();

// The file's bytes for an 8-bit image and its peak rows.
QByteArray encode(const cv::Mat& image, const std::vector<float>& peaks);
// Creates or truncates the file and writes the dump; false when it cannot be opened or fully
// written.
bool write(const QString& path, const cv::Mat& image, const std::vector<float>& peaks);

}  // namespace camera_image_dump
