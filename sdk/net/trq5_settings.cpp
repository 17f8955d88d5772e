/*
 * Holds a copy of the sensor's registers, where the index is the register number, and its extended
 * acquisition block, both guarded by one mutex. Register values go in and out one at a time, as a
 * positional list that follows user_reg_table, or as a text file with one value per line. The
 * extended block supplies the binning and the X/Y region figures used for the width and row
 * calculations. set_laser_model loads that block from a per-model file and save_to_extend writes
 * it back. get_real_max_hz derives the line rate from several registers.
 */
#include "corvane/trq5_settings.h"

#include <cstdio>
#include <fstream>

#include "sdk/net/extend_file.h"
#include "sdk/net/sensor_registers.h"

namespace {

// Valid indices are 0 to 65534; the single-register accessors reject 65535 and above.
constexpr std::uint32_t register_count = 65535;
// Register file lines cover registers 1 .. register_count - 1.
constexpr std::uint32_t last_file_register = register_count - 1;
// Ends user_reg_table; it can never be a real entry because registers stop at 65534.
constexpr std::uint16_t table_end = 0xFFFF;

// The registers that make up the sensor's user setting. Stored programs carry their values
// by position, so the order (with 301 twice) is part of their format.
// clang-format off
constexpr std::uint16_t user_reg_table[] = {
    11,                                                              // 0
    137, 138,                                                        // 1-2
    143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154,      // 3-14
    155, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165,           // 15-25
    174, 175, 176, 177, 178, 179,                                    // 26-31
    181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, // 32-44
    194,                                                             // 45
    205, 206,                                                        // 46-47
    208,                                                             // 48
    211, 212, 213, 214,                                              // 49-52
    223, 224, 225,                                                   // 53-55
    230,                                                             // 56
    282, 283, 284, 285, 286, 287, 288, 289, 290, 291, 292, 293,      // 57-68
    237,                                                             // 69
    301, 301,                                                        // 70-71
    298,                                                             // 72
    304, 305, 306, 307, 308,                                         // 73-77
    310, 311, 312,                                                   // 78-80
    318,                                                             // 81
    309,                                                             // 82
    303,                                                             // 83
    324, 325,                                                        // 84-85
    330, 331,                                                        // 86-87
    table_end,
};
// clang-format on
static_assert(sizeof(user_reg_table) / sizeof(user_reg_table[0]) == 89);

// Binning codes 1..4 keep every 2nd, 4th, 8th or 16th point; any other code keeps all.
int binning_divisor(std::int32_t code) { return code >= 1 && code <= 4 ? 1 << code : 1; }

// Leading unsigned decimal number of a register file line; values beyond 32 bits saturate.
std::uint32_t leading_number(const std::string& line) {
    // For an all-blank line this is npos, so the loop never runs and the result is 0; "  42abc"
    // gives 42.
    std::size_t i = line.find_first_not_of(" \t");
    std::uint64_t value = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        value = value * 10 + static_cast<std::uint64_t>(line[i] - '0');
        // Clamping at each step keeps the 64-bit value from overflowing on long digit runs:
        // "4294967296" reads as 4294967295.
        if (value > 0xFFFFFFFFu) value = 0xFFFFFFFFu;
    }
    return static_cast<std::uint32_t>(value);
}

// A block read from a file is used only when it is one the kit itself could have saved.
bool is_valid_block(const TRQ5_2_EXTEND& block) {
    if (block.x_binning < 0 || block.x_binning > 4) return false;
    // Example: with enable set and binning 2, the width is 4096 / 4 = 1024; an x_roi_end of 0 then
    // means 1024, and x_roi_start may be 0 to 1024.
    const int width = block.enable ? 4096 / binning_divisor(block.x_binning) : 4096;
    const int x_end = block.x_roi_end > 0 ? block.x_roi_end : width;
    if (block.x_roi_start < 0 || block.x_roi_start > x_end || x_end > width) return false;
    if (block.y_roi_start < 0 || block.y_roi_end < 0) return false;
    // The count must fit the block's array of TRQ5_2_EXTEND_Z_OFFSETS entries.
    return block.z_offset_count >= 0 && block.z_offset_count <= TRQ5_2_EXTEND_Z_OFFSETS;
}

}  // namespace

