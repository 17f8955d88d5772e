/*
 * Answers each command frame from the emulated sensor's state and lets tests read and change that
 * state, with the test-side setters and getters taking the same mutex as handle. The connection
 * first asks payload_size how many bytes follow the 11-byte frame, then passes frame and payload
 * to handle. handle routes register reads, register writes and block commands to their own method.
 * Data requests become profile or camera blocks built from peaks_, and batch header reads return a
 * header plus a cached batch block. peaks_ is recomputed from scene_ and the stored model record
 * whenever either changes, so every later block follows the new scene or model.
 */
#include "emulator/sensor_state.h"

#include <algorithm>
#include <iterator>

namespace emulator {

namespace {

// Block commands that block_command answers; any other code apart from command_read and
// command_write gets a plain echo.
constexpr std::uint8_t command_identity_write = 162;
constexpr std::uint8_t command_identity_read = 163;
constexpr std::uint8_t command_calibration_write = 169;
constexpr std::uint8_t command_calibration_read = 170;
constexpr std::uint8_t command_program_read = 172;
constexpr std::uint8_t command_program_change = 173;
constexpr std::uint8_t command_program_query = 174;
constexpr std::uint8_t command_model_write = 175;
constexpr std::uint8_t command_model_read = 176;
constexpr std::uint8_t command_calibration_table = 177;
constexpr std::uint8_t command_mask_block = 178;

// Compared against the whole register word, except reg_batch_position, which is matched against
// the low 16 bits only so that the sub-field in the high half can select the variant.
constexpr std::uint32_t reg_data_request = 319;
constexpr std::uint32_t reg_io_status = 300;
constexpr std::uint32_t reg_batch_position = 277;
constexpr std::uint32_t reg_batch_header = 278;
constexpr std::uint32_t reg_frame_counter = 294;
constexpr std::uint32_t reg_batch_mode = 287;
constexpr std::uint32_t reg_batch_points = 293;
constexpr std::uint32_t reg_batch_content = 318;
constexpr std::uint32_t reg_start = 141;
constexpr std::uint32_t reg_stop = 142;
constexpr std::uint32_t reg_rows = 11;
constexpr std::uint32_t reg_intensity = 233;
constexpr std::uint32_t reg_exposures = 238;
constexpr std::uint32_t reg_multi_exposure = 289;
constexpr std::uint32_t reg_camera_mode = 296;

// Identity block size and the size of each record block: calibration block, mask copies and the
// padded model read body.
constexpr std::size_t identity_size = 512;
constexpr std::size_t record_block_size = 256;
// Encoder advance per frame, so frame 3 reports encoder 30.
constexpr std::uint32_t encoder_step = 10;

// A register word carries a sub-field in its high 16 bits and a field in its low 16 bits; for
// example, 0x00020115 gives sub 2 and field 277.
std::uint32_t sub_of(std::uint32_t reg) { return reg >> 16; }
std::uint32_t length_of(std::uint32_t reg) { return reg & 0xFFFF; }

calibration_table default_calibration(const laser_model& model) {
    // Row 0 looks at the nearest end of the Z range, row 1024 at the farthest.
    const double nearest = model.z_ref - model.z_max;
    const double farthest = model.z_ref - model.z_min;
    // The step is the Z span divided by 1024, so rows 0 to 1024 cover nearest to farthest; for
    // example, z_ref 100, z_min 20 and z_max 80 give nearest 20, farthest 80 and a step of
    // 60/1024.
    return calibration_table::linear(nearest, (farthest - nearest) / 1024.0);
}

// A reply frame followed by exactly one body section.
exchange reply_with_body(std::uint8_t command, std::uint32_t reg, std::uint32_t value, bytes body) {
    exchange answer;
    answer.reply = reply_frame(command, reg, value);
    answer.body.push_back(std::move(body));
    return answer;
}

exchange echo(std::uint8_t command, std::uint32_t reg, std::uint32_t value) {
    exchange answer;
    answer.reply = reply_frame(command, reg, value);
    return answer;
}

}  // namespace

// Layout of 1 command byte, reg big-endian, value big-endian, then CR LF: 1 + 4 + 4 + 2 = 11
// bytes, matching frame_size.
bytes reply_frame(std::uint8_t command, std::uint32_t reg, std::uint32_t value) {
    bytes out{command};
    put_u32_be(out, reg);
    put_u32_be(out, value);
    out.push_back(0x0D);
    out.push_back(0x0A);
    return out;
}

// Everything starts from a default laser_model. peaks_ is built from scene_ in the initializer
// list, which works only because scene_ is declared before peaks_ in the class.
sensor_state::sensor_state()
    : model_record_(laser_model{}.encode()),
      calibration_(default_calibration(laser_model{})),
      identity_(identity_size, 0),
      mask_working_(record_block_size, 0),
      mask_permanent_(record_block_size, 0),
      peaks_(emulator::raw_peaks(scene_, laser_model{})) {
    // The serial text is copied over the start of the zeroed 512-byte identity block, so every
    // byte after it stays zero.
    bytes serial;
    put_padded(serial, "TR-CCV00000001", 20, 0);  // type tag and serial number
    put_text(serial, "ND");
    std::copy(serial.begin(), serial.end(), identity_.begin());
}

// Static, so it needs no lock. An identity write takes value bytes capped at 512 (value 600 gives
// 512). Calibration, program-change and model writes take the low 16 bits of reg. A mask block
// carries a payload only for sub 1. Every other command has none.
std::size_t sensor_state::payload_size(std::uint8_t command, std::uint32_t reg,
                                       std::uint32_t value) {
    switch (command) {
        case command_identity_write:
            return std::min<std::uint32_t>(value, identity_size);
        case command_calibration_write:
        case command_program_change:
        case command_model_write:
            return length_of(reg);
        case command_mask_block:
            return sub_of(reg) == 1 ? length_of(reg) : 0;
        default:
            return 0;
    }
}

exchange sensor_state::handle(std::uint8_t command, std::uint32_t reg, std::uint32_t value,
                              const bytes& payload) {
    // One lock for the whole command, so a test setter can never interleave with a half-built
    // answer.
    std::lock_guard<std::mutex> hold(mutex_);
    if (command == command_read) return read_register(reg, value);
    if (command == command_write) return write_register(reg, value);
    return block_command(command, reg, value, payload);
}

exchange sensor_state::read_register(std::uint32_t reg, std::uint32_t value) {
    if (reg == reg_data_request) return data_block();
    if (reg == reg_io_status) {
        // The raw IO status reply is still 11 bytes, the same length as reply_frame, but its value
        // is little-endian and it has two zero bytes in place of the register.
        bytes reply{command_read, static_cast<std::uint8_t>(io_word_),
                    static_cast<std::uint8_t>(io_word_ >> 8), 0, 0};
        put_u32_le(reply, io_value_);
        reply.push_back(0x0D);
        reply.push_back(0x0A);
        exchange answer;
        answer.reply = reply;
        return answer;
    }
    if (reg == reg_batch_header) return batch_read();
    // A scripted value takes precedence over both the batch position and the stored register, so a
    // script on a batch position register hides batches_.position.
    if (const auto scripted = registers_.next_scripted(reg))
        return echo(command_read, reg, *scripted);
    if (length_of(reg) == reg_batch_position)
        return echo(command_read, reg,
                    batches_.position(value, static_cast<std::uint16_t>(sub_of(reg))));
    return echo(command_read, reg, registers_.get(reg));
}

exchange sensor_state::write_register(std::uint32_t reg, std::uint32_t value) {
    // The reply echoes the written value before any state changes, so a write's reply never
    // depends on what it triggers.
    exchange answer = echo(command_write, reg, value);
    if (length_of(reg) == reg_batch_position) {
        // Sub 2 empties the batch memory; 0 and 1 move the read pointer back to its start.
        if (sub_of(reg) == 2)
            batches_.clear();
        else
            batches_.rewind();
    }
    // The register is stored even for batch position, start and stop writes, so a later read
    // returns the written value.
    registers_.set(reg, value);
    // Only a value of 1 starts or stops measuring; the connection acts on answer.measure.
    if (reg == reg_start && value == 1) answer.measure = exchange::measurement::start;
    if (reg == reg_stop && value == 1) answer.measure = exchange::measurement::stop;
    return answer;
}

exchange sensor_state::block_command(std::uint8_t command, std::uint32_t reg, std::uint32_t value,
                                     const bytes& payload) {
    const std::uint32_t sub = sub_of(reg);
    switch (command) {
        case command_identity_write:
            // Relies on the payload being no longer than identity_size, which payload_size
            // ensures; a shorter payload leaves the rest of the previous identity in place.
            std::copy(payload.begin(), payload.end(), identity_.begin());
            return echo(command, reg, value);
        case command_identity_read:
            return reply_with_body(command, reg, value, identity_);
        case command_calibration_write:
            // An out-of-range block index or a payload that is not exactly 256 bytes is ignored,
            // but the frame is still echoed.
            if (value < calibration_table::blocks && payload.size() == record_block_size)
                calibration_.store_block(static_cast<int>(value), payload.data());
            return echo(command, reg, value);
        case command_calibration_read:
            if (value >= calibration_table::blocks) return echo(command, reg, value);
            return reply_with_body(command, reg, value,
                                   calibration_.block(static_cast<int>(value)));
        case command_program_read: {
            // value selects both the program and the half: value 7 gives program 7/2 % 16 = 3 and
            // half 1, so entries 64 to 127 are sent as 64 big-endian words, 256 bytes.
            const auto program = registers_.stored_program(static_cast<int>(value / 2 % 16));
            bytes body;
            for (int i = 0; i < 64; ++i) put_u32_be(body, program[(value % 2) * 64 + i]);
            return reply_with_body(command, reg, value, body);
        }
        case command_program_change:
            if (sub == 1) {  // keep the current setting in the active program
                registers_.save_to_program(registers_.active_program());
                return echo(command, reg, 1);
            }
            // Any sub other than 1 selects a program by the first payload byte; an empty payload
            // or an out-of-range number changes nothing but is still echoed.
            if (!payload.empty() && payload[0] < register_store::programs) {
                registers_.set_active_program(payload[0]);
                registers_.load_from_program(payload[0]);
            }
            return echo(command, reg, value);
        case command_program_query:
            if (sub == 1) return echo(command, reg, value);  // reflect: nothing to report
            return reply_with_body(command, reg, value,
                                   bytes{static_cast<std::uint8_t>(registers_.active_program())});
        case command_model_write:
            // Only the first record_size bytes are stored, and a shorter payload is ignored;
            // peaks_ follows the new model.
            if (payload.size() >= laser_model::record_size) {
                model_record_.assign(payload.begin(), payload.begin() + laser_model::record_size);
                peaks_ = emulator::raw_peaks(scene_, laser_model::decode(model_record_.data()));
            }
            return echo(command, reg, value);
        case command_model_read: {
            bytes body = model_record_;
            // The stored record is padded with zeros to a full 256-byte block.
            body.resize(record_block_size, 0);
            return reply_with_body(command, reg, value, body);
        }
        case command_calibration_table:
            return reply_with_body(command, reg, value, calibration_.whole());
        case command_mask_block:
            // Sub 0 reads the working copy. Sub 1 replaces it only with exactly 256 bytes. Subs 2
            // and 3 copy between the working and permanent copies. Any other sub is only echoed.
            if (sub == 0) return reply_with_body(command, reg, value, mask_working_);
            if (sub == 1 && payload.size() == record_block_size) mask_working_ = payload;
            if (sub == 2) mask_working_ = mask_permanent_;  // restore
            if (sub == 3) mask_permanent_ = mask_working_;  // keep permanently
            return echo(command, reg, value);
        default:
            return echo(command, reg, value);
    }
}

frame_info sensor_state::next_frame_info() {
    // The counter increments before use, so the first frame is numbered 1; the timestamp counts
    // microseconds since construction.
    ++frames_sent_;
    const auto elapsed = std::chrono::steady_clock::now() - started_;
    frame_info info;
    info.word0 = frames_sent_;
    info.encoder = frames_sent_ * encoder_step;
    info.timestamp = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
    return info;
}

profile_frame sensor_state::measured_profile(bool intensity) const {
    profile_frame frame;
    frame.peaks = peaks_;
    if (intensity) frame.intensity = column_intensities();
    return frame;
}

exchange sensor_state::data_block() {
    exchange answer;
    // A data request gets no 11-byte reply, only the body. Every request advances the frame
    // counter, in camera mode too.
    answer.has_reply = false;
    const bool intensity = registers_.get(reg_intensity) != 0;
    const frame_info info = next_frame_info();
    if (registers_.get(reg_camera_mode) != 1) {
        profile_frame frame = measured_profile(intensity);
        frame.info = info;
        answer.body.push_back(profile_block(frame, profile_token_));
        return answer;
    }
    const int rows = static_cast<int>(registers_.get(reg_rows));
    const camera_frame frame = render_camera_frame(peaks_, calibration_, rows);
    const bytes extra = intensity ? column_intensities() : bytes{};
    if (registers_.get(reg_multi_exposure) == 1) {
        // The same rendered frame is repeated reg_exposures + 1 times; for example, 2 exposures
        // send 3 frames.
        const std::vector<camera_frame> frames(registers_.get(reg_exposures) + 1, frame);
        answer.body.push_back(multi_exposure_block(frames, info, extra));
    } else {
        answer.body.push_back(camera_block(frame, info, extra));
    }
    return answer;
}

exchange sensor_state::batch_read() {
    const std::uint32_t length =
        registers_.next_scripted(reg_batch_header).value_or(registers_.get(reg_batch_header));
    const batch_header header = batches_.next_block(batch_block_limit_);
    bytes head = header.encode();
    // resize truncates or zero-pads the encoded header to the requested length.
    head.resize(length, 0);
    exchange answer = reply_with_body(command_read, reg_batch_header, length, head);
    // A header of another length than the kit decodes is sent without a block.
    if (length != batch_header_size || header.profile_count == 0) return answer;
    // A block is built once for its content: the kit may read the same profiles again and
    // again, and the block should come as fast as it reads.
    const bool intensity = header.has_intensity != 0;
    const auto triggered = first_frames_.find(header.batch_no);
    // Batches added through add_batch rather than trigger have no entry here and start at frame 1.
    const std::uint32_t first_frame_no = triggered == first_frames_.end() ? 1 : triggered->second;
    // The key includes peaks_, so a scene or model change rebuilds the block even for the same
    // batch and profiles.
    const batch_block_key key{header.batch_no,      first_frame_no, header.top_profile_no,
                              header.profile_count, intensity,      peaks_};
    if (!(key == cached_key_)) {
        std::vector<frame_info> profiles;
        for (std::uint16_t i = 0; i < header.profile_count; ++i) {
            const std::uint32_t index = header.top_profile_no + i;
            // For each profile, the values are first_frame_no + index, the batch number, index *
            // encoder_step, and the batch number in the high 32 bits over the index. For example,
            // batch 3 with first frame 5 gives profile index 2 the frame 7, encoder 20 and
            // 0x0000000300000002.
            profiles.push_back({first_frame_no + index, header.batch_no, index * encoder_step,
                                std::uint64_t{header.batch_no} << 32 | index});
        }
        cached_block_ = batch_block(measured_profile(intensity), profiles, intensity);
        cached_key_ = key;
    }
    answer.body.push_back(cached_block_);  // a copy: faults may change what is sent
    answer.batch_profiles = true;
    // Marks the client quiet from when the block was built; batch_profiles_sent marks it again
    // once the block has been sent.
    batches_quiet_since_ = std::chrono::steady_clock::now();
    return answer;
}

void sensor_state::set_register(std::uint32_t index, std::uint32_t value) {
    std::lock_guard<std::mutex> hold(mutex_);
    registers_.set(index, value);
}

std::uint32_t sensor_state::get_register(std::uint32_t index) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return registers_.get(index);
}

