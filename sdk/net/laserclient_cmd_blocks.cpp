// Block commands of the command connection: identity, calibration table, stored programs,
// laser-model record and mask-area block, and the sequences built from them.
#include <algorithm>
#include <cstdio>
#include <string>

#include "corvane/trq5_result_codes.h"
#include "sdk/net/block_body.h"
#include "sdk/net/calibration_body.h"
#include "sdk/net/kit_pauses.h"
#include "sdk/net/laserclient_cmd.h"
#include "sdk/net/sdk_tools.h"

namespace {

// Command codes for the command field; cmd_program, cmd_setting and cmd_user_block each serve
// several methods, told apart by sub-address.
constexpr std::uint8_t cmd_write_identity = 162;
constexpr std::uint8_t cmd_read_identity = 163;
constexpr std::uint8_t cmd_write_calib_block = 169;
constexpr std::uint8_t cmd_read_calib_block = 170;
constexpr std::uint8_t cmd_read_program = 172;
constexpr std::uint8_t cmd_program = 173;
constexpr std::uint8_t cmd_setting = 174;
constexpr std::uint8_t cmd_write_model = 175;
constexpr std::uint8_t cmd_read_model = 176;
constexpr std::uint8_t cmd_read_calib_table = 177;
constexpr std::uint8_t cmd_user_block = 178;

// Sub-addresses of commands 173, 174 and 178.
constexpr std::uint32_t sub_program = 0;
// Both are 1; they mean different things only because they go with different commands.
constexpr std::uint32_t sub_apply = 1;
constexpr std::uint32_t sub_write_user_block = 1;

// change_active_program accepts 0 to last_program; factory_program, the same number, is the
// program return_to_factory_setting reads as its source.
constexpr std::uint8_t last_program = 15;
constexpr int factory_program = 15;
constexpr std::uint32_t rewrite_done = 1;
// Integer division: only whole blocks of block_values values are counted.
constexpr std::uint32_t calib_block_count =
    calibration_body::columns * calibration_body::coefficients / calibration_body::block_values;
constexpr std::size_t model_record_size = sizeof(tr_laser_reg::laser_model);
constexpr int identity_size = static_cast<int>(block_body::identity_size);
constexpr int record_size = static_cast<int>(block_body::record_size);
constexpr int calib_table_size = static_cast<int>(calibration_body::table_size);

}  // namespace

// Sends the header with send_recv_block and, on success, collects a body of body_length bytes; the
// first non-zero code is returned. Callers hold trans_mutex so that no other transaction slips
// between the header and its body.
int laserclient_cmd::request_body(std::uint8_t command, std::uint32_t sub, std::uint32_t length,
                                  std::uint32_t value, int delay_ms, int body_length,
                                  byte_vector& body) {
    if (const int code = send_recv_block(command, sub, length, value, delay_ms)) return code;
    return recv_body(&body, body_length, false);
}

// Only exactly identity_size bytes are accepted, copied into an owned payload before the lock is
// taken.
int laserclient_cmd::write_identity_block(std::uint32_t sub, const unsigned char* data, int len) {
    if (!data || len != identity_size) return TRQ5_ERR_INVALID_ARGUMENT;
    const byte_vector payload(data, data + len);
    std::lock_guard<std::mutex> guard(trans_mutex);
    // The register field carries the sub-address alone; the value names the length.
    return send_cmd(cmd_write_identity, sub, block_body::identity_size, kit_pauses.identity_write,
                    &payload);
}

// Pads the record to identity_size and writes it at sub-address 0. No lock is taken here:
// write_identity_block takes trans_mutex itself, and std::mutex is not recursive.
int laserclient_cmd::write_serial_info(const serial_info& record) {
    const byte_vector payload =
        block_body::padded(&record, sizeof record, block_body::identity_size);
    return write_identity_block(0, payload.data(), identity_size);
}

