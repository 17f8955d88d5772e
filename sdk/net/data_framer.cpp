/*
 * Splits data-connection bytes into messages with a three-phase state machine whose buffer_ and
 * phase_ persist across calls. feed runs consume over the input. consume reads the head byte by
 * byte until the first comma picks the phase, then either copies a profile frame up to one of its
 * two known lengths or copies up to each newline and checks for the terminator. A frame that fits
 * neither length is cut at its first terminator, and the bytes behind it come back through replay
 * for feed to read again ahead of the unread input.
 */
#include "sdk/net/data_framer.h"

#include <algorithm>
#include <cstring>

#include "sdk/net/data_token.h"

namespace {

constexpr unsigned char terminator[] = {'e', 'n', 'd', '\r', '\n'};
constexpr std::size_t terminator_size = sizeof terminator;

// A terminator counts only once the message has min_message bytes, so an earlier "end\r\n" stays
// part of the message.
bool terminates_at(const unsigned char* bytes, std::size_t end) {
    return end >= data_framer::min_message &&
           std::memcmp(bytes + end - terminator_size, terminator, terminator_size) == 0;
}

}  // namespace

void data_framer::feed(const unsigned char* data, std::size_t size, std::vector<message>& out) {
    message replay;
    std::size_t used = consume(data, size, out, replay);
    if (replay.empty()) return;
    // Rare: a malformed frame left bytes to read again ahead of the rest of the input.
    message input;
    input.swap(replay);
    input.insert(input.end(), data + used, data + size);
    // Each pass may again stop at a malformed frame; its replay plus the unread tail becomes the
    // next input, and the loop ends when a pass uses all of it.
    for (;;) {
        used = consume(input.data(), input.size(), out, replay);
        if (replay.empty()) return;
        replay.insert(replay.end(), input.begin() + used, input.end());
        input.swap(replay);
        replay.clear();
    }
}

std::size_t data_framer::consume(const unsigned char* data, std::size_t size,
                                 std::vector<message>& out, message& replay) {
    std::size_t i = 0;
    while (i < size) {
        if (phase_ == phase::head) {
            const unsigned char byte = data[i++];
            buffer_.push_back(byte);
            // A message can end here, before any comma has appeared.
            if (byte == '\n' && ends_with_terminator()) {
                finish(out);
            } else if (byte == ',') {
                const token_match match = find_token(buffer_.data(), buffer_.size());
                if (is_frame_token(match.token)) {
                    // Payload bytes may read "end\r\n": only the known lengths can end a frame.
                    phase_ = phase::frame;
                    // Example: "algdat3," puts the offset at 8, so short_end_ is 8 + 9216 + 6 =
                    // 9230 and long_end_ is 8 + 11264 + 6 = 11278.
                    short_end_ = match.offset + frame_without_intensity + frame_tail;
                    long_end_ = match.offset + frame_with_intensity + frame_tail;
                    buffer_.reserve(long_end_);
                } else {
                    phase_ = phase::open;
                }
            }
        } else if (phase_ == phase::frame) {
            // The short length is tried first; a buffer that reaches it without a terminator keeps
            // growing toward the long length.
            const std::size_t target = buffer_.size() < short_end_ ? short_end_ : long_end_;
            const std::size_t take = std::min(target - buffer_.size(), size - i);
            buffer_.insert(buffer_.end(), data + i, data + i + take);
            i += take;
            // Input that ran out mid-frame leaves the frame waiting for the next feed.
            if (buffer_.size() != target) continue;
            if (ends_with_terminator()) {
                finish(out);
            } else if (target == long_end_) {
                // Neither length ends the frame: cut it at its first terminator as any other
                // message and read the bytes behind that again.
                const unsigned char* bytes = buffer_.data();
                std::size_t end = min_message;
                while (end <= buffer_.size() && !terminates_at(bytes, end)) ++end;
                // With no terminator anywhere, the bytes become an open message that waits for
                // one.
                if (end > buffer_.size()) {
                    phase_ = phase::open;
                    continue;
                }
                // The bytes after the first terminator were already taken from the input, so they
                // go to replay; returning at once lets feed put the still unused input behind
                // them.
                replay.assign(buffer_.begin() + end, buffer_.end());
                buffer_.resize(end);
                finish(out);
                return i;
            }
        } else {
            // Open messages are copied up to each newline, and the terminator is tested only
            // there.
            const void* found = std::memchr(data + i, '\n', size - i);
            const std::size_t stop =
                found
                    ? static_cast<std::size_t>(static_cast<const unsigned char*>(found) - data) + 1
                    : size;
            buffer_.insert(buffer_.end(), data + i, data + stop);
            i = stop;
            if (found && ends_with_terminator()) finish(out);
        }
    }
    return i;
}

void data_framer::finish(std::vector<message>& out) {
    // Assigning a fresh vector after the move leaves buffer_ empty in a defined state for the next
    // message.
    out.push_back(std::move(buffer_));
    buffer_ = message();
    phase_ = phase::head;
}

bool data_framer::ends_with_terminator() const {
    return terminates_at(buffer_.data(), buffer_.size());
}
