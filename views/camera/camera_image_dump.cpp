/*
 * Builds the camera image dump in memory and writes it to a file. encode lays out the header, the
 * image rows and the peak bit patterns in little-endian order. It then passes every byte through
 * dumpSubstitution and appends the plain end mark. write only calls encode and stores the result,
 * so the file holds exactly encode's bytes.
 */
#include "views/camera/camera_image_dump.h"

#include <QFile>
#include <QtEndian>
#include <cstdint>
#include <cstring>

namespace camera_image_dump {

namespace {

constexpr char endMark[] = "GG";

void appendInt32(QByteArray& out, std::int32_t value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof bytes);
}

}  // namespace

QByteArray encode(const cv::Mat& image, const std::vector<float>& peaks) {
    const int width = image.cols;
    const int rows = image.rows;
    const auto count = static_cast<std::int32_t>(peaks.size());
    QByteArray out;
    // The header is 16 bytes and the end mark 2, so a 640 x 480 image with 10 peaks reserves 16 +
    // 307200 + 40 + 2 = 307258 bytes.
    out.reserve(16 + width * rows + 4 * count + 2);
    out.append("KV", 2);
    out.append(2, '\0');
    appendInt32(out, width);
    appendInt32(out, rows);
    appendInt32(out, count);
    // Copying row by row through ptr takes only `width` bytes from each row, so any padding at a
    // row's end is left out.
    for (int r = 0; r < rows; ++r) out.append(image.ptr<char>(r), width);
    for (float peak : peaks) {
        std::uint32_t bits;
        // The float's bit pattern goes through memcpy into an integer, so appendInt32 stores the
        // exact IEEE bits in little-endian order.
        std::memcpy(&bits, &peak, sizeof bits);
        appendInt32(out, static_cast<std::int32_t>(bits));
    }
    // Substitution covers everything appended so far, the "KV" header included.
    for (char& byte : out)
        byte = static_cast<char>(dumpSubstitution[static_cast<unsigned char>(byte)]);
    // Appended after the substitution loop, so the end mark stays plain.
    out.append(endMark, 2);
    return out;
}

bool write(const QString& path, const cv::Mat& image, const std::vector<float>& peaks) {
    const QByteArray bytes = encode(image, peaks);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool written = file.write(bytes) == bytes.size();
    // flush runs even after a short write, because it is evaluated first; the result is true only
    // when both the flush and the full write succeed.
    return file.flush() && written;
}

}  // namespace camera_image_dump
