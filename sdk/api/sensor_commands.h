// Single commands and queries of one sensor. Register and block transfers that fail are
// reported as 3090 unless a method says it passes the transfer's own code.
#pragma once

#include <cstdint>

class laserclient_cmd;

class sensor_commands {
  public:
    explicit sensor_commands(laserclient_cmd& cmd);

    int reboot();
    // 0 to 99 percent of the laser's range; more counts as 99.
    int control_laser(std::uint8_t level);
    // The transfer's own code; `trigger_count` stays written when the second read fails.
    int trigger_and_pulse_count(int& trigger_count, int& pulse_count);
    // Outputs written before a failing read stay written.
    int head_temperature(std::int16_t& t1, std::int16_t& t2, std::int16_t& t3);
    // The head model text of the description read at open, 16 bytes and a terminating 0.
    void head_model(char* model) const;
    // The head serial (always) and the controller serial (when its read succeeds), 17 bytes
    // each; the read's own code.
    int serial_number(char* controller, char* head);
    int software_trigger();
    int clear_memory();
    int set_x_pitch(int pitch);
    int get_x_pitch(std::uint32_t& pitch);
    // 3090 for any failure, also for a program above 15.
    int change_active_program(std::uint8_t program);
    int get_active_program(std::uint8_t& program);
    // These three pass the transfer's own code.
    int return_to_factory_setting();
    int reflect_setting();
    int rewrite_temporary_setting();

  private:
    int write(std::uint32_t reg, std::uint32_t value);
    int read(std::uint32_t reg, std::uint32_t& value);

    laserclient_cmd& cmd;
};
