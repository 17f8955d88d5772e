// The kit-side extension of the data path (binning, regions, Z offsets) through the second
// family of the C interface, and heights coded over the sensor's range.
#include <algorithm>
#include <mutex>

#include "corvane/trq5_api.h"
#include "sdk/algo/height_code16.h"
#include "sdk/algo/saturating_cast.h"
#include "sdk/api/device_lookup.h"

namespace {

constexpr int full_width = TRQ5_2_EXTEND_Z_OFFSETS;
constexpr double units_per_mm = 100000.0;

// Applies change to the block under the image's lock; change returns false to refuse the
// values, leaving block and file as they are. Every accepted change saves the whole block,
// so the next open of this model finds it.
template <typename Change>
int change_extend(trq5_settings& settings, Change&& change) {
    {
        std::lock_guard<std::mutex> hold(settings.mutex);
        if (!change(settings.extend)) return TRQ5_ERR_OUT_OF_RANGE;
    }
    settings.save_to_extend();
    return TRQ5_OK;
}

template <typename Change>
int change_extend(int id, Change&& change) {
    return with_device(
        id, [&](mirow_tr_clients& device) { return change_extend(device.cmd.settings, change); });
}

// Z offsets apply to the points of a delivered profile, never to more than the block holds.
int z_offset_limit(mirow_tr_clients& device) {
    return std::min(device.cmd.settings.extwidth(full_width), full_width);
}

template <typename Value, typename Convert>
int set_z_offsets(int id, const Value* offsets, int count, Convert&& convert) {
    return with_device(id, [&](mirow_tr_clients& device) {
        const int limit = z_offset_limit(device);
        return change_extend(device.cmd.settings, [&](TRQ5_2_EXTEND& block) {
            if (count < 0 || count > limit) return false;
            std::transform(offsets, offsets + count, block.z_offset, convert);
            block.z_offset_count = count;
            return true;
        });
    });
}

}  // namespace

TRQ5_2_EXTEND* TRQ5_2_GET_EXTEND_CNF(int id) {
    return with_device(id, static_cast<TRQ5_2_EXTEND*>(nullptr), [](mirow_tr_clients& device) {
        return device.cmd.settings.get_sdk_extend();
    });
}

int TRQ5_2_SET_EXTEND_EN(int id, int enable) {
    return change_extend(id, [enable](TRQ5_2_EXTEND& block) {
        block.enable = enable != 0 ? 1 : 0;
        return true;
    });
}

int TRQ5_2_SET_EXTEND_X_Binning(int id, int code) {
    return change_extend(id, [code](TRQ5_2_EXTEND& block) {
        if (code < 0 || code > 4) return false;
        block.x_binning = code;
        return true;
    });
}

int TRQ5_2_SET_EXTEND_X_ROI(int id, int start, int end) {
    return with_device(id, [&](mirow_tr_clients& device) {
        // The region counts points after binning.
        const int limit = device.cmd.settings.getbinning_w(full_width);
        return change_extend(device.cmd.settings, [&](TRQ5_2_EXTEND& block) {
            if (start < 0 || start > limit || end > limit || end < start) return false;
            block.x_roi_start = start;
            block.x_roi_end = end;
            return true;
        });
    });
}

int TRQ5_2_SET_EXTEND_Y_ROI(int id, int start, int end) {
    return change_extend(id, [start, end](TRQ5_2_EXTEND& block) {
        if (start < 0 || end < 0) return false;
        block.y_roi_start = start;
        block.y_roi_end = end;
        return true;
    });
}

int TRQ5_2_SET_EXTEND_Z_OFFSET(int id, const int32_t* offsets, int count) {
    return set_z_offsets(id, offsets, count, [](int32_t offset) { return offset; });
}

int TRQ5_2_SET_EXTEND_Z_OFFSET_Double(int id, const double* offsets_mm, int count) {
    return set_z_offsets(id, offsets_mm, count, [](double offset_mm) {
        return saturating_cast<int32_t>(offset_mm * units_per_mm, 0);
    });
}

TRQ5_2_OUTLINE16_RESULT TRQ5_2_EXTEND_Outline16bit(int id, const int32_t* heights, int count,
                                                   uint16_t* codes) {
    TRQ5_2_OUTLINE16_RESULT absent{};
    absent.code = TRQ5_ERR_NO_DEVICE;
    return with_device(id, absent, [&](mirow_tr_clients& device) {
        TRQ5_2_OUTLINE16_RESULT result{};
        tr_laser_reg::laser_model model{};
        result.code = device.cmd.read_laser_model(&model);
        if (result.code != TRQ5_OK) return result;
        // An empty or reversed range has no codes; dividing by it would give garbage.
        if (model.z_max <= model.z_min) {
            result.code = TRQ5_ERR_BAD_DATA;
            return result;
        }
        const height_code16 coder(model.z_min, model.z_max);
        if (count > 0) {
            std::transform(heights, heights + count, codes,
                           [&coder](int32_t height) { return coder.code(height); });
        }
        result.step_um = coder.step_um();
        return result;
    });
}
