// Laser power in percent of the drive range, against the 16-bit drive counts (volts / 5 x
// 65535) that the sensor's power registers hold. The sensor's own tools compute in single
// precision, and values written here must read back as they do there.
#pragma once

#include <cstdint>

class laser_power_scale {
  public:
    laser_power_scale(double low_volts, double high_volts);

    // Counts of a power limit; above the range, one count below its top.
    std::uint32_t limit_counts(std::uint32_t percent) const;
    // Counts of the laser power itself, nudged up by 0.9 counts before truncation so that
    // it reads back as the percent written.
    std::uint32_t power_counts(std::uint32_t percent) const;
    // Percent of counts; 0 reads as 1 and counts below the range give a negative percent.
    std::int32_t percent(std::uint32_t counts) const;

  private:
    std::uint32_t counts_above_low(float steps) const;

    float low_;
    float high_;
    float step_;  // counts per percent
};
