// The command connection of one sensor and the holder of that device's state.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "corvane/trq5_result_codes.h"
#include "corvane/trq5_settings.h"
#include "platform/socket.h"
#include "sdk/algo/profile_processor.h"
#include "sdk/net/batch_header.h"
#include "sdk/net/batch_read_buffers.h"
#include "sdk/net/batch_record.h"
#include "sdk/net/device_ops.h"
#include "sdk/net/serial_info.h"

struct TRQ5_BATCH_RESPONSE;
struct TRQ5_PROFILE_INFO;

class laserclient_cmd {
  public:
    using byte_vector = std::vector<unsigned char>;

    // The codes that every transaction built on this connection passes on unchanged.
    static constexpr int code_no_socket = TRQ5_ERR_NO_SOCKET;
    static constexpr int code_send_failed = TRQ5_ERR_SEND;
    static constexpr int code_malformed = TRQ5_ERR_MALFORMED;
    static constexpr int code_timeout = TRQ5_ERR_TIMEOUT;

    static constexpr std::uint8_t cmd_write = 0xA0;
    static constexpr std::uint8_t cmd_read = 0xA1;
    static constexpr std::size_t rx_buf_size = 10240;

    laserclient_cmd();
    ~laserclient_cmd();
    laserclient_cmd(const laserclient_cmd&) = delete;
    laserclient_cmd& operator=(const laserclient_cmd&) = delete;

    bool connect(int device_id, const char* address, int tcp_port);
    int reconnect();  // 1 connected, 0 not
    // Ends an exchange in progress on another thread at once (its receive fails), then closes
    // the socket once that exchange is over.
    void close();
    void flush_recv();
    int get_id() const;
    // Takes effect on the socket at the next connect.
    void set_timeout(int ms);

    // Frame transfers: each holds io_mutex for one frame and its reply.
    int send_recv(std::uint8_t command, std::uint32_t reg, std::uint32_t& value, int delay_ms);
    int trtcp_set(std::uint8_t command, std::uint32_t reg, std::uint32_t& value, int delay_ms,
                  const byte_vector* payload);
    int send_recv_raw(std::uint8_t command, std::uint32_t reg, byte_vector& out);
    int send_frame(std::uint8_t command, std::uint32_t reg, std::uint32_t value);

    int send_recv_block(std::uint8_t command, std::uint32_t sub, std::uint32_t length,
                        std::uint32_t& value, int delay_ms);
    int send_cmd(std::uint8_t command, std::uint32_t reg, std::uint32_t value, int delay_ms,
                 const byte_vector* payload);
    int send_block_cmd(std::uint8_t command, std::uint32_t sub, std::uint32_t length,
                       std::uint32_t value, int delay_ms, const byte_vector* payload);
    int trtcp_set_block(std::uint8_t command, std::uint32_t sub, std::uint32_t length,
                        std::uint32_t& value, int delay_ms, const byte_vector* payload);

    // Register transactions: each holds trans_mutex for the whole exchange.
    int trtcp_get(std::uint32_t reg, std::uint32_t& value, int delay_ms, bool want_body,
                  byte_vector* body, int body_length);
    int set_regkey(std::uint32_t reg, std::uint32_t value, byte_vector* body, int delay_ms,
                   bool want_body, int body_length);
    int read_user_regs();

    // Receives that run under the caller's trans_mutex.
    // A body of `length` bytes; with the end test a chunk ending in ",end\r\n" also ends a
    // body that has run past its length, by at most one chunk (beyond: TRQ5_ERR_MALFORMED).
    int recv_body(byte_vector* out, int length, bool end_test);
    // Receives until the data ends with the terminator; more than max_length bytes fail
    // with TRQ5_ERR_MALFORMED after the input is flushed.
    int recv_until(byte_vector* out, const char* terminator, int terminator_length, int wait_ms,
                   int min_length, std::size_t max_length);
    int recv_until_bytes(byte_vector* out, byte_vector terminator, int wait_ms, int min_length,
                         std::size_t max_length);
    int send_raw(byte_vector bytes);
    // Sends prepared bytes and reads the reply and, when wanted or announced, its body.
    int transfer_raw(const char* bytes, int count, byte_vector* out, bool body_wanted,
                     int body_size, int delay_ms);

    // Block commands: each exchange holds trans_mutex from its frame to the end of its body.
    int write_identity_block(std::uint32_t sub, const unsigned char* data, int len);
    int write_serial_info(const serial_info& record);
    // Copies the first 82 bytes of the identity block; `sub` is not sent.
    int read_identity_block(std::uint32_t sub, unsigned char* dst);
    // Copies the identity record with its serial text's last byte forced to 0.
    int read_serial_info(serial_info* record);
    // Sends the table in blocks of 32 values; refuses an empty table or a partial block.
    int write_calib_table(std::vector<double> table);
    int read_calib_blocks(std::vector<double>& out);
    // Appends the 128 register values of stored program `program`.
    int read_program_regs(std::vector<std::uint32_t>& out, int program);
    int change_active_program(std::uint8_t program);
    int rewrite_temporary_setting();
    int reflect_setting();
    int get_active_program(std::uint8_t* program);
    int write_laser_model(const tr_laser_reg::laser_model& record);
    int read_laser_model(tr_laser_reg::laser_model* dst);
    // Rows of 10 polynomial coefficients, one row per sensor column.
    int read_calib_table(std::vector<std::vector<double>>& out);
    // Sub 1 writes the mask-area block; other subs send the sub alone.
    int write_user_block(std::uint32_t sub, const unsigned char* data, int len);
    // Reads the mask-area block; `sub` is not sent.
    int read_user_block(std::uint32_t sub, unsigned char* dst, int len);