void sensor_state::script_reads(std::uint32_t field, std::vector<std::uint32_t> values) {
    std::lock_guard<std::mutex> hold(mutex_);
    registers_.script(field, std::move(values));
}

void sensor_state::clear_scripts() {
    std::lock_guard<std::mutex> hold(mutex_);
    registers_.clear_scripts();
}

void sensor_state::set_laser_model(const laser_model& model) {
    std::lock_guard<std::mutex> hold(mutex_);
    model_record_ = model.encode();
    // peaks_ is recomputed here so data blocks follow the new model at once.
    peaks_ = emulator::raw_peaks(scene_, model);
}

laser_model sensor_state::get_laser_model() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return laser_model::decode(model_record_.data());
}

bytes sensor_state::model_record() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return model_record_;
}

void sensor_state::set_calibration(const calibration_table& table) {
    std::lock_guard<std::mutex> hold(mutex_);
    calibration_ = table;
}

calibration_table sensor_state::calibration() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return calibration_;
}

bytes sensor_state::identity_block() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return identity_;
}

void sensor_state::set_identity_block(const bytes& block) {
    std::lock_guard<std::mutex> hold(mutex_);
    identity_ = block;
    // Identity blocks are padded or truncated to 512 bytes, so identity writes and reads keep
    // their size.
    identity_.resize(identity_size, 0);
}

