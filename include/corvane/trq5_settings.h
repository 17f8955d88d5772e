// The kit's mirror of one sensor's registers, with its laser-model record and extension block.
// Exported so that programs using the kit can create and query images of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "corvane/export.h"
#include "corvane/laser_model.h"
#include "corvane/trq5_extend.h"

class extend_file;

namespace tr_laser_reg {

// One element of the user-register list.
struct regvals {
    std::uint32_t reg;
    std::uint32_t value;
};
static_assert(sizeof(regvals) == 8);

}  // namespace tr_laser_reg

class TRQ5_EXPORT trq5_settings {
  public:
    trq5_settings();
    ~trq5_settings();
    trq5_settings(const trq5_settings&) = delete;
    trq5_settings& operator=(const trq5_settings&) = delete;

    // False (nothing stored) for a register number of 65535 or more.
    bool set_regvals(std::uint32_t reg, std::uint32_t value);
    // 0xFFFFFFFF for a register number of 65535 or more.
    std::uint32_t get_vals(std::uint32_t reg);
    // Value i goes to the i-th register of the user setting; surplus values are ignored.
    bool set_regvals(std::vector<std::uint32_t> values);
    // The user setting's registers in table order (register 301 twice).
    std::vector<tr_laser_reg::regvals> get_user_regvals();

    // Register file: line k holds register k, k = 1..65534.
    bool out_file(std::string path);
    bool init_from_file(std::string path);

    int get_maxhz_from_cmos_y(int rows);
    int get_real_max_hz();
    // Profile width after binning and the X region of interest.
    int extwidth(int points);
    int getbinning_rate();
    int getbinning_w(int points);
    bool yroi_en();
    // Batch rows left after the Y region of interest.
    int yroi_row(int rows);
    // Writers outside this class hold `mutex` while they change the block.
    TRQ5_2_EXTEND* get_sdk_extend();

    // Takes the device's record and loads the extension block saved for its model name.
    void set_laser_model(tr_laser_reg::laser_model record);
    void save_to_extend();

    std::vector<std::uint32_t> regs;
    tr_laser_reg::laser_model model;
    // Guards regs, model and extend. Taken inside a connection's locks and the profile
    // processor's lock; only the kit's log lock is taken inside it.
    std::mutex mutex;
    TRQ5_2_EXTEND extend;
    // Held by pointer so that this public header needs no internal one.
    std::unique_ptr<::extend_file> extend_file;
};
