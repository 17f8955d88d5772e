// Everything the sensor knows, and its answer to each command frame. Thread-safe: tests set
// it up while a connection thread answers the kit.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "emulator/batch_memory.h"
#include "emulator/calibration_table.h"
#include "emulator/data_blocks.h"
#include "emulator/laser_model.h"
#include "emulator/register_store.h"
#include "emulator/scene.h"

namespace emulator {

constexpr std::uint8_t command_write = 160;
constexpr std::uint8_t command_read = 161;
constexpr std::size_t frame_size = 11;

// What the sensor sends for one received frame: an 11-byte reply (unless has_reply is false,
// as for a data request) and body sections in order.
struct exchange {
    bool has_reply = true;
    bytes reply;
    std::vector<bytes> body;
    bool batch_profiles = false;  // the body carries profiles of a batch
    enum class measurement { unchanged, start, stop } measure = measurement::unchanged;
};

class sensor_state {
  public:
    sensor_state();

    // Bytes of payload that follow a frame with these fields (block writes).
    static std::size_t payload_size(std::uint8_t command, std::uint32_t reg, std::uint32_t value);
    exchange handle(std::uint8_t command, std::uint32_t reg, std::uint32_t value,
                    const bytes& payload);

    void set_register(std::uint32_t index, std::uint32_t value);
    std::uint32_t get_register(std::uint32_t index) const;
    // Successive reads of the register field answer these values (batch positioning included).
    void script_reads(std::uint32_t field, std::vector<std::uint32_t> values);
    void clear_scripts();

    void set_laser_model(const laser_model& model);
    laser_model get_laser_model() const;
    bytes model_record() const;  // the 82 bytes as stored (what a model write sent)
    void set_calibration(const calibration_table& table);
    calibration_table calibration() const;
    bytes identity_block() const;  // 512 bytes
    void set_identity_block(const bytes& block);
    bytes mask_block(bool permanent) const;  // 256 bytes: working or permanent copy
    void set_mask_block(bool permanent, const bytes& block);
    register_store::program stored_program(int number) const;
    void set_stored_program(int number, const register_store::program& values);
    int active_program() const;
    // The raw read of register 300 answers the word in reply bytes 1 (low) and 2 (high) and
    // the value in bytes 5 to 8, lowest byte first.
    void set_io_status(std::uint16_t word, std::uint32_t value);

    void set_scene(const scene& what);
    std::vector<std::uint32_t> raw_peaks() const;
    void set_profile_token(const std::string& token);  // "algdat3" by default

    // Adds a batch to the memory and moves the IO frame counter (register 294) to its number.
    std::uint32_t add_batch(const batch_plan& plan);
    bool append_profiles(std::uint32_t number, std::uint16_t more);
    bool commit_batch(std::uint32_t number);
    void set_batch_block_limit(std::uint16_t profiles);  // profiles per batch block, 1000
    // Batches kept before the oldest is dropped, 64; with 1 a read from the start of the
    // memory always finds the newest batch.
    void set_batch_capacity(std::size_t batches);
    // The IO trigger. In batch mode (287 = 1) it leaves a finished batch of register 293
    // profiles, with intensities while the batch content (318) is 1, and returns its plan; in
    // profile mode it leaves nothing. Its profiles' frame numbers run on from the previous
    // triggered batch's, as the sensor's frame counter does.
    std::optional<batch_plan> trigger();
    // When a batch was last added or last sent profiles in a batch read: a client reading
    // batches has been quiet since.
    std::chrono::steady_clock::time_point batches_quiet_since() const;
    // A batch block has reached the client's socket: the client is quiet from now on, however
    // long the block took to send.
    void batch_profiles_sent();

    // One profile frame of the data connection, numbered from 1 within its batch.
    profile_frame stream_frame(std::uint32_t number, bool intensity) const;

  private:
    exchange read_register(std::uint32_t reg, std::uint32_t value);
    exchange write_register(std::uint32_t reg, std::uint32_t value);
    exchange block_command(std::uint8_t command, std::uint32_t reg, std::uint32_t value,
                           const bytes& payload);
    exchange data_block();
    exchange batch_read();
    frame_info next_frame_info();
    std::uint32_t add_batch_locked(const batch_plan& plan);
    profile_frame measured_profile(bool intensity) const;

    mutable std::mutex mutex_;
    register_store registers_;
    bytes model_record_;
    calibration_table calibration_;
    bytes identity_;
    bytes mask_working_;
    bytes mask_permanent_;
    batch_memory batches_;
    std::uint16_t batch_block_limit_ = 1000;
    // What the last batch block was built of, and the block.
    struct batch_block_key {
        std::uint32_t batch_no = 0;
        std::uint32_t first_frame_no = 0;
        std::uint16_t top_profile_no = 0;
        std::uint16_t profile_count = 0;
        bool has_intensity = false;
        std::vector<std::uint32_t> peaks;
        bool operator==(const batch_block_key& other) const {
            return batch_no == other.batch_no && first_frame_no == other.first_frame_no &&
                   top_profile_no == other.top_profile_no && profile_count == other.profile_count &&
                   has_intensity == other.has_intensity && peaks == other.peaks;
        }
    };
    batch_block_key cached_key_;
    bytes cached_block_;
    std::uint32_t triggered_frames_ = 0;
    std::map<std::uint32_t, std::uint32_t> first_frames_;  // of the triggered batches kept
    std::chrono::steady_clock::time_point batches_quiet_since_;
    scene scene_;
    std::vector<std::uint32_t> peaks_;
    std::string profile_token_ = "algdat3";
    std::uint16_t io_word_ = 0xFF00;  // every input inactive (bit set)
    std::uint32_t io_value_ = 0;
    std::uint32_t frames_sent_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

bytes reply_frame(std::uint8_t command, std::uint32_t reg, std::uint32_t value);

}  // namespace emulator
