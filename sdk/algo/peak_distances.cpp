#include "sdk/algo/peak_distances.h"

#include "sdk/algo/vector_loops.h"
#include "sdk/algo/wide_vectors.h"

namespace {

VECTOR_LOOP inline void convert_peaks(const std::uint32_t* peaks, int n, std::int64_t raw_limit,
                                      double* distance) {
    // The comparison in 32 bits: a limit below 0 marks every peak, one beyond 32 bits none.
    const int all_beyond = raw_limit < 0;
    const int none_beyond = raw_limit >= 0xFFFFFFFFll;
    const std::uint32_t limit =
        all_beyond | none_beyond ? 0 : static_cast<std::uint32_t>(raw_limit);
#pragma omp simd
    for (int i = 0; i < n; ++i) {
        const int beyond = all_beyond | ((none_beyond == 0) & (peaks[i] > limit));
        // Converted in two halves that fit signed integers: exact, and vectorised.
        const double peak = static_cast<double>(static_cast<std::int32_t>(peaks[i] >> 1)) * 2.0 +
                            static_cast<double>(static_cast<std::int32_t>(peaks[i] & 1u));
        distance[i] = either(beyond, -1.0, peak / 256.0);
    }
}

}  // namespace

void peaks_to_distances(const std::uint32_t* peaks, int n, std::int64_t raw_limit,
                        double* distance) {
    run_vectorised([&]() VECTOR_LOOP { convert_peaks(peaks, n, raw_limit, distance); });
}
