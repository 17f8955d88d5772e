// The sensor's registers, its read scripts and its 16 stored setting programs.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace emulator {

class register_store {
  public:
    static constexpr std::size_t count = 65536;
    static constexpr int programs = 16;
    static constexpr int program_values = 128;
    using program = std::array<std::uint32_t, program_values>;

    // A consistent default state that passes the kit's open checks: firmware 1282 / 1290 /
    // 4158, profile mode, batch mode off, 1024 rows, an X pitch and a batch time-out.
    register_store();

    // Indices from 65536 up read as 0 and are not stored.
    std::uint32_t get(std::uint32_t index) const;
    void set(std::uint32_t index, std::uint32_t value);

    // Successive reads of the register field answer these values, then the stored one again.
    void script(std::uint32_t field, std::vector<std::uint32_t> values);
    std::optional<std::uint32_t> next_scripted(std::uint32_t field);
    void clear_scripts();

    // The user setting: the registers a stored program holds, by position.
    static const std::vector<std::uint16_t>& user_registers();
    program stored_program(int number) const { return programs_[number]; }
    void set_stored_program(int number, const program& values) { programs_[number] = values; }
    // Copies the user registers into the program (the sensor's "rewrite" of a program).
    void save_to_program(int number);
    // Sets the user registers from the program, in table order.
    void load_from_program(int number);
    int active_program() const { return active_program_; }
    void set_active_program(int number) { active_program_ = number; }

  private:
    std::vector<std::uint32_t> values_;
    std::map<std::uint32_t, std::deque<std::uint32_t>> scripts_;
    std::array<program, programs> programs_{};
    int active_program_ = 0;
};

}  // namespace emulator
