/*
 * Runs the command connection to one sensor: each request is an 11-byte frame, answered by an
 * 11-byte echo and sometimes followed by a body. Two mutexes order the traffic. io_mutex, taken
 * through lock_socket, covers one frame exchange on the socket. trans_mutex covers a whole
 * transaction in trtcp_get and set_regkey, which call the io-locked send_recv or send_cmd and then
 * receive the body under trans_mutex alone. Read replies and write echoes update the register
 * cache in settings. close takes trans_mutex before io_mutex, so a running transaction finishes
 * before the socket goes.
 */
#include "sdk/net/laserclient_cmd.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "corvane/trq5_result_codes.h"
#include "sdk/net/frame_codec.h"
#include "sdk/net/kit_pauses.h"
#include "sdk/net/sdk_tools.h"
#include "sdk/net/sensor_registers.h"
#include "sdk/net/trq5_stop_watch.h"

namespace {

// How long socket_connect may wait for the connection to come up.
constexpr int connect_wait_ms = 3000;
constexpr int reply_wait_passes = 50;
constexpr int flush_recv_timeout_ms = 5;
// A raw transfer of at least this many bytes gets the long pause.
constexpr int raw_long_transfer_bytes = 32;
// sizeof counts the trailing NUL, hence the minus one: body_end_size is 6.
constexpr char body_end[] = ",end\r\n";
constexpr std::size_t body_end_size = sizeof body_end - 1;

void sleep_ms(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Milliseconds since the watch last (re)started, measured as one interval: stopping it on
// every short pass would truncate each pass to whole milliseconds, and a receive loop that
// spins faster than that would never reach its time-out.
long long ms_since_start(const trq5_stop_watch& watch) {
    trq5_stop_watch interval = watch;
    interval.stop();
    return static_cast<long long>(interval.elapsed_ms());
}

void print_timeout() { std::printf("recv tcp time out \n"); }

void log_traffic(const char* label, const unsigned char* bytes, std::size_t count) {
    sdk_tools& tools = get_sdk_tools();
    if (!tools.log_enabled.load()) return;
    tools.log(label + sdk_tools::hex_dump(bytes, static_cast<int>(count), ""));
}

// A blocking send on Linux may stop short (signal, send time-out); the sensor needs it all.
bool send_all(platform::socket_handle handle, const unsigned char* bytes, std::size_t count) {
    std::size_t sent = 0;
    while (sent < count) {
        const long n = platform::socket_send(handle, bytes + sent, count - sent);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// The sub area goes in the high 16 bits and the length in the low 16; e.g. sub 3 with length
// 0x12345 gives 0x00032345, so the length's upper bits are dropped.
std::uint32_t block_register(std::uint32_t sub, std::uint32_t length) {
    return (sub << 16) | (length & 0xFFFF);
}

}  // namespace

// ops gets this connection; rx_buf is sized once and reused for every body receive.
laserclient_cmd::laserclient_cmd() : rx_buf(rx_buf_size), ops(this) {
    processor.attach(&settings, &model);
}

laserclient_cmd::~laserclient_cmd() { close(); }

bool laserclient_cmd::connect(int device_id, const char* address, int tcp_port) {
    id = device_id;
    // A null address is stored as an empty string.
    ip = address ? address : "";
    port = tcp_port;
    return open_socket();
}

bool laserclient_cmd::open_socket() {
    // Stored even when the attempt fails: the socket counts as open until the next close.
    const platform::socket_handle handle = platform::socket_open_tcp();
    sock.store(handle);
    if (platform::socket_connect(handle, ip, port, connect_wait_ms) !=
        platform::connect_result::connected) {
        std::printf("connect failed!\n");
        return false;
    }
    std::printf("connect success!\n");
    // The time-outs set here limit every later send and receive on this socket to timeout_ms;
    // no-delay sends each small frame at once.
    platform::socket_set_nodelay(handle, true);
    platform::socket_set_recv_timeout(handle, timeout_ms);
    platform::socket_set_send_timeout(handle, timeout_ms);
    return true;
}

int laserclient_cmd::reconnect() {
    get_sdk_tools().log("reconn...");
    // Under io_mutex: Linux hands a closed descriptor number out again at once, so no frame
    // may be on its way while the socket changes.
    std::lock_guard<std::mutex> guard(io_mutex);
    // The old descriptor is released before the pauses and the new connect; 1 or 0 tells whether
    // the new socket connected.
    close_socket();
    sleep_ms(kit_pauses.reconnect);
    const bool connected = open_socket();
    sleep_ms(kit_pauses.reconnect);
    return connected ? 1 : 0;
}

void laserclient_cmd::close() {
    // A body is received under trans_mutex alone. The descriptor is closed only when no exchange
    // runs: a receive still on its way would read from whatever socket Linux hands the number
    // to next. Shutting the socket down first ends such a receive without its time-out.
    platform::socket_shutdown(sock.load());
    std::lock_guard<std::mutex> exchange(trans_mutex);
    std::lock_guard<std::mutex> guard(io_mutex);
    close_socket();
}

void laserclient_cmd::close_socket() {
    // exchange leaves no_socket behind, so a second close finds nothing to close and reports 0.
    const platform::socket_handle handle = sock.exchange(platform::no_socket);
    const int result = handle == platform::no_socket ? 0 : platform::socket_close(handle);
    std::cout << "client close =" << result << std::endl;
}

void laserclient_cmd::flush_recv() {
    const platform::socket_handle handle = sock.load();
    if (handle == platform::no_socket) return;
    // A 5 ms receive time-out turns the drain into a quick poll that ends once the sensor goes
    // quiet; the loop also ends after timeout_ms in total.
    platform::socket_set_recv_timeout(handle, flush_recv_timeout_ms);
    unsigned char scratch[4096];
    // Bounded, so that a peer that never stops sending cannot hold the caller forever.
    const trq5_stop_watch watch;
    while (platform::socket_recv(handle, scratch, sizeof scratch) > 0 &&
           ms_since_start(watch) <= timeout_ms) {
    }
    // Restores the normal receive time-out for the next exchange.
    platform::socket_set_recv_timeout(handle, timeout_ms);
}

int laserclient_cmd::get_id() const { return id; }

void laserclient_cmd::set_timeout(int ms) { timeout_ms = ms; }

platform::socket_handle laserclient_cmd::lock_socket(std::unique_lock<std::mutex>& lock) {
    // With no socket the mutex is not taken and the lock stays empty.
    if (sock.load() == platform::no_socket) return platform::no_socket;
    lock = std::unique_lock<std::mutex>(io_mutex);
    // A close may have come in while this thread waited for the lock.
    return sock.load();
}

int laserclient_cmd::send_frame_locked(platform::socket_handle handle, std::uint8_t command,
                                       std::uint32_t reg, std::uint32_t value,
                                       const byte_vector* payload) {
    command_frame frame = frame_codec::build_frame(command, reg, value);
    // A payload follows the 11 frame bytes in the same send.
    if (payload) frame.bytes.insert(frame.bytes.end(), payload->begin(), payload->end());
    log_traffic("send to laser: ", frame.bytes.data(), frame.bytes.size());
    // Callers treat any nonzero result as an error and return it at once.
    return send_all(handle, frame.bytes.data(), frame.bytes.size()) ? TRQ5_OK : TRQ5_ERR_SEND;
}

std::size_t laserclient_cmd::read_reply(platform::socket_handle handle, unsigned char* reply) {
    // The first receive waits out the socket time-out; the rest of the 11 bytes must follow within
    // timeout_ms. The count may be below 11, or 0 when nothing came.
    long n = platform::socket_recv(handle, reply, frame_codec::frame_size);
    if (n <= 0) return 0;
    std::size_t have = static_cast<std::size_t>(n);
    const trq5_stop_watch watch;
    while (have < frame_codec::frame_size) {
        const long long left = timeout_ms - ms_since_start(watch);
        if (left <= 0 || platform::socket_wait_readable(handle, static_cast<int>(left)) != 1) break;
        n = platform::socket_recv(handle, reply + have, frame_codec::frame_size - have);
        if (n <= 0) break;
        have += static_cast<std::size_t>(n);
    }
    return have;
}

int laserclient_cmd::reply_wait(platform::socket_handle handle) {
    const trq5_stop_watch watch;
    unsigned char late[frame_codec::frame_size];
    // Up to 50 passes with a pause between them, cut short by timeout_ms; whatever the passes
    // find, the exchange reports a time-out.
    for (int pass = 0; pass < reply_wait_passes; ++pass) {
        if (ms_since_start(watch) > timeout_ms) break;
        // A late reply is consumed whole, so that the next exchange reads its own.
        if (read_reply(handle, late) > 0) break;
        sleep_ms(kit_pauses.reply_wait);
    }
    print_timeout();
    return TRQ5_ERR_TIMEOUT;
}

int laserclient_cmd::exchange_locked(platform::socket_handle handle, std::uint8_t command,
                                     std::uint32_t reg, std::uint32_t value, int delay_ms,
                                     const byte_vector* payload, unsigned char* reply,
                                     std::size_t* count) {
    if (const int code = send_frame_locked(handle, command, reg, value, payload)) return code;
    sleep_ms(delay_ms);
    *count = read_reply(handle, reply);
    // A reply of 1 to 10 bytes counts as received here and fails the length check later; only an
    // empty read goes to reply_wait.
    return *count == 0 ? reply_wait(handle) : TRQ5_OK;
}

int laserclient_cmd::send_recv(std::uint8_t command, std::uint32_t reg, std::uint32_t& value,
                               int delay_ms) {
    std::unique_lock<std::mutex> lock;
    const platform::socket_handle handle = lock_socket(lock);
    if (handle == platform::no_socket) return TRQ5_ERR_NO_SOCKET;
    unsigned char reply[frame_codec::frame_size];
    std::size_t count = 0;
    if (const int code =
            exchange_locked(handle, command, reg, value, delay_ms, nullptr, reply, &count))
        return code;
    log_traffic("recv from laser : ", reply, count);
    frame_reply fields;
    // A short reply and an echo that names another register both give TRQ5_ERR_MALFORMED.
    if (frame_codec::check_reply(reply, count, reg, &fields) != reply_check::ok)
        return TRQ5_ERR_MALFORMED;
    // Only read replies go into the register cache; value takes the echoed value for any command.
    if (command == cmd_read) settings.set_regvals(reg, fields.value);
    value = fields.value;
    return TRQ5_OK;
}

int laserclient_cmd::trtcp_set(std::uint8_t command, std::uint32_t reg, std::uint32_t& value,
                               int delay_ms, const byte_vector* payload) {
    std::unique_lock<std::mutex> lock;
    const platform::socket_handle handle = lock_socket(lock);
    if (handle == platform::no_socket) return TRQ5_ERR_NO_SOCKET;
    unsigned char reply[frame_codec::frame_size];
    std::size_t count = 0;
    if (const int code =
            exchange_locked(handle, command, reg, value, delay_ms, payload, reply, &count))
        return code;
    frame_reply fields;
    const reply_check check = frame_codec::check_reply(reply, count, reg, &fields);
    // Unlike send_recv, the log line is written only for a full-length reply, including one that
    // names another register.
    if (check == reply_check::wrong_length) return TRQ5_ERR_MALFORMED;
    log_traffic("trtcp_set recv to laser: ", reply, count);
    if (check == reply_check::wrong_register) return TRQ5_ERR_MALFORMED;
    // Cached only once the echo names the register written.
    if (command == cmd_write) settings.set_regvals(fields.reg, fields.value);
    value = fields.value;
    return TRQ5_OK;
}

// Appends the reply to out unchecked, including a partial reply of fewer than 11 bytes.
int laserclient_cmd::send_recv_raw(std::uint8_t command, std::uint32_t reg, byte_vector& out) {
    std::unique_lock<std::mutex> lock;
    const platform::socket_handle handle = lock_socket(lock);
    if (handle == platform::no_socket) return TRQ5_ERR_NO_SOCKET;
    if (const int code = send_frame_locked(handle, command, reg, 0, nullptr)) return code;
    sleep_ms(kit_pauses.raw_reply);
    unsigned char reply[frame_codec::frame_size];
    const std::size_t count = read_reply(handle, reply);
    if (count == 0) {
        print_timeout();
        return TRQ5_ERR_TIMEOUT;
    }
    out.insert(out.end(), reply, reply + count);
    return TRQ5_OK;
}

int laserclient_cmd::send_frame(std::uint8_t command, std::uint32_t reg, std::uint32_t value) {
    std::unique_lock<std::mutex> lock;
    const platform::socket_handle handle = lock_socket(lock);
    if (handle == platform::no_socket) return TRQ5_ERR_NO_SOCKET;
    return send_frame_locked(handle, command, reg, value, nullptr);
}

int laserclient_cmd::send_recv_block(std::uint8_t command, std::uint32_t sub, std::uint32_t length,
                                     std::uint32_t& value, int delay_ms) {
    return send_recv(command, block_register(sub, length), value, delay_ms);
}

int laserclient_cmd::send_cmd(std::uint8_t command, std::uint32_t reg, std::uint32_t value,
                              int delay_ms, const byte_vector* payload) {
    return trtcp_set(command, reg, value, delay_ms, payload);
}

int laserclient_cmd::send_block_cmd(std::uint8_t command, std::uint32_t sub, std::uint32_t length,
                                    std::uint32_t value, int delay_ms, const byte_vector* payload) {
    return send_cmd(command, block_register(sub, length), value, delay_ms, payload);
}

int laserclient_cmd::trtcp_set_block(std::uint8_t command, std::uint32_t sub, std::uint32_t length,
                                     std::uint32_t& value, int delay_ms,
                                     const byte_vector* payload) {
    return trtcp_set(command, block_register(sub, length), value, delay_ms, payload);
}

int laserclient_cmd::trtcp_get(std::uint32_t reg, std::uint32_t& value, int delay_ms,
                               bool want_body, byte_vector* body, int body_length) {
    // trans_mutex is held over both the frame exchange and the body, so no other transaction's
    // frame can come between them.
    std::lock_guard<std::mutex> guard(trans_mutex);
    int result = send_recv(cmd_read, reg, value, delay_ms);
    get_sdk_tools().log("trtcp_get res = " + std::to_string(result));
    if (result == TRQ5_OK && want_body) {
        // The batch header register answers with the length of the header that follows.
        const int length =
            reg == sensor_registers::batch_header ? static_cast<int>(value) : body_length;
        result = recv_body(body, length, true);
        get_sdk_tools().log("trtcp_get havebody res = " + std::to_string(result));
    }
    return result;
}

int laserclient_cmd::set_regkey(std::uint32_t reg, std::uint32_t value, byte_vector* body,
                                int delay_ms, bool want_body, int body_length) {
    std::lock_guard<std::mutex> guard(trans_mutex);
    get_sdk_tools().log("set_regkey res");
    int result = send_cmd(cmd_write, reg, value, delay_ms, nullptr);
    if (result == TRQ5_OK && want_body) result = recv_body(body, body_length, true);
    return result;
}

int laserclient_cmd::read_user_regs() {
    int result = TRQ5_ERR_TIMEOUT;
    std::uint32_t word = 0;  // each request carries the previous register's value
    for (const tr_laser_reg::regvals& entry : settings.get_user_regvals()) {
        // The first failing register stops the loop with its code; with no user registers the
        // result stays TRQ5_ERR_TIMEOUT.
        result = trtcp_get(entry.reg, word, kit_pauses.register_read, false, nullptr, 0);
        if (result != TRQ5_OK) return result;
    }
    return result;
}

int laserclient_cmd::recv_body(byte_vector* out, int length, bool end_test) {
    // A null out returns at once without reading from the socket.
    if (!out) return TRQ5_OK;
    out->clear();
    if (length == 0) return TRQ5_OK;
    if (length < 0) return TRQ5_ERR_MALFORMED;  // a length read from the sensor beyond any body
    const platform::socket_handle handle = sock.load();
    const std::size_t wanted = static_cast<std::size_t>(length);
    const std::size_t chunk = std::min(wanted, rx_buf_size);
    // With the end test a body may run past its length up to its terminator, but by no more
    // than one chunk.
    const std::size_t most = wanted + rx_buf_size;
    trq5_stop_watch watch;
    for (;;) {
        // Without the end test, each read asks at most for the bytes still missing, so the body
        // never takes bytes of the next message.
        const std::size_t ask = end_test ? chunk : std::min(chunk, wanted - out->size());
        const long n = platform::socket_recv(handle, rx_buf.data(), ask);
        if (n <= 0) {
            // A closed or broken socket brings nothing more: no use waiting out the time-out.
            if (n == platform::io_timeout && ms_since_start(watch) <= timeout_ms) continue;
            print_timeout();
            return TRQ5_ERR_TIMEOUT;
        }
        // Restarted on each arrival, so timeout_ms limits the silence between pieces, not the
        // whole body.
        watch.restart();
        const unsigned char* bytes = rx_buf.data();
        out->insert(out->end(), bytes, bytes + n);
        if (out->size() < wanted) continue;
        if (end_test && out->size() != wanted) {
            const bool terminated =
                static_cast<std::size_t>(n) >= body_end_size &&
                std::memcmp(bytes + n - body_end_size, body_end, body_end_size) == 0;
            if (!terminated) {
                if (out->size() <= most) continue;
                // Drains what is still queued, so that the next exchange does not read the rest of
                // this body as its reply.
                flush_recv();
                return TRQ5_ERR_MALFORMED;
            }
        }
        break;
    }
    get_sdk_tools().log("recv body len: " + std::to_string(out->size()));
    return TRQ5_OK;
}

int laserclient_cmd::recv_until(byte_vector* out, const char* terminator, int terminator_length,
                                int wait_ms, int min_length, std::size_t max_length) {
    out->clear();
    // A negative terminator length or min_length counts as 0; least keeps the terminator
    // comparison inside the bytes received.
    const std::size_t end_size = static_cast<std::size_t>(std::max(terminator_length, 0));
    const std::size_t least = std::max(static_cast<std::size_t>(std::max(min_length, 0)), end_size);
    byte_vector buffer(rx_buf_size);
    trq5_stop_watch watch;
    for (;;) {
        const long n = platform::socket_recv(sock.load(), buffer.data(), buffer.size());
        if (n <= 0) {
            if (ms_since_start(watch) >= wait_ms) {
                // Start the next transaction on a fresh connection with nothing queued.
                reconnect();
                flush_recv();
                sleep_ms(kit_pauses.after_receive_reconnect);
                return TRQ5_ERR_TIMEOUT;
            }
            sleep_ms(kit_pauses.receive_retry);
            continue;
        }
        watch.restart();
        out->insert(out->end(), buffer.data(), buffer.data() + n);
        // max_length is checked before the terminator, so a message that ends past it still fails.
        if (out->size() > max_length) {
            flush_recv();
            return TRQ5_ERR_MALFORMED;
        }
        if (out->size() < least) continue;
        // Only the end of everything received is compared, so a terminator in the middle of a
        // chunk followed by more bytes does not end the receive.
        if (std::memcmp(out->data() + out->size() - end_size, terminator, end_size) == 0)
            return TRQ5_OK;
    }
}

int laserclient_cmd::recv_until_bytes(byte_vector* out, byte_vector terminator, int wait_ms,
                                      int min_length, std::size_t max_length) {
    return recv_until(out, reinterpret_cast<const char*>(terminator.data()),
                      static_cast<int>(terminator.size()), wait_ms, min_length, max_length);
}

int laserclient_cmd::send_raw(byte_vector bytes) {
    std::unique_lock<std::mutex> lock;
    const platform::socket_handle handle = lock_socket(lock);
    // With no socket this reports a send error, not TRQ5_ERR_NO_SOCKET; on success it returns the
    // byte count of one send, which may be short.
    if (handle == platform::no_socket) return TRQ5_ERR_SEND;
    const long n = platform::socket_send(handle, bytes.data(), bytes.size());
    return n < 0 ? TRQ5_ERR_SEND : static_cast<int>(n);
}

int laserclient_cmd::transfer_raw(const char* bytes, int count, byte_vector* out, bool body_wanted,
                                  int body_size, int delay_ms) {
    std::unique_lock<std::mutex> lock;
    const platform::socket_handle handle = lock_socket(lock);
    if (handle == platform::no_socket) return TRQ5_ERR_NO_SOCKET;
    byte_vector discarded;
    if (!out) out = &discarded;
    out->clear();
    const std::size_t size = static_cast<std::size_t>(std::max(count, 0));
    if (!send_all(handle, reinterpret_cast<const unsigned char*>(bytes), size))
        return TRQ5_ERR_SEND;
    // Example: a 40-byte request with no pause of its own waits raw_long_transfer, and a 20-byte
    // one waits raw_short_transfer.
    if (delay_ms <= 0)
        delay_ms = count >= raw_long_transfer_bytes ? kit_pauses.raw_long_transfer
                                                    : kit_pauses.raw_short_transfer;
    sleep_ms(delay_ms);
    unsigned char reply[frame_codec::frame_size];
    // Anything short of a full 11-byte reply counts as a time-out here.
    if (read_reply(handle, reply) != frame_codec::frame_size) {
        print_timeout();
        return TRQ5_ERR_TIMEOUT;
    }
    out->insert(out->end(), reply, reply + frame_codec::frame_size);
    // These replies always carry a body.
    if (reply[0] == 170 || reply[0] == 172 || reply[0] == 176) body_wanted = true;
    if (!body_wanted) return TRQ5_OK;
    // total is the reply frame plus body_size; a negative body_size counts as no body, and the
    // reply frame alone completes it.
    const std::size_t total = frame_codec::frame_size + std::max(body_size, 0);
    byte_vector buffer(total - frame_codec::frame_size);
    // At most two receives collect the body; bytes still missing after them give TRQ5_ERR_TIMEOUT,
    // and out keeps what arrived.
    for (int pass = 0; pass < 2 && out->size() < total; ++pass) {
        const long n = platform::socket_recv(handle, buffer.data(), total - out->size());
        if (n <= 0) break;
        out->insert(out->end(), buffer.data(), buffer.data() + n);
    }
    if (out->size() < total) {
        print_timeout();
        return TRQ5_ERR_TIMEOUT;
    }
    return TRQ5_OK;
}
