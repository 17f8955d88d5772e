/*
 * Builds the kit's setting address from a group and item, and moves one four-byte item value
 * through TRQ5_SetSetting or TRQ5_GetSetting. The value is packed as a little-endian word with
 * settingConversions. transferSetting in the header calls settingTarget first, then one of these
 * two functions.
 */
#include "app/client/setting_wrapper.h"

#include "app/client/setting_conversions.h"
#include "corvane/trq5_api.h"

namespace {

using settingConversions::ItemBytes;

constexpr std::uint8_t itemDepth = 1;
constexpr auto valueSize = static_cast<std::uint32_t>(ItemBytes().size());

}  // namespace

TRQ5_TARGET_SETTING settingTarget(SettingGroup group, std::uint8_t category, std::uint8_t item,
                                  std::uint8_t programType) {
    TRQ5_TARGET_SETTING target{};
    // Program items take the caller's program type. Device and common items use their enum value,
    // 1 or 2.
    target.type = group == SettingGroup::program ? programType : static_cast<std::uint8_t>(group);
    target.category = category;
    target.item = item;
    return target;
}

int writeSettingWord(int deviceId, TRQ5_TARGET_SETTING target, std::uint32_t word) {
    // Some items hand back what they actually wrote; the caller's value stays as it was.
    ItemBytes value = settingConversions::bytesOf(word);
    // A four-byte buffer handed to the kit alongside the value; nothing here reads its contents.
    ItemBytes unusedErrors{};
    return TRQ5_SetSetting(deviceId, itemDepth, target, value.data(), valueSize,
                           unusedErrors.data());
}

int readSettingWord(int deviceId, TRQ5_TARGET_SETTING target, std::uint32_t* word) {
    ItemBytes value{};
    const int code = TRQ5_GetSetting(deviceId, itemDepth, target, value.data(), valueSize);
    // On failure `word` keeps its old contents, so transferSetting leaves the caller's value as it
    // was.
    if (code == TRQ5_OK) *word = settingConversions::wordOf(value);
    return code;
}
