/*
 * Formats numbers straight into a 1 MiB buffer and flushes it to the file whenever a write might
 * not fit. Any write or close error is latched for close to report, and the destructor closes.
 */
#include "data/text_output.h"

#include <charconv>

namespace {

constexpr std::size_t kBufferBytes = 1 << 20;
// "%f" of the largest double: 309 integer digits, a sign, a point and six decimals.
constexpr std::size_t kLongestNumber = 320;

}  // namespace

TextOutput::TextOutput(const std::string& path)
    : file_(std::fopen(path.c_str(), "w")), buffer_(kBufferBytes) {}

TextOutput::~TextOutput() { close(); }

void TextOutput::integer(std::int32_t value) {
    // Every number reserves the longest "%f" width, which also covers any int32, so to_chars
    // always has room.
    makeRoom(kLongestNumber);
    char* begin = buffer_.data() + used_;
    used_ = std::to_chars(begin, buffer_.data() + buffer_.size(), value).ptr - buffer_.data();
}

void TextOutput::fixed(double value) {
    makeRoom(kLongestNumber);
    char* begin = buffer_.data() + used_;
    used_ =
        std::to_chars(begin, buffer_.data() + buffer_.size(), value, std::chars_format::fixed, 6)
            .ptr -
        buffer_.data();
}

void TextOutput::put(char c) {
    makeRoom(1);
    buffer_[used_++] = c;
}

bool TextOutput::close() {
    if (!file_) return false;
    flush();
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

void TextOutput::makeRoom(std::size_t bytes) {
    if (buffer_.size() - used_ < bytes) flush();
}

void TextOutput::flush() {
    // If the file never opened, buffered text is dropped.
    if (file_ && used_ > 0 && std::fwrite(buffer_.data(), 1, used_, file_) != used_) failed_ = true;
    used_ = 0;
}