// The sub-address is ignored; the read always uses 0.
int laserclient_cmd::read_identity_block(std::uint32_t /*sub*/, unsigned char* dst) {
    if (!dst) return TRQ5_ERR_INVALID_ARGUMENT;
    byte_vector body;
    std::lock_guard<std::mutex> guard(trans_mutex);
    if (const int code =
            request_body(cmd_read_identity, 0, 0, 0, kit_pauses.identity_read, identity_size, body))
        return code;
    std::copy_n(body.begin(), model_record_size, dst);
    return TRQ5_OK;
}

// A null record still performs the read; only the copy is skipped.
int laserclient_cmd::read_serial_info(serial_info* record) {
    byte_vector body;
    std::lock_guard<std::mutex> guard(trans_mutex);
    if (const int code =
            request_body(cmd_read_identity, 0, 0, 0, kit_pauses.identity_read, identity_size, body))
        return code;
    if (record) {
        std::copy_n(body.begin(), sizeof *record, reinterpret_cast<unsigned char*>(record));
        // Forcing the last byte to NUL keeps the string inside the field whatever the sensor sent.
        record->serial[sizeof record->serial - 1] = '\0';
    }
    return TRQ5_OK;
}

// The block index goes in the value field, so 3 * block_values values go out as blocks 0, 1 and 2.
// The lock is taken once per block, so other transactions may run between blocks, and a failure
// returns with the earlier blocks already written.
int laserclient_cmd::write_calib_table(std::vector<double> table) {
    // A partial last block would have to be filled with values nobody chose.
    if (table.empty() || table.size() % calibration_body::block_values != 0)
        return TRQ5_ERR_INVALID_ARGUMENT;
    std::uint32_t block = 0;
    for (std::size_t i = 0; i < table.size(); i += calibration_body::block_values, ++block) {
        std::printf("set addr = %d\n", static_cast<int>(block));
        get_sdk_tools().log_print("set addr = " + std::to_string(block));
        const byte_vector payload = calibration_body::encode_block(table.data() + i);
        std::lock_guard<std::mutex> guard(trans_mutex);
        if (const int code = send_block_cmd(cmd_write_calib_block, 0, calibration_body::block_size,
                                            block, kit_pauses.calibration_block_write, &payload))
            return code;
    }
    return TRQ5_OK;
}

// Appends to out without clearing it, one locked transaction per block; on a failure out keeps the
// blocks already read.
int laserclient_cmd::read_calib_blocks(std::vector<double>& out) {
    for (std::uint32_t block = 0; block < calib_block_count; ++block) {
        std::printf("get addr = %d\n", static_cast<int>(block));
        byte_vector body;
        std::lock_guard<std::mutex> guard(trans_mutex);
        if (const int code =
                request_body(cmd_read_calib_block, 0, calibration_body::block_size, block,
                             kit_pauses.calibration_block_read, record_size, body))
            return code;
        calibration_body::append_block(body.data(), body.size(), out);
    }
    return TRQ5_OK;
}

// Each program is read in two halves at value 2 * program + half, so program 3 reads values 6 and
// 7, and the lock spans both halves. out is appended to, not cleared, and program is not
// range-checked here.
int laserclient_cmd::read_program_regs(std::vector<std::uint32_t>& out, int program) {
    std::lock_guard<std::mutex> guard(trans_mutex);
    for (std::uint32_t half = 0; half < 2; ++half) {
        byte_vector body;
        const std::uint32_t value = 2 * static_cast<std::uint32_t>(program) + half;
        if (const int code = request_body(cmd_read_program, 0, block_body::record_size, value,
                                          kit_pauses.program_read, record_size, body))
            return code;
        // A half that append_program_half rejects ends the read as malformed, with out keeping
        // what came before.
        if (!block_body::append_program_half(body.data(), body.size(), out))
            return TRQ5_ERR_MALFORMED;
    }
    return TRQ5_OK;
}

int laserclient_cmd::change_active_program(std::uint8_t program) {
    if (program > last_program) return TRQ5_ERR_INVALID_ARGUMENT;
    const byte_vector payload{program};
    std::lock_guard<std::mutex> guard(trans_mutex);
    return send_block_cmd(cmd_program, sub_program, 1, 0, kit_pauses.program_change, &payload);
}

