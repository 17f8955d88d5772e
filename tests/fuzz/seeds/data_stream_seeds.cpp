// Seeds of the data connection's receive side: one batch as the emulator streams it.
#include "emulator/stream_messages.h"
#include "fuzz/seeds/seed_registry.h"

namespace {

// One whole batch in stream order: start marker, info announcing two frames, the two frames and
// the stop marker, after the piece-size byte data_stream_fuzz reads first.
std::string batch_stream(bool with_intensity, std::uint8_t piece_selector) {
    emulator::profile_frame frame;
    frame.peaks.assign(2048, 50000 * 256);
    if (with_intensity) frame.intensity.assign(2048, 100);
    emulator::bytes stream{piece_selector};
    auto append = [&stream](const emulator::bytes& message) {
        stream.insert(stream.end(), message.begin(), message.end());
    };
    append(emulator::stream_marker("MESSTA"));
    append(emulator::stream_info(2, 0, 0));
    append(emulator::stream_frame("algdat3", frame));
    append(emulator::stream_frame("algdat2", frame));
    append(emulator::stream_marker("MESSTP"));
    return std::string(stream.begin(), stream.end());
}

const seed_registration data_stream_seeds("data_stream_fuzz", [] {
    // Byte 0 gives 1-byte pieces, 159 gives 1 + 159 * 64 = 10177-byte pieces and 255 gives 16321,
    // so messages are cut at different points.
    return with_truncations(
        {batch_stream(false, 0), batch_stream(true, 159), batch_stream(true, 255)});
});

}  // namespace
