// The high-speed data connection of one device: the sensor streams batches of profile frames
// on it. A receive thread cuts the stream into messages; a processing thread turns frames
// into profiles with the command connection's processor, keeps the current batch and hands
// it to the caller's callbacks at its end. A rolling mode lets the caller drain the batch
// while it arrives and stops the measurement after a set number of frames.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "corvane/trq5_records.h"
#include "corvane/trq5_result_codes.h"
#include "sdk/algo/profile_stream.h"
#include "sdk/net/batch_queue.h"
#include "sdk/net/linelaser_client.h"

class laserclient_cmd;

// What the one-time batch handlers receive at a batch end.
using batch_end_info = TRQ5_2_BATCH_INFO;

class laserclient_height {
  public:
    using batch_function = std::function<void(const batch_end_info*, int*)>;

    static constexpr int code_connect_failed = TRQ5_ERR_CONNECT;
    static constexpr int code_drained = -100;
    static constexpr int status_complete = 0x10000;
    static constexpr int status_incomplete = 8;
    static constexpr int queue_capacity = 10000;
    static constexpr int roll_collecting = 0;
    static constexpr int roll_batch_end = 1;
    static constexpr int roll_point_reached = 2;

    laserclient_height();
    ~laserclient_height();
    laserclient_height(const laserclient_height&) = delete;
    laserclient_height& operator=(const laserclient_height&) = delete;

    // 0, or TRQ5_ERR_CONNECT. Threads of an earlier connect are ended first.
    int connect(int device_id, const std::string& ip, int port, int callback_value,
                laserclient_cmd* command);
    // Always 0. Not from within a callback: it waits for the processing thread.
    int disconnect();
    bool is_open() const;

    void set_data_callback(TRQ5_2_HIGHSPEED_CALLBACK callback);
    void set_batch_handler(TRQ5_2_BATCH_HANDLER handler);
    void set_batch_function(batch_function handler);
    void set_rolling(bool on);
    bool rolling() const { return rolling_.load() == 1; }
    // Frames after which a rolling batch stops the measurement; 0 or less: no limit.
    void set_batch_roll_profile_point(int frames);
    int roll_state() const { return roll_state_.load(); }

    // Moves up to `count` stored profiles (all when negative) into the arrays (count x width
    // heights and intensities, count encoder values and word1 values widened to 64 bits) and
    // removes them from the stores; later profiles stay for the next read. Returns the
    // profiles moved; 0 or code_drained (the batch is over) when none are stored.
    int get_batch_roll_data(std::int32_t* heights, std::uint8_t* intensities,
                            std::int32_t* encoders, std::uint64_t* word1s, int count);

    // The stores from the first row of the Y ROI on; `count` gets the entries from there.
    // Null and 0 when nothing is stored there. Valid until the next stored frame or batch start.
    std::int32_t* get_batch_profile_point(int* count);
    std::uint8_t* get_batch_intensity_point(int* count);
    std::int32_t* get_batch_encoder_point(int* count);
    std::int32_t* get_batch_word1_point(int* count);
    std::uint64_t* get_batch_timestamps(int* count);

    // Frame messages lost to queue overflow since construction.
    std::uint64_t dropped_frames() const { return queue_.dropped(); }

    // Kept here by the kit's interface while a rolling batch runs.
    std::atomic<int> saved_register_value{0};

  private:
    void th_recv_batchdatas();
    void th_deal_batchdatas();
    void handle_message(profile_stream& frames, const batch_queue::message& message);
    // Hands a frame to the profile pool; a message too short for a frame is only counted.
    void take_frame(profile_stream& frames, const batch_queue::message& message,
                    std::size_t offset);
    // Finishes a frame that comes back from the pool (in frame order) and stores it.
    void store_frame(profile_stream::frame& frame);
    void apply_rolling_stop(profile_stream& frames);
    void start_batch();
    void finish_batch();
    int width();
    template <typename T>
    T* store_from_y_roi(std::vector<T>& store, std::size_t per_profile, int* count);

    std::shared_ptr<linelaser_client> socket_ = std::make_shared<linelaser_client>();

    std::atomic<std::uint8_t> rolling_{0};
    std::mutex data_mutex_;
    std::atomic<int> roll_state_{roll_collecting};
    std::atomic<int> profile_point_{0};

    // Processing thread only.
    std::uint32_t announced_frames_ = 0;
    std::uint32_t info_value_ = 0;
    int frame_count_ = 0;
    std::uint64_t frames_lost_ = 0;  // in the current batch

    int device_id_ = 0;
    int callback_value_ = 0;

    std::atomic<TRQ5_2_HIGHSPEED_CALLBACK> data_callback_{nullptr};
    std::atomic<TRQ5_2_BATCH_HANDLER> batch_handler_{nullptr};
    batch_function batch_function_;  // under data_mutex_

    laserclient_cmd* command_ = nullptr;
    std::thread recv_thread_;
    std::thread deal_thread_;
    std::atomic<bool> running_{false};

    // Under data_mutex_.
    std::vector<std::int32_t> heights_;
    std::vector<std::uint8_t> intensities_;
    std::vector<std::int32_t> encoders_;
    std::vector<std::int32_t> word1s_;
    std::vector<std::uint64_t> timestamps_;
    int points_per_profile_ = 0;
    int last_word0_ = 0;

    batch_queue queue_{queue_capacity};
};
