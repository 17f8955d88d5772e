/*
 * Fills a profile_settings snapshot from the laser-model record, the register image and its
 * extension block. It does this in one pass under the image's mutex, so a frame never mixes
 * register values from before and after a change.
 */
#include "sdk/algo/profile_settings.h"

#include <algorithm>
#include <mutex>

#include "corvane/trq5_extend.h"

namespace {

constexpr std::uint32_t largest_gap_register = 183;
constexpr std::uint32_t gap_mode_register = 185;
constexpr std::uint32_t median_register = 186;
constexpr std::uint32_t mean_register = 187;
constexpr std::uint32_t invalid_hold_register = 190;
constexpr std::uint32_t invalid_confirm_register = 191;
constexpr std::uint32_t temporal_median_register = 192;
constexpr std::uint32_t moving_average_register = 193;
constexpr std::uint32_t output_bits_register = 291;
constexpr std::uint32_t levelling_register = 324;
constexpr std::uint32_t levelling_angle_register = 325;

}  // namespace

void profile_settings::read(trq5_settings& image, const tr_laser_reg::laser_model& record) {
    std::lock_guard<std::mutex> guard(image.mutex);
    // The record is packed: its fields are read by value.
    x_a = record.x_a;
    x_b = record.x_b;
    x_c = record.x_c;
    gap_slope = record.gap_slope;
    z_max = record.z_max;
    z_ref = record.z_ref;

    // Registers are reinterpreted as signed 32-bit, so an all-ones register reads as -1.
    const auto signed_register = [&](std::uint32_t reg) {
        return static_cast<std::int32_t>(image.regs[reg]);
    };
    // A value outside [low, high] falls back to `fallback`.
    const auto in_range = [&](std::uint32_t reg, int low, int high, int fallback) {
        const int value = signed_register(reg);
        // For example, the median register at 0 or at 600 gives a window of 1.
        return value < low || value > high ? fallback : value;
    };
    levelling_angle = signed_register(levelling_angle_register);
    // Levelling is on only when its register is 1 and the angle lies between -10 and 100 degrees.
    // The angle is still stored when levelling is off.
    levelling = signed_register(levelling_register) == 1 && levelling_angle >= -1000000 &&
                levelling_angle <= 10000000;
    largest_gap = in_range(largest_gap_register, 0, 255, 0);
    gap_mode = in_range(gap_mode_register, 0, 2, 0);
    median_window = in_range(median_register, 1, 512, 1);
    mean_width = in_range(mean_register, 1, 512, 1);
    average_frames = in_range(moving_average_register, 1, 512, 1);
    median_depth = in_range(temporal_median_register, 1, 512, 1);
    invalid_hold = in_range(invalid_hold_register, 1, 512, 1);
    invalid_confirm = in_range(invalid_confirm_register, 1, 512, 1);
    // Only the low 8 bits count.
    output_bits = image.regs[output_bits_register] & 0xFFu;

    const TRQ5_2_EXTEND& block = image.extend;
    extension = block.enable != 0;
    z_offsets.clear();
    // A disabled block clears the offsets but leaves binning and region as the last enabled read
    // set them; the processor checks `extension` before using them.
    if (!extension) return;
    x_binning = block.x_binning;
    x_roi_start = block.x_roi_start;
    x_roi_end = block.x_roi_end;
    // A negative count gives no offsets, and a larger one stops at the block's array size.
    const int offsets = std::clamp(block.z_offset_count, 0, TRQ5_2_EXTEND_Z_OFFSETS);
    z_offsets.assign(block.z_offset, block.z_offset + offsets);
}