bytes sensor_state::mask_block(bool permanent) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return permanent ? mask_permanent_ : mask_working_;
}

void sensor_state::set_mask_block(bool permanent, const bytes& block) {
    std::lock_guard<std::mutex> hold(mutex_);
    bytes& target = permanent ? mask_permanent_ : mask_working_;
    target = block;
    // Both mask copies stay at 256 bytes whatever length is given.
    target.resize(record_block_size, 0);
}

register_store::program sensor_state::stored_program(int number) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return registers_.stored_program(number);
}

void sensor_state::set_stored_program(int number, const register_store::program& values) {
    std::lock_guard<std::mutex> hold(mutex_);
    registers_.set_stored_program(number, values);
}

int sensor_state::active_program() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return registers_.active_program();
}

void sensor_state::set_io_status(std::uint16_t word, std::uint32_t value) {
    std::lock_guard<std::mutex> hold(mutex_);
    io_word_ = word;
    io_value_ = value;
}

void sensor_state::set_scene(const scene& what) {
    std::lock_guard<std::mutex> hold(mutex_);
    scene_ = what;
    peaks_ = emulator::raw_peaks(scene_, laser_model::decode(model_record_.data()));
}

std::vector<std::uint32_t> sensor_state::raw_peaks() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return peaks_;
}