// Succeeds only when value equals rewrite_done after trtcp_set_block; any other value is reported
// as an invalid argument.
int laserclient_cmd::rewrite_temporary_setting() {
    std::uint32_t value = 0;
    std::lock_guard<std::mutex> guard(trans_mutex);
    if (const int code =
            trtcp_set_block(cmd_program, sub_apply, 0, value, kit_pauses.program_store, nullptr))
        return code;
    return value == rewrite_done ? TRQ5_OK : TRQ5_ERR_INVALID_ARGUMENT;
}

int laserclient_cmd::reflect_setting() {
    std::lock_guard<std::mutex> guard(trans_mutex);
    return send_block_cmd(cmd_setting, sub_apply, 0, 0, kit_pauses.setting_command, nullptr);
}

// Expects exactly one body byte holding the program; a failed receive or a body of any other size
// gives TRQ5_ERR_BATCH_REFUSED, and *program is written only on success.
int laserclient_cmd::get_active_program(std::uint8_t* program) {
    if (!program) return TRQ5_ERR_INVALID_ARGUMENT;
    byte_vector body;
    std::uint32_t value = 0;
    std::lock_guard<std::mutex> guard(trans_mutex);
    if (const int code =
            send_recv_block(cmd_setting, sub_program, 1, value, kit_pauses.setting_command))
        return code;
    if (recv_body(&body, 1, false) != TRQ5_OK || body.size() != 1) return TRQ5_ERR_BATCH_REFUSED;
    *program = body[0];
    return TRQ5_OK;
}

// The record is padded to record_size, the fixed length this write carries.
int laserclient_cmd::write_laser_model(const tr_laser_reg::laser_model& record) {
    const byte_vector payload = block_body::padded(&record, sizeof record, block_body::record_size);
    std::lock_guard<std::mutex> guard(trans_mutex);
    return send_block_cmd(cmd_write_model, 0, block_body::record_size, 0, kit_pauses.model_write,
                          &payload);
}

// Copies the first model_record_size bytes of the record_size body into dst.
int laserclient_cmd::read_laser_model(tr_laser_reg::laser_model* dst) {
    if (!dst) return TRQ5_ERR_INVALID_ARGUMENT;
    byte_vector body;
    std::lock_guard<std::mutex> guard(trans_mutex);
    if (const int code =
            request_body(cmd_read_model, 0, 0, 0, kit_pauses.model_read, record_size, body))
        return code;
    std::copy_n(body.begin(), model_record_size, reinterpret_cast<unsigned char*>(dst));
    return TRQ5_OK;
}

// The whole table arrives as one body; a failed receive and a table decode_table rejects both give
// TRQ5_ERR_BATCH_REFUSED.
int laserclient_cmd::read_calib_table(std::vector<std::vector<double>>& out) {
    byte_vector body;
    std::lock_guard<std::mutex> guard(trans_mutex);
    std::uint32_t value = 0;
    if (const int code =
            send_recv_block(cmd_read_calib_table, 0, 0, value, kit_pauses.calibration_table_read))
        return code;
    if (recv_body(&body, calib_table_size, false) != TRQ5_OK ||
        !calibration_body::decode_table(body.data(), body.size(), out))
        return TRQ5_ERR_BATCH_REFUSED;
    return TRQ5_OK;
}

// len must equal record_size for every sub-address, even one that sends no data.
int laserclient_cmd::write_user_block(std::uint32_t sub, const unsigned char* data, int len) {
    if (len != record_size) return TRQ5_ERR_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> guard(trans_mutex);
    // Any other sub-address goes as a bare command without payload, so data may be null for it.
    if (sub != sub_write_user_block)
        return send_block_cmd(cmd_user_block, sub, 0, 0, kit_pauses.user_block_write, nullptr);
    if (!data) return TRQ5_ERR_INVALID_ARGUMENT;
    const byte_vector payload(data, data + len);
    return send_block_cmd(cmd_user_block, sub, block_body::record_size, 0,
                          kit_pauses.user_block_write, &payload);
}

