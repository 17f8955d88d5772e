// Building blocks of setting items that map onto registers: a value written or read as it
// stands, a fixed sequence of writes, and the common size and change-report wrappers.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "corvane/trq5_result_codes.h"
#include "sdk/api/device_ops.h"
#include "sdk/api/setting_item.h"

namespace register_item {

constexpr std::uint32_t value_size = 4;

struct register_write {
    std::uint32_t reg;
    std::uint32_t value;
};

// Stops at the first failing write and returns its code.
inline int write_in_order(device_ops& ops, std::initializer_list<register_write> writes) {
    for (const register_write& step : writes)
        if (const int code = ops.write_register(step.reg, step.value)) return code;
    return 0;
}

template <std::uint32_t reg>
int write_value(device_ops& ops, setting_value value) {
    return ops.write_register(reg, value.word());
}

// The caller's buffer receives the register only when the read succeeded.
template <std::uint32_t reg>
int read_value(device_ops& ops, setting_value value) {
    std::uint32_t word = 0;
    const int code = ops.read_register(reg, word);
    if (code == 0) value.store(word);
    return code;
}

// Refuses any value that is not exactly four bytes.
template <setting_item::operation op>
int exactly_four(device_ops& ops, setting_value value) {
    if (value.size != value_size) return TRQ5_ERR_INVALID_ARGUMENT;
    return op(ops, value);
}

// Reports the operation to the connection as one setting change.
template <setting_item::operation op>
int as_change(device_ops& ops, setting_value value) {
    const scope_guard change = ops.begin_setting_change();
    return op(ops, value);
}

}  // namespace register_item