    // Sequences of block commands and register writes; each exchange locks on its own.
    int write_user_regs(trq5_settings& image);
    int load_program_settings(trq5_settings& image, int program);
    int load_own_program_settings(int program);
    // Writes stored program 15's registers as the user setting, rewrites programs 0 to 14
    // with it and selects program 0; stops at the first failing step with its code.
    int return_to_factory_setting();
    int refresh_laser_model();
    int refresh_calibration();
    trq5_settings& get_settings();
    // The register image's value; nothing is sent.
    std::uint32_t get_cached_reg(std::uint32_t reg);
    // n points `pitch` apart, centred on 0.
    static std::vector<double> make_x_axis(int n, double pitch);
    // Called with false before a setting changes and with true afterwards; nothing to do yet.
    void setting_hook(bool done);

    // Data transactions: writing 1 to register 2 and reading register 319 make the sensor send
    // a data block instead of a reply.
    // One profile: min(count, 4096) heights in 0.01 µm, and the 2048 intensity bytes when the
    // block carries them (otherwise `intensity` is left as it is).
    int get_outline(int* profile, unsigned char* intensity, std::uint32_t count);
    // One camera image with the peak row of n columns in 1/100 row; `rows` receives the
    // image's row count.
    int get_img_and_center(unsigned char* image, std::uint32_t capacity, int* centre,
                           std::uint32_t n, int* rows);
    // Every frame of a multiple-exposure capture, centre lines raw (1/65536 row);
    // `intensities` is replaced only when the sensor sends intensity.
    int recv_to_end(std::vector<byte_vector>& images, std::vector<std::vector<int>>& centres,
                    std::vector<byte_vector>& intensities, int* rows);

    // Batch transactions.
    // Requests one batch block: the header into `header`, the block into `body`; 5002 when
    // the header announces no profiles (the header is decoded then too).
    int recv_batch_data(byte_vector& body, batch_header& header);
    // Reads one block through ops.read_batch (once more after a time-out) and appends its
    // profiles to the record.
    int recv_batch_block(batch_record& record, TRQ5_BATCH_RESPONSE& response,
                         TRQ5_PROFILE_INFO& info);
    // Receives batch record.batch_no (0: the first in the sensor's memory); always 0, the
    // outcome is in the record.
    int recv_one_batch(batch_record& record);
    // Receives the first batch of the sensor's memory into batch_result.
    int receive_batch();
    // Waits until the sensor's batch counter moves on, then receives the next batch into
    // batch_result.
    int recv_batch_all_datas();
    // Receives the record's batch when the sensor has it; 5004 when it does not yet.
    int check_batch_ready(batch_record& record);

    int id = 0;
    int timeout_ms = 5000;  // socket time-outs and every wait of this connection
    // Read by the registry's lookup while another thread may close the connection.
    std::atomic<platform::socket_handle> sock{platform::no_socket};
    batch_record batch_result;
    batch_read_buffers batch_buffers;
    std::string ip = "192.168.0.10";
    int port = 7;
    byte_vector rx_buf;
    std::mutex io_mutex;
    std::mutex trans_mutex;
    device_ops ops;
    trq5_settings settings;
    profile_processor processor;
    tr_laser_reg::laser_model model{};
    // Bounds of the percentage scale that the setting translation maps onto.
    double scale_min = 1.0;
    double scale_max = 3.3;
    int io_frame = -1;  // last IO-triggered frame count seen; -1 before the first read
    int warning = 0;    // pending warning of a batch read, taken by the kit's caller
    // Set by a measurement start, read and cleared by a setting change; threads share it.
    std::atomic<bool> measuring_flag{false};

  private:
    bool open_socket();
    void close_socket();
    // The socket with io_mutex held, or no_socket with nothing locked.
    platform::socket_handle lock_socket(std::unique_lock<std::mutex>& lock);
    int send_frame_locked(platform::socket_handle handle, std::uint8_t command, std::uint32_t reg,
                          std::uint32_t value, const byte_vector* payload);
    // Sends a frame and reads its reply (count > 0) or runs the reply wait.
    int exchange_locked(platform::socket_handle handle, std::uint8_t command, std::uint32_t reg,
                        std::uint32_t value, int delay_ms, const byte_vector* payload,
                        unsigned char* reply, std::size_t* count);
    // Reads one 11-byte reply, waiting within timeout_ms for the rest of a split one.
    std::size_t read_reply(platform::socket_handle handle, unsigned char* reply);
    int reply_wait(platform::socket_handle handle);
    // Asks for the data block; the caller holds trans_mutex and receives the block.
    int request_data_block();
    // Sends a block read request and receives its body of body_length bytes; the caller
    // holds trans_mutex.
    int request_body(std::uint8_t command, std::uint32_t sub, std::uint32_t length,
                     std::uint32_t value, int delay_ms, int body_length, byte_vector& body);
};