// The zeroed extend block has enable 0, so no binning or region applies until a valid block is
// loaded.
trq5_settings::trq5_settings()
    : regs(register_count, 0), extend{}, extend_file(std::make_unique<::extend_file>()) {}

trq5_settings::~trq5_settings() = default;

bool trq5_settings::set_regvals(std::uint32_t reg, std::uint32_t value) {
    // Out of range: nothing is written and false is returned.
    if (reg >= register_count) return false;
    std::lock_guard<std::mutex> lock(mutex);
    regs[reg] = value;
    return true;
}

std::uint32_t trq5_settings::get_vals(std::uint32_t reg) {
    // 0xFFFFFFFF marks an out-of-range register; a register that holds that value reads the same.
    if (reg >= register_count) return 0xFFFFFFFFu;
    std::lock_guard<std::mutex> lock(mutex);
    return regs[reg];
}

bool trq5_settings::set_regvals(std::vector<std::uint32_t> values) {
    std::lock_guard<std::mutex> lock(mutex);
    // values[i] goes to register user_reg_table[i]. Values past the table's 88 entries are
    // ignored, and a shorter list leaves the later registers unchanged. Register 301 sits at
    // positions 70 and 71, so the value at 71 is the one kept.
    for (std::size_t i = 0; i < values.size() && user_reg_table[i] != table_end; ++i) {
        regs[user_reg_table[i]] = values[i];
    }
    return true;
}

std::vector<tr_laser_reg::regvals> trq5_settings::get_user_regvals() {
    std::vector<tr_laser_reg::regvals> list;
    std::lock_guard<std::mutex> lock(mutex);
    // Yields 88 pairs in table order, with register 301 listed twice.
    for (std::size_t i = 0; user_reg_table[i] != table_end; ++i) {
        list.push_back({user_reg_table[i], regs[user_reg_table[i]]});
    }
    return list;
}

bool trq5_settings::out_file(std::string path) {
    std::lock_guard<std::mutex> lock(mutex);
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        std::printf("Failed to open the file.\n");
        return false;
    }
    std::string text;
    // About 11 characters per line: up to 10 digits and a newline.
    text.reserve(last_file_register * 11);
    // Register 0 is not written, so line n of the file holds register n.
    for (std::uint32_t reg = 1; reg <= last_file_register; ++reg) {
        text += std::to_string(regs[reg]);
        text += '\n';
    }
    out << text;
    // Closing flushes the buffer, so a failed write shows up in fail() on the next line.
    out.close();
    // A full disk must not pass for a saved file.
    return !out.fail();
}

bool trq5_settings::init_from_file(std::string path) {
    std::lock_guard<std::mutex> lock(mutex);
    std::ifstream in(path);
    if (!in) {
        std::printf("Failed to open the file.\n");
        return false;
    }
    std::string line;
    // A line ending in "\r\n" keeps its '\r', which ends the number like any other non-digit.
    for (std::uint32_t reg = 1; std::getline(in, line); ++reg) {
        // Lines past register 65534 are read but dropped. A short file leaves the remaining
        // registers as they were, and a line without leading digits stores 0.
        if (reg <= last_file_register) regs[reg] = leading_number(line);
    }
    return true;
}

// Steps by row count: 300 rows falls in the 512 step and gives 7739 Hz; zero or negative rows fall
// in the first step.
int trq5_settings::get_maxhz_from_cmos_y(int rows) {
    if (rows <= 128) return 23711;
    if (rows <= 256) return 14047;
    if (rows <= 512) return 7739;
    if (rows <= 1024) return 4077;
    return 3000;
}