// The sub-address is ignored; record_size bytes are copied into dst.
int laserclient_cmd::read_user_block(std::uint32_t /*sub*/, unsigned char* dst, int len) {
    if (!dst || len != record_size) return TRQ5_ERR_INVALID_ARGUMENT;
    byte_vector body;
    std::lock_guard<std::mutex> guard(trans_mutex);
    if (const int code = request_body(cmd_user_block, 0, block_body::record_size, 0,
                                      kit_pauses.user_block_read, record_size, body))
        return code;
    std::copy_n(body.begin(), block_body::record_size, dst);
    return TRQ5_OK;
}

// Stops at the first failed set_regkey, with the earlier registers already written; an image with
// no user registers gives TRQ5_ERR_SEND. No trans_mutex is taken here.
int laserclient_cmd::write_user_regs(trq5_settings& image) {
    const std::vector<tr_laser_reg::regvals> entries = image.get_user_regvals();
    if (entries.empty()) return TRQ5_ERR_SEND;
    for (const tr_laser_reg::regvals& entry : entries)
        if (const int code =
                set_regkey(entry.reg, entry.value, nullptr, kit_pauses.register_write, false, 0))
            return code;
    return TRQ5_OK;
}

// image changes only after both halves of the program were read; on failure it keeps its old
// values.
int laserclient_cmd::load_program_settings(trq5_settings& image, int program) {
    std::vector<std::uint32_t> values;
    if (const int code = read_program_regs(values, program)) return code;
    image.set_regvals(values);
    return TRQ5_OK;
}

int laserclient_cmd::load_own_program_settings(int program) {
    return load_program_settings(settings, program);
}

// Reads factory_program into a scratch image, writes its user registers to the sensor, then
// selects programs 0 to 14 in turn and rewrites each one's temporary setting, and finally selects
// program 0. The first failure stops the sequence, leaving the sensor on whichever program was
// selected last.
int laserclient_cmd::return_to_factory_setting() {
    trq5_settings factory;
    if (const int code = load_program_settings(factory, factory_program)) return code;
    if (const int code = write_user_regs(factory)) return code;
    for (std::uint8_t program = 0; program < last_program; ++program) {
        if (const int code = change_active_program(program)) return code;
        if (const int code = rewrite_temporary_setting()) return code;
    }
    return change_active_program(0);
}

// Refreshes the cached model from the sensor.
int laserclient_cmd::refresh_laser_model() { return read_laser_model(&model); }

trq5_settings& laserclient_cmd::get_settings() { return settings; }

// Answers from the cached settings without any sensor transaction.
std::uint32_t laserclient_cmd::get_cached_reg(std::uint32_t reg) { return settings.get_vals(reg); }

// n = 4, pitch = 0.5 gives span 2.0, half 1.0 and points -1.0, -0.5, 0.0, 0.5: the last point
// stops one pitch short of +half. n of zero or less gives an empty axis.
std::vector<double> laserclient_cmd::make_x_axis(int n, double pitch) {
    if (n <= 0) return {};
    // The span is summed point by point so that the ends match the sensor's own grid.
    double span = 0.0;
    for (int i = 0; i < n; ++i) span += pitch;
    const double half = span / 2;
    std::vector<double> axis(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) axis[static_cast<std::size_t>(j)] = j * pitch - half;
    return axis;
}

// Does nothing; the argument is ignored.
void laserclient_cmd::setting_hook(bool /*done*/) {}

// On a failed read the processor is not touched and keeps its current table.
int laserclient_cmd::refresh_calibration() {
    std::vector<std::vector<double>> table;
    if (const int code = read_calib_table(table)) return code;
    // A table the processor refuses leaves it with the one it had.
    processor.load_calibration_table(std::move(table));
    return TRQ5_OK;
}
