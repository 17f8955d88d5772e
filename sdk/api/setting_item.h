// One setting item of a group: how a write and a read of it run.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/api/setting_value.h"

class device_ops;

struct setting_item {
    using operation = int (*)(device_ops& ops, setting_value value);

    std::int8_t item;
    operation write;
    operation read;
};

// The row of `item`, or null when the group has no such item.
inline const setting_item* find_setting_item(const std::vector<setting_item>& items,
                                             std::int8_t item) {
    for (const setting_item& row : items)
        if (row.item == item) return &row;
    return nullptr;
}
