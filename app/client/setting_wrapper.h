// One setting item as the client's pages see it: where the kit finds it, and how the page's
// value becomes the item's four bytes and back. The table of them is setting_wrappers.h.
#pragma once

#include <cstdint>

#include "corvane/trq5_records.h"
#include "corvane/trq5_result_codes.h"

// Device and common items carry their group as the address type; program items take the
// client's program type.
enum class SettingGroup : std::uint8_t { device = 1, common = 2, program };

template <typename Value>
struct SettingWrapper {
    SettingGroup group;
    std::uint8_t category;
    std::uint8_t item;
    // The item's four bytes are handled as one little-endian word.
    std::uint32_t (*toWord)(Value value);
    Value (*fromWord)(std::uint32_t word);

    // The same conversions for another item of the group, for settings that pick their item.
    constexpr SettingWrapper atItem(std::uint8_t other) const {
        return {group, category, other, toWord, fromWord};
    }
};

TRQ5_TARGET_SETTING settingTarget(SettingGroup group, std::uint8_t category, std::uint8_t item,
                                  std::uint8_t programType);

// The word as the item's 4-byte value through TRQ5_SetSetting; the kit's result.
int writeSettingWord(int deviceId, TRQ5_TARGET_SETTING target, std::uint32_t word);
// The item's 4-byte value through TRQ5_GetSetting; *word is set only on success.
int readSettingWord(int deviceId, TRQ5_TARGET_SETTING target, std::uint32_t* word);

// Writes *value, or reads the item into *value, which a failed read leaves untouched.
template <typename Value>
int transferSetting(int deviceId, std::uint8_t programType, const SettingWrapper<Value>& wrapper,
                    bool write, Value* value) {
    const TRQ5_TARGET_SETTING target =
        settingTarget(wrapper.group, wrapper.category, wrapper.item, programType);
    if (write) return writeSettingWord(deviceId, target, wrapper.toWord(*value));
    std::uint32_t word = 0;
    const int code = readSettingWord(deviceId, target, &word);
    if (code == TRQ5_OK) *value = wrapper.fromWord(word);
    return code;
}
