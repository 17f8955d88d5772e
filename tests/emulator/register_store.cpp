/*
 * Holds 65536 register values, per-field queues of scripted read values, and 16 program snapshots
 * of the user registers. Programs copy values by position in user_registers, so saving and loading
 * rely on the same table; the constructor applies the defaults first and then saves them into
 * every program.
 */
#include "emulator/register_store.h"

#include <utility>

namespace emulator {

namespace {

std::vector<std::uint16_t> make_user_registers() {
    std::vector<std::uint16_t> table;
    // Positions follow the order of the add_range calls, not register numbers, so changing the
    // calls changes which value each program slot holds.
    auto add_range = [&table](int first, int last) {
        for (int r = first; r <= last; ++r) table.push_back(static_cast<std::uint16_t>(r));
    };
    add_range(11, 11);
    add_range(137, 138);
    add_range(143, 165);
    add_range(174, 179);
    add_range(181, 194);
    add_range(205, 206);
    add_range(208, 208);
    add_range(211, 214);
    add_range(223, 225);
    add_range(230, 230);
    add_range(282, 293);
    add_range(237, 237);
    add_range(301, 301);
    add_range(301, 301);
    add_range(298, 298);
    add_range(304, 308);
    add_range(310, 312);
    add_range(318, 318);
    add_range(309, 309);
    add_range(303, 303);
    add_range(324, 325);
    add_range(330, 331);
    // The table has 88 entries, within the 128 slots of a program; later slots stay 0.
    return table;
}

// Register, value: everything else starts at 0.
constexpr std::pair<std::uint16_t, std::uint32_t> defaults[] = {
    {11, 1024},                            // camera rows
    {134, 1282},                           // firmware versions
    {135, 1290}, {166, 4158}, {138, 100},  // batch points
    {143, 1},                              // trigger source outside batch mode
    {144, 1000},                           // sampling period, µs
    {157, 3000}, {159, 1},    {162, 100},  // exposure
    {186, 1},                              // profile filters: no smoothing
    {187, 1},    {190, 1},    {191, 1},    {192, 1},
    {193, 1},    {194, 5},    {208, 1},    {278, 29},  // batch header length
    {285, 1000},                                       // X pitch, 0.01 µm
    {292, 0},    {293, 100},  {309, 1000},             // batch time-out, ms
    {336, 12},   {65532, 1},                           // heartbeat
    {65534, 1},                                        // alive
};

}  // namespace

register_store::register_store() : values_(count, 0) {
    for (const auto& [index, value] : defaults) values_[index] = value;
    // Saving after the defaults makes every program start as a copy of the default state.
    for (int p = 0; p < programs; ++p) save_to_program(p);
}

std::uint32_t register_store::get(std::uint32_t index) const {
    return index < count ? values_[index] : 0;
}

void register_store::set(std::uint32_t index, std::uint32_t value) {
    if (index < count) values_[index] = value;
}

void register_store::script(std::uint32_t field, std::vector<std::uint32_t> values) {
    // A new script for a field replaces any values still queued for it.
    scripts_[field] = std::deque<std::uint32_t>(values.begin(), values.end());
}

std::optional<std::uint32_t> register_store::next_scripted(std::uint32_t field) {
    auto found = scripts_.find(field);
    // An unknown or used-up field gives an empty optional; the emptied queue stays in the map.
    if (found == scripts_.end() || found->second.empty()) return std::nullopt;
    const std::uint32_t value = found->second.front();
    found->second.pop_front();
    return value;
}

void register_store::clear_scripts() { scripts_.clear(); }

const std::vector<std::uint16_t>& register_store::user_registers() {
    // Built once, on the first call, and shared by all instances.
    static const std::vector<std::uint16_t> table = make_user_registers();
    return table;
}

void register_store::save_to_program(int number) {
    const auto& table = user_registers();
    for (std::size_t i = 0; i < table.size(); ++i) programs_[number][i] = values_[table[i]];
}

void register_store::load_from_program(int number) {
    const auto& table = user_registers();
    // Loading overwrites only the user registers; all others keep their current values.
    for (std::size_t i = 0; i < table.size(); ++i) values_[table[i]] = programs_[number][i];
}

}  // namespace emulator
