// Cuts the byte stream of the high-speed data connection into messages. Pure and
// incremental: bytes go in as they arrive, in pieces of any size.
#pragma once

#include <cstddef>
#include <vector>

class data_framer {
  public:
    using message = std::vector<unsigned char>;

    static constexpr std::size_t min_message = 12;
    // A profile frame after its token: raw peaks and info block, optionally the
    // intensities between them, then ",end\r\n".
    static constexpr std::size_t frame_tail = 6;
    static constexpr std::size_t frame_without_intensity = 8192 + 1024;
    static constexpr std::size_t frame_with_intensity = 8192 + 2048 + 1024;

    // Appends every message completed by these bytes to `out`.
    void feed(const unsigned char* data, std::size_t size, std::vector<message>& out);
    // Bytes of the unfinished message.
    std::size_t pending() const { return buffer_.size(); }

  private:
    // head: before the first comma; frame: a profile frame of known length;
    // open: any other message, which ends at its first terminator.
    enum class phase { head, frame, open };

    // Consumes input until it is used up or a frame turns out malformed; returns the
    // bytes used. On a malformed frame the bytes to read again are left in `replay`.
    std::size_t consume(const unsigned char* data, std::size_t size, std::vector<message>& out,
                        message& replay);
    void finish(std::vector<message>& out);
    bool ends_with_terminator() const;

    message buffer_;
    phase phase_ = phase::head;
    std::size_t short_end_ = 0;  // message length of a frame without intensity
    std::size_t long_end_ = 0;   // and with intensity
};
