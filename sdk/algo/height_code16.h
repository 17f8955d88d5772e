// Heights as 16-bit codes spread over a sensor's measuring range, for callers that store
// profiles in half the space.
#pragma once

#include <cstdint>

class height_code16 {
  public:
    // The range in micrometres; callers make sure that low < high.
    height_code16(std::int32_t low_um, std::int32_t high_um);

    // A height in units of 0.00001 mm: 0 outside the range, else its share of the range
    // times 65535, truncated (the range's ends give 0 and 65535).
    std::uint16_t code(std::int32_t height) const;
    // The height of one count in micrometres: the range over 65536.
    double step_um() const;

  private:
    double low_um;
    double high_um;
};
