// The sensor's description of its head, as it arrives in the first 82 bytes of a device block.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tr_laser_reg {

#pragma pack(push, 1)
struct laser_model {
    char magic[4] = {'T', 'R', '-', 'H'};
    char head_model[16] = {};
    // Names the per-model extension file; the last byte is forced to 0 on arrival.
    char model_name[16] = {};
    // A column's X is (x_a * p * p + x_b * p + x_c) * (column - 1024) for its peak p.
    double x_a = 0.0;
    double x_b = 0.0;
    double x_c = 0.0;
    // Gap filling and resampling bridge a step only while its slope stays below this.
    double gap_slope = 0.0;
    std::int32_t z_max = 0;  // micrometres
    std::int32_t z_min = 0;  // micrometres
    std::int32_t z_ref = 0;  // micrometres; height = z_ref - distance
    unsigned char end_cr = 0x0D;
    unsigned char end_lf = 0x0A;
};
#pragma pack(pop)

static_assert(sizeof(laser_model) == 82);
static_assert(offsetof(laser_model, head_model) == 4);
static_assert(offsetof(laser_model, model_name) == 20);
static_assert(offsetof(laser_model, x_a) == 36);
static_assert(offsetof(laser_model, x_b) == 44);
static_assert(offsetof(laser_model, x_c) == 52);
static_assert(offsetof(laser_model, gap_slope) == 60);
static_assert(offsetof(laser_model, z_max) == 68);
static_assert(offsetof(laser_model, z_min) == 72);
static_assert(offsetof(laser_model, z_ref) == 76);
static_assert(offsetof(laser_model, end_cr) == 80);
static_assert(offsetof(laser_model, end_lf) == 81);

}  // namespace tr_laser_reg
