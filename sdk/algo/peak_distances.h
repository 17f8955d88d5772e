// The first step of the profile chain: raw column peaks (1/256 µm) to distances (µm).
#pragma once

#include <cstdint>

// distance[i] = peaks[i] / 256.0, or -1.0 where the peak lies beyond raw_limit, for i < n.
void peaks_to_distances(const std::uint32_t* peaks, int n, std::int64_t raw_limit,
                        double* distance);
