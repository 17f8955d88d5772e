/*
 * Turns the high-speed data connection into batches of height profiles. A receive thread splits
 * socket chunks into messages with a data_framer and queues them, flagging control tokens; a
 * processing thread pops them and dispatches them by token. A batch start empties the stores, each
 * frame is decoded into a profile_stream slot, finished by the command connection's processor and
 * appended under data_mutex_, and a batch end reports through the callback and handlers. In
 * rolling mode the end only moves roll_state_, and readers drain profiles with
 * get_batch_roll_data. connect must be given a non-null command connection, which the frame path
 * dereferences.
 */
#include "sdk/net/laserclient_height.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "corvane/trq5_result_codes.h"
#include "sdk/algo/profile_heights.h"
#include "sdk/algo/profile_processor.h"
#include "sdk/net/data_framer.h"
#include "sdk/net/data_token.h"
#include "sdk/net/delivered_rows.h"
#include "sdk/net/frame_info.h"
#include "sdk/net/laserclient_cmd.h"
#include "sdk/net/sdk_tools.h"

namespace {

// Each recv asks for at most this many bytes; the same framer is fed every chunk.
constexpr std::size_t recv_chunk = 10240;
constexpr int columns = profile_processor::columns;
// A frame is one 32-bit little-endian peak per column, then optionally one intensity byte per
// column, then the info block; info_at is where the info starts when intensities are present.
constexpr std::size_t peaks_size = columns * 4;
constexpr std::size_t intensity_size = columns;
constexpr std::size_t frame_size = peaks_size + intensity_size + info_block_size;
constexpr std::size_t info_at = peaks_size + intensity_size;

// Assembles a little-endian word: bytes 01 02 00 00 give 0x0201, that is 513.
std::uint32_t read_u32_le(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

}  // namespace

laserclient_height::laserclient_height() = default;

// Disconnecting joins both threads before the members they use are destroyed.
laserclient_height::~laserclient_height() { disconnect(); }

int laserclient_height::connect(int device_id, const std::string& ip, int port, int callback_value,
                                laserclient_cmd* command) {
    // Reassigning a joinable thread would end the process.
    if (recv_thread_.joinable() || deal_thread_.joinable()) disconnect();
    device_id_ = device_id;
    callback_value_ = callback_value;
    command_ = command;
    // A new connection has ended no batch yet: an earlier rolling batch's end must not tell
    // the caller that this one is over before it has begun.
    roll_state_ = roll_collecting;
    if (socket_->connect(ip, port) != 0) {
        std::printf("laserclient_height conn fail\n");
        return TRQ5_ERR_CONNECT;
    }
    std::printf("laserclient_height conn suc\n");
    running_ = true;
    recv_thread_ = std::thread(&laserclient_height::th_recv_batchdatas, this);
    deal_thread_ = std::thread(&laserclient_height::th_deal_batchdatas, this);
    return 0;
}

// The receive thread sees the cleared flag after its next recv returns, since a timeout loops back
// to the flag check. The queue is cleared and the socket closed only after both threads are
// joined.
int laserclient_height::disconnect() {
    running_ = false;
    queue_.push({}, true);  // wakes the processing thread
    if (recv_thread_.joinable()) recv_thread_.join();
    if (deal_thread_.joinable()) deal_thread_.join();
    queue_.clear();  // unprocessed messages neither hold memory nor reach a later connection
    socket_->close();
    return 0;
}

bool laserclient_height::is_open() const { return socket_->is_open(); }

void laserclient_height::set_data_callback(TRQ5_2_HIGHSPEED_CALLBACK callback) {
    data_callback_.store(callback);
}

void laserclient_height::set_batch_handler(TRQ5_2_BATCH_HANDLER handler) {
    batch_handler_.store(handler);
}

// Taken under data_mutex_ because finish_batch copies the function under the same lock.
void laserclient_height::set_batch_function(batch_function handler) {
    std::lock_guard<std::mutex> hold(data_mutex_);
    batch_function_ = std::move(handler);
}

// Stored as 1 or 0; apply_rolling_stop acts only on 1.
void laserclient_height::set_rolling(bool on) { rolling_.store(on ? 1 : 0); }

void laserclient_height::set_batch_roll_profile_point(int frames) { profile_point_.store(frames); }

// Holds its own copy of the socket pointer for the whole loop. Zero bytes means the peer closed, a
// timeout loops back to the run-flag check, and any other error closes the socket and ends the
// thread.
void laserclient_height::th_recv_batchdatas() {
    std::printf("th_recv_batchdatas begin... \n");
    const std::shared_ptr<linelaser_client> socket = socket_;
    data_framer framer;
    std::vector<unsigned char> chunk(recv_chunk);
    std::vector<data_framer::message> messages;
    while (running_) {
        const long received = socket->recv(chunk.data(), chunk.size());
        if (received == 0) {
            std::cerr << "Connection closed by server" << std::endl;
            socket->close();
            break;
        }
        if (received < 0) {
            const int error = linelaser_client::last_error();
            if (received == platform::io_timeout) continue;
            std::cerr << "Error receiving data: " << error << std::endl;
            socket->close();
            break;
        }
        framer.feed(chunk.data(), static_cast<std::size_t>(received), messages);
        for (data_framer::message& message : messages) {
            const bool control = is_control_token(find_token(message.data(), message.size()).token);
            queue_.push(std::move(message), control);
        }
        messages.clear();
    }
    // The run flag stays set: the processing thread still works through the queued
    // messages, a batch end among them, until disconnect.
    std::printf("th_recv_batchdatas exit... \n");
}

void laserclient_height::th_deal_batchdatas() {
    // Frames go through the profile pool; they come back here in frame order to be finished
    // and stored. Frames still in flight when the connection ends are dropped with the
    // queued messages.
    profile_stream frames([this](profile_stream::frame& frame) { store_frame(frame); });
    while (running_) {
        // While no message waits, the frames in flight are stored, so that the stores follow
        // the stream.
        if (!frames.empty() && queue_.size() == 0) {
            frames.deliver_oldest();
            continue;
        }
        const batch_queue::entry next = queue_.pop();
        // The wake entry from disconnect arrives with the flag already cleared and is not handled.
        if (!running_) break;
        // lost_before counts frames dropped before this entry; adding them to frames_lost_ makes
        // finish_batch report the batch incomplete.
        if (next.lost_before > 0) {
            frames_lost_ += next.lost_before;
            get_sdk_tools().log("data connection: queue full, dropped " +
                                std::to_string(next.lost_before) + " frames (" +
                                std::to_string(queue_.dropped()) + " in all)");
        }
        if (!next.bytes.empty()) handle_message(frames, next.bytes);
    }
    std::printf("th_deal_batchdatas exit... \n");
}

// Every frame message raises frame_count_, even one not taken because a rolling batch has stopped,
// or one too short to decode. A messtp in rolling mode only moves roll_state_ from collecting to
// batch_end, so a batch already stopped at its profile point keeps roll_point_reached.
void laserclient_height::handle_message(profile_stream& frames,
                                        const batch_queue::message& message) {
    const token_match match = find_token(message.data(), message.size());
    switch (match.token) {
        case data_token::algdat3:
        case data_token::algdat2:
            ++frame_count_;
            if (rolling_ == 0 || roll_state_ == roll_collecting) {
                take_frame(frames, message, match.offset);
            }
            apply_rolling_stop(frames);
            break;
        case data_token::info: {
            info_values values;
            if (decode_info(message.data(), message.size(), values)) {
                // The announced count and value are used by the next finish_batch.
                announced_frames_ = values.announced;
                info_value_ = values.value;
            }
            break;
        }
        case data_token::messta:
            // The last batch's frames are stored before its stores are emptied.
            frames.drain();
            start_batch();
            break;
        case data_token::messtp:
            frames.drain();
            if (rolling_ == 0) {
                finish_batch();
            } else {
                int collecting = roll_collecting;
                roll_state_.compare_exchange_strong(collecting, roll_batch_end);
            }
            break;
        case data_token::other:
            break;
    }
}

// At least frame_size bytes after the token are read with intensities, at least peaks_size +
// info_block_size without them, and anything shorter is skipped. recreate is set only for the
// first frame of a batch, and the processor settings are copied into the slot so later changes do
// not reach this frame.
void laserclient_height::take_frame(profile_stream& frames, const batch_queue::message& message,
                                    std::size_t offset) {
    // The layout follows from the bytes behind the token; a copy never leaves the message.
    const std::size_t available = message.size() - offset;
    const unsigned char* frame = message.data() + offset;
    const bool with_intensity = available >= frame_size;
    if (!with_intensity && available < peaks_size + info_block_size) return;  // counted only

    profile_stream::frame& slot = frames.next();
    for (int c = 0; c < columns; ++c) slot.peaks[c] = read_u32_le(frame + 4 * c);
    if (with_intensity) {
        std::memcpy(slot.column_levels.data(), frame + peaks_size, intensity_size);
    } else {
        slot.column_levels.fill(0);
    }
    frame_info info;
    decode_frame_info(info, frame + (with_intensity ? info_at : peaks_size), info_block_size);
    std::memcpy(slot.info.data(), &info, sizeof info);
    slot.recreate = frame_count_ == 1;
    // The command connection attaches its processor when it is built.
    command_->processor.read_settings(slot.settings);
    frames.submit(slot);
}

// Only finish_profile runs under the processor lock. Its point count is clamped to 0..points, and
// each profile adds one encoder, word1 and timestamp. points_per_profile_ keeps the last frame's
// count, which finish_batch reports as the width of every profile.
void laserclient_height::store_frame(profile_stream::frame& frame) {
    frame_info info;
    std::memcpy(&info, frame.info.data(), sizeof info);
    profile_processor& processor = command_->processor;
    int points = 0;
    {
        std::lock_guard<std::mutex> hold(processor.lock);
        points = processor.finish_profile(frame.settings, frame.z.data(), frame.levels.data(),
                                          frame.column_levels.data(), &info, true,
                                          frame.recreate);
    }
    points = std::clamp(points, 0, profile_processor::points);
    std::lock_guard<std::mutex> hold(data_mutex_);
    const std::size_t at = heights_.size();
    heights_.resize(at + static_cast<std::size_t>(points));
    heights_x100(frame.z.data(), points, profile_processor::invalid_output, heights_.data() + at);
    intensities_.insert(intensities_.end(), frame.levels.begin(), frame.levels.begin() + points);
    encoders_.push_back(static_cast<std::int32_t>(info.encoder));
    word1s_.push_back(static_cast<std::int32_t>(info.word1));
    timestamps_.push_back(std::uint64_t{info.timestamp});  // a copy: the record is packed
    points_per_profile_ = points;
    last_word0_ = static_cast<int>(info.word0);
}

// Acts only in rolling mode 1 while collecting, once a positive profile point is reached: with a
// point of 100 the stop happens on the 100th frame, and later frames are counted but not stored.
void laserclient_height::apply_rolling_stop(profile_stream& frames) {
    const int point = profile_point_;
    if (rolling_ != 1 || roll_state_ != roll_collecting || point <= 0 || frame_count_ < point) {
        return;
    }
    // The frames up to this one are stored before a reader can see that the batch stopped.
    frames.drain();
    roll_state_ = roll_point_reached;
    command_->ops.start_or_stop_measure(false);  // a failed stop changes nothing here
}

// In rolling mode the stores are kept, so profiles a reader has not yet taken survive into the new
// batch; only the counters and roll_state_ are reset.
void laserclient_height::start_batch() {
    frame_count_ = 0;
    frames_lost_ = 0;
    if (rolling_ != 0) {
        roll_state_ = roll_collecting;
        return;
    }
    std::lock_guard<std::mutex> hold(data_mutex_);
    heights_.clear();
    intensities_.clear();
    encoders_.clear();
    word1s_.clear();
    timestamps_.clear();
}

// Complete needs the frame count to equal the announced count and no losses: 500 announced, 500
// counted and none lost is complete. The callback gets the height store's pointer, the last
// profile width and the stored profile count, or null and zero when none were stored. For the
// handlers, profiles is frame_count_ unless the Y ROI is enabled, when yroi_row maps it, and
// x_pitch_mm is info_value_ / 100000, so 500 gives 0.005.
void laserclient_height::finish_batch() {
    // A batch that lost frames to an overflow is incomplete, whatever the count says.
    const int status = frame_count_ == static_cast<int>(announced_frames_) && frames_lost_ == 0
                           ? status_complete
                           : status_incomplete;
    if (frames_lost_ > 0) {
        get_sdk_tools().log("data connection: batch ended without " + std::to_string(frames_lost_) +
                            " dropped frames");
    }

    const std::int32_t* heights = nullptr;
    int points = 0;
    int profiles = 0;
    std::int32_t first_encoder = 0;
    batch_function function;
    {
        std::lock_guard<std::mutex> hold(data_mutex_);
        profiles = static_cast<int>(word1s_.size());
        if (profiles > 0) {
            heights = heights_.data();
            points = points_per_profile_;
        }
        if (!encoders_.empty()) first_encoder = encoders_.front();
        function = batch_function_;
    }
    if (const TRQ5_2_HIGHSPEED_CALLBACK callback = data_callback_) {
        callback(heights, static_cast<std::uint32_t>(points), static_cast<std::uint32_t>(profiles),
                 static_cast<std::uint32_t>(status), callback_value_);
    }

    const TRQ5_2_BATCH_HANDLER handler = batch_handler_;
    if (!handler && !function) return;
    trq5_settings& settings = command_->settings;
    batch_end_info info{};
    info.points = settings.extwidth(profile_processor::points);
    info.profiles = settings.yroi_en() ? settings.yroi_row(frame_count_) : frame_count_;
    info.batch_no = last_word0_;
    info.x_pitch_mm = info_value_ / 100000.0;
    info.first_encoder = first_encoder;
    info.one = 1;
    info.result = status == status_complete ? 0 : -1;
    {
        std::lock_guard<std::mutex> hold(settings.mutex);
        info.extend_enabled = settings.extend.enable;
    }
    // Both handlers receive a pointer to a local copy of the device id.
    int device_id = device_id_;
    if (handler) handler(&info, &device_id);
    if (function) function(&info, &device_id);
}

// A negative count, or one at least the stored count, takes every profile. With width 800, count 3
// and 5 stored, 2400 heights are copied and removed and 2 profiles stay. Any output pointer may be
// null; the profiles are removed either way. With nothing stored the result is code_drained once
// the batch has ended or stopped, else 0.
int laserclient_height::get_batch_roll_data(std::int32_t* heights, std::uint8_t* intensities,
                                            std::int32_t* encoders, std::uint64_t* word1s,
                                            int count) {
    const std::size_t width = static_cast<std::size_t>(this->width());
    std::lock_guard<std::mutex> hold(data_mutex_);
    const int stored = static_cast<int>(word1s_.size());
    const int taken = count >= 0 && count < stored ? count : stored;
    if (taken == 0) return roll_state_ != roll_collecting ? code_drained : 0;
    // Never more than the stores hold, should the width have changed within the batch.
    const std::size_t values = std::min(taken * width, heights_.size());
    const std::size_t intensity_values = std::min(values, intensities_.size());
    if (heights) std::copy_n(heights_.begin(), values, heights);
    if (intensities) std::copy_n(intensities_.begin(), intensity_values, intensities);
    if (encoders) std::copy_n(encoders_.begin(), taken, encoders);
    if (word1s) {
        // Each word is widened through uint32 so a negative one does not sign-extend: -1 becomes
        // 4294967295.
        std::transform(word1s_.begin(), word1s_.begin() + taken, word1s, [](std::int32_t word) {
            return std::uint64_t{static_cast<std::uint32_t>(word)};
        });
    }
    // Profiles beyond the count stay for the next read.
    heights_.erase(heights_.begin(), heights_.begin() + values);
    intensities_.erase(intensities_.begin(), intensities_.begin() + intensity_values);
    encoders_.erase(encoders_.begin(), encoders_.begin() + taken);
    word1s_.erase(word1s_.begin(), word1s_.begin() + taken);
    timestamps_.erase(timestamps_.begin(), timestamps_.begin() + taken);
    return taken;
}

// Without a command connection the full point count is used; a negative extended width becomes 0.
int laserclient_height::width() {
    if (!command_) return profile_processor::points;
    return std::max(command_->settings.extwidth(profile_processor::points), 0);
}

// Returns a pointer into the store itself, starting at the first delivered row: with first row 10
// and width 800 the offset is 8000. count gets the elements from there on, and an offset at or
// past the end gives null and 0.
template <typename T>
T* laserclient_height::store_from_y_roi(std::vector<T>& store, std::size_t per_profile,
                                        int* count) {
    std::lock_guard<std::mutex> hold(data_mutex_);
    // The same first row as the batch handler's profile count assumes: a Y start counts only
    // while the block is enabled.
    const int first =
        command_ ? delivered_rows(command_->settings, static_cast<int>(word1s_.size())).first : 0;
    const std::size_t offset = static_cast<std::size_t>(first) * per_profile;
    const bool inside = offset < store.size();
    if (count) *count = inside ? static_cast<int>(store.size() - offset) : 0;
    return inside ? store.data() + offset : nullptr;
}

std::int32_t* laserclient_height::get_batch_profile_point(int* count) {
    return store_from_y_roi(heights_, static_cast<std::size_t>(width()), count);
}

std::uint8_t* laserclient_height::get_batch_intensity_point(int* count) {
    return store_from_y_roi(intensities_, static_cast<std::size_t>(width()), count);
}

std::int32_t* laserclient_height::get_batch_encoder_point(int* count) {
    return store_from_y_roi(encoders_, 1, count);
}

std::int32_t* laserclient_height::get_batch_word1_point(int* count) {
    return store_from_y_roi(word1s_, 1, count);
}

std::uint64_t* laserclient_height::get_batch_timestamps(int* count) {
    return store_from_y_roi(timestamps_, 1, count);
}