void sensor_state::set_profile_token(const std::string& token) {
    std::lock_guard<std::mutex> hold(mutex_);
    profile_token_ = token;
}

std::uint32_t sensor_state::add_batch(const batch_plan& plan) {
    std::lock_guard<std::mutex> hold(mutex_);
    return add_batch_locked(plan);
}

// Expects mutex_ to be held already; shared by add_batch and trigger. The IO frame counter
// register takes the new batch number.
std::uint32_t sensor_state::add_batch_locked(const batch_plan& plan) {
    const std::uint32_t number = batches_.add(plan);
    registers_.set(reg_frame_counter, number);
    batches_quiet_since_ = std::chrono::steady_clock::now();
    return number;
}

std::optional<batch_plan> sensor_state::trigger() {
    std::lock_guard<std::mutex> hold(mutex_);
    if (registers_.get(reg_batch_mode) != 1) return std::nullopt;
    batch_plan plan;
    // The profile count is register 293 truncated to 16 bits.
    plan.profiles = static_cast<std::uint16_t>(registers_.get(reg_batch_points));
    plan.has_intensity = registers_.get(reg_batch_content) == 1;
    plan.number = add_batch_locked(plan);
    // Only the batches still kept need their first frame.
    for (auto kept = first_frames_.begin(); kept != first_frames_.end();)
        kept = batches_.find(kept->first) ? std::next(kept) : first_frames_.erase(kept);
    // Frame numbers run on across triggers: a first trigger of 100 profiles starts at 1 and the
    // next starts at 101.
    first_frames_[plan.number] = triggered_frames_ + 1;
    triggered_frames_ += plan.profiles;
    return plan;
}

