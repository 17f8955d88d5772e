// Faults the sensor plays on chosen exchanges of its command connection.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace emulator {

enum class fault_kind {
    wrong_register,      // the reply names register `value` (0: the request's + 1)
    short_reply,         // the reply is cut to `value` bytes (1 to 10)
    split_reply,         // the reply goes out in two sends, `delay_ms` apart
    delayed_reply,       // reply and body go out after `delay_ms`
    no_reply,            // nothing is sent for the exchange
    reply_value,         // the reply carries `value` as its value
    short_body,          // the last body section is one byte short (a batch block included)
    unterminated_block,  // the data block loses its terminator; silence follows
    wrong_token,         // the data block's section token reads "blkdat9"
    wrong_magic,         // the laser-model record starts with "TR-X"
    close_connection,    // the sensor closes the command connection instead of answering
};

struct fault {
    fault_kind kind = fault_kind::no_reply;
    std::optional<std::uint8_t> command;  // matches any command when empty
    std::optional<std::uint32_t> reg;     // matches any register field when empty
    std::uint32_t value = 0;
    int delay_ms = 0;
    int times = 1;  // exchanges it applies to; negative: until cleared
};

class fault_plan {
  public:
    void add(const fault& planned);
    void clear();
    // The faults that apply to this exchange; each one used up counts down.
    std::vector<fault> take(std::uint8_t command, std::uint32_t reg);

  private:
    std::mutex mutex_;
    std::vector<fault> faults_;
};

}  // namespace emulator