int trq5_settings::get_real_max_hz() {
    std::uint32_t rows, exposure, double_exposure, multi_exposure_mode, extra_exposure, count;
    {
        std::lock_guard<std::mutex> lock(mutex);
        rows = regs[sensor_registers::camera_rows];
        exposure = regs[sensor_registers::exposure];
        double_exposure = regs[sensor_registers::sync_mode];
        extra_exposure = regs[sensor_registers::hdr_level];
        multi_exposure_mode = regs[sensor_registers::imaging_mode];
        count = regs[sensor_registers::exposure_count];
    }
    // Single-precision arithmetic on purpose: the sensor's own figure is computed this way.
    float period_us =
        static_cast<float>(1000000.0 / get_maxhz_from_cmos_y(static_cast<std::int32_t>(rows)));
    // Example: 512 rows give 1e6 / 7739 ≈ 129.2 µs. An exposure of 200 with sync_mode 0 gives a
    // minimum of 204, which wins. Adding 4 gives 208, and a nonzero hdr_level outside mode 1 adds
    // 35, for 243 µs and 1e6 / 243 = 4115 Hz.
    const std::uint32_t min_period = double_exposure ? 2 * exposure + 8 : exposure + 4;
    const float min_period_us = static_cast<float>(static_cast<std::int32_t>(min_period));
    if (min_period_us > period_us) period_us = min_period_us;
    period_us += 4;
    // In imaging mode 1, each of `count` exposures adds 35 µs, and a count that is 0 or negative
    // as int32 counts as one. Any other mode adds a single 35 µs.
    if (multi_exposure_mode == 1) {
        if (extra_exposure) {
            std::int32_t n = static_cast<std::int32_t>(count);
            if (n <= 0) n = 1;
            period_us +=
                static_cast<float>(static_cast<std::int32_t>(static_cast<std::uint32_t>(n) * 35u));
        }
    } else if (extra_exposure) {
        period_us += 35;
    }
    // The conversion truncates toward zero.
    return static_cast<int>(1000000.0f / period_us);
}

// Example: with enable set and binning 1 (divisor 2), 4096 points become 2048. An x_roi_start of
// 100 with x_roi_end 0 then gives 1948. A start of 0 keeps the binned width even when an end is
// set, and a negative width leaves the points unchanged.
int trq5_settings::extwidth(int points) {
    std::lock_guard<std::mutex> lock(mutex);
    if (extend.enable == 0) return points;
    points /= binning_divisor(extend.x_binning);
    if (extend.x_roi_start != 0) {
        const int end = extend.x_roi_end > 0 ? extend.x_roi_end : points;
        const int width = end - extend.x_roi_start;
        if (width >= 0) points = width;
    }
    return points;
}

// Unlike getbinning_w, this ignores enable.
int trq5_settings::getbinning_rate() {
    std::lock_guard<std::mutex> lock(mutex);
    return binning_divisor(extend.x_binning);
}

int trq5_settings::getbinning_w(int points) {
    std::lock_guard<std::mutex> lock(mutex);
    return extend.enable ? points / binning_divisor(extend.x_binning) : points;
}

// Ignores enable, which yroi_row does check.
bool trq5_settings::yroi_en() {
    std::lock_guard<std::mutex> lock(mutex);
    return extend.y_roi_start != 0 || extend.y_roi_end != 0;
}

int trq5_settings::yroi_row(int rows) {
    std::lock_guard<std::mutex> lock(mutex);
    if (extend.enable == 0 || (extend.y_roi_start == 0 && extend.y_roi_end == 0)) return rows;
    // Example: a region of 100 to 600 with 512 rows clamps the end to 512 and gives 412.
    if (extend.y_roi_end > extend.y_roi_start) {
        // Clamp a copy: a short batch must not shrink the stored region for the next one.
        const int end = extend.y_roi_end > rows ? rows : extend.y_roi_end;
        return end - extend.y_roi_start;
    }
    return rows - extend.y_roi_start;
}

// Access through this pointer bypasses the mutex that the other accessors take.
TRQ5_2_EXTEND* trq5_settings::get_sdk_extend() { return &extend; }

void trq5_settings::set_laser_model(tr_laser_reg::laser_model record) {
    std::lock_guard<std::mutex> lock(mutex);
    model = record;
    // Forcing a terminator hands set_path a bounded string whatever the record held.
    model.model_name[sizeof(model.model_name) - 1] = '\0';
    extend_file->set_path(".mirow", model.model_name);
    // Reading into a copy means only a block that passes is_valid_block replaces the current one.
    TRQ5_2_EXTEND loaded = extend;
    extend_file->read_block(&loaded, sizeof(loaded));
    if (is_valid_block(loaded)) extend = loaded;
}

void trq5_settings::save_to_extend() {
    std::lock_guard<std::mutex> lock(mutex);
    // Writes the block's raw bytes to the path set by the last set_laser_model.
    extend_file->write_block(&extend, sizeof(extend));
}