void sensor_state::batch_profiles_sent() {
    std::lock_guard<std::mutex> hold(mutex_);
    batches_quiet_since_ = std::chrono::steady_clock::now();
}

std::chrono::steady_clock::time_point sensor_state::batches_quiet_since() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return batches_quiet_since_;
}

bool sensor_state::append_profiles(std::uint32_t number, std::uint16_t more) {
    std::lock_guard<std::mutex> hold(mutex_);
    return batches_.append(number, more);
}

bool sensor_state::commit_batch(std::uint32_t number) {
    std::lock_guard<std::mutex> hold(mutex_);
    return batches_.commit(number);
}

void sensor_state::set_batch_block_limit(std::uint16_t profiles) {
    std::lock_guard<std::mutex> hold(mutex_);
    batch_block_limit_ = profiles;
}

void sensor_state::set_batch_capacity(std::size_t batches) {
    std::lock_guard<std::mutex> hold(mutex_);
    batches_.set_capacity(batches);
}

// Does not advance frames_sent_; each word is derived from number, so number 4 gives encoder 40
// and timestamp 4.
profile_frame sensor_state::stream_frame(std::uint32_t number, bool intensity) const {
    std::lock_guard<std::mutex> hold(mutex_);
    profile_frame frame = measured_profile(intensity);
    frame.info.word0 = number;
    frame.info.word1 = number;
    frame.info.encoder = number * encoder_step;
    frame.info.timestamp = number;
    return frame;
}

}  // namespace emulator
