// Every loop that runs in a default and an AVX2 variant, in both variants, against a plain
// scalar loop bit for bit, at trip counts around the vector widths and at the full lengths of
// a camera line and a profile. Each loop's special values pass through its first and last
// element: on an AVX2 machine nothing else runs the default variant's last elements, which a
// processor without AVX2 would deliver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "plain_profile_chain.h"
#include "sdk/algo/mov_avg_t.h"
#include "sdk/algo/peak_distances.h"
#include "sdk/algo/profile_geometry.h"
#include "sdk/algo/profile_heights.h"
#include "sdk/algo/running_median.h"
#include "sdk/algo/saturating_cast.h"
#include "sdk/algo/temporal_median_history.h"
#include "sdk/algo/valid_running_mean.h"
#include "sdk/algo/wide_vectors.h"
#include "support/not_finite.h"

namespace {

// Around the 2, 4 and 8 lanes of the variants and their unrolled bodies, the temporal
// median's 64-column chunks, and the lengths of a camera line and a profile.
const int variant_lengths[] = {1,  2,  3,  4,  5,  6,  7,   8,   9,   15,   16,   17,
                               31, 32, 33, 63, 64, 65, 127, 128, 129, 2047, 2048, 4096};

template <typename T>
std::vector<T> variant_values(std::initializer_list<double> values) {
    return std::vector<T>(values.begin(), values.end());
}

// specials[(i + shift) % size] at element i: as shift runs over the specials, every one of
// them reaches the first and the last element.
template <typename T>
std::vector<T> variant_line(const std::vector<T>& specials, int length, int shift) {
    std::vector<T> line(length);
    for (int i = 0; i < length; ++i) line[i] = specials[(i + shift) % specials.size()];
    return line;
}

// length + 1 elements of a value that no loop here computes: a missed element shows, and so
// does one written too many.
template <typename T>
std::vector<T> untouched_output(int length) {
    return std::vector<T>(length + 1, static_cast<T>(5.125));
}

// check(shift) for every placement of the specials, up to the first failure.
template <typename Check>
void for_each_placement(std::size_t specials, const Check& check) {
    for (std::size_t shift = 0; shift < specials; ++shift) {
        SCOPED_TRACE("specials from " + std::to_string(shift));
        check(static_cast<int>(shift));
        if (testing::Test::HasFatalFailure()) return;
    }
}

template <typename T>
testing::AssertionResult same_bits(const std::vector<T>& got, const std::vector<T>& expected) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (std::memcmp(&got[i], &expected[i], sizeof(T)) != 0) {
            std::ostringstream text;
            text.precision(17);
            text << "element " << i << " is " << got[i] << ", expected " << expected[i];
            return testing::AssertionFailure() << text.str();
        }
    }
    return testing::AssertionSuccess();
}

void check_peak_conversion(int length) {
    // (z_ref + z_max) x 256 of a 60 mm reference and a 20 mm range.
    constexpr std::uint32_t limit = 20480000;
    static const std::vector<std::uint32_t> specials = {
        0u,         1u,          255u,        256u,        limit - 1u,  limit,
        limit + 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu, 15360123u};
    for_each_placement(specials.size(), [&](int shift) {
        const std::vector<std::uint32_t> peaks = variant_line(specials, length, shift);
        // Below 0 every peak lies beyond the limit, from 32 bits on none does.
        for (std::int64_t raw_limit :
             {std::int64_t{limit}, std::int64_t{-1}, std::int64_t{0xFFFFFFFF}}) {
            std::vector<double> got = untouched_output<double>(length);
            std::vector<double> expected = got;
            peaks_to_distances(peaks.data(), length, raw_limit, got.data());
            for (int i = 0; i < length; ++i) {
                expected[i] = std::int64_t{peaks[i]} > raw_limit ? -1.0 : peaks[i] / 256.0;
            }
            ASSERT_TRUE(same_bits(got, expected)) << "raw limit " << raw_limit;
        }
    });
}

void check_columns_to_x(int length) {
    static const std::vector<double> specials = {
        -1.0, 0.0, -0.0, 1e-300, 45000.00390625, 60000.5, 80000.0, 1e200, inf, -inf, nan};
    for_each_placement(specials.size(), [&](int shift) {
        const std::vector<double> distance = variant_line(specials, length, shift);
        std::vector<double> got = untouched_output<double>(length);
        std::vector<double> expected = got;
        profile_geometry::columns_to_x(4e-9, 3.3e-4, 1.5, distance.data(), got.data(), length);
        plain::columns_to_x(4e-9, 3.3e-4, 1.5, distance.data(), expected.data(), length);
        ASSERT_TRUE(same_bits(got, expected));
    });
}

void check_distances_to_heights(int length) {
    static const std::vector<double> specials = {
        -1.0, -1e-300, -0.0, 0.0, 1e-300, 59999.99609375, 60000.0, 80000.0, inf, -inf, nan};
    for_each_placement(specials.size(), [&](int shift) {
        std::vector<double> got = untouched_output<double>(length);
        const std::vector<double> distance = variant_line(specials, length, shift);
        std::copy(distance.begin(), distance.end(), got.begin());
        std::vector<double> expected = got;
        std::vector<double> scratch = untouched_output<double>(length);
        distances_to_heights(got.data(), length, 60000.0, -9999000.0, scratch.data());
        for (int i = 0; i < length; ++i) {
            expected[i] = distance[i] < 0 ? -9999000.0 : 60000.0 - distance[i];
        }
        ASSERT_TRUE(same_bits(got, expected));
    });
}

void check_heights_x100(int length) {
    static const std::vector<double> specials = {
        0.0,    -0.0,  12.345678, -12.345678, -9999000.0, 21474836.47,  21474836.48, -21474836.48,
        -1e300, 1e300, inf,       -inf,       nan,        -21474836.49, 0.009999,    -0.009999};
    for_each_placement(specials.size(), [&](int shift) {
        const std::vector<double> z = variant_line(specials, length, shift);
        std::vector<std::int32_t> got = untouched_output<std::int32_t>(length);
        std::vector<std::int32_t> expected = got;
        heights_x100(z.data(), length, -999900000, got.data());
        for (int i = 0; i < length; ++i) {
            expected[i] = saturating_cast<std::int32_t>(z[i] * 100.0, -999900000);
        }
        ASSERT_TRUE(same_bits(got, expected));
    });
}

// A run of calls long enough to wrap the ring of frames, every call's samples moved one place
// on, so that each column sees valid and invalid samples come and leave. The largest sample
// twice in a window still sums below the single-precision limit.
template <typename Value>
void check_moving_average(int length) {
    static const std::vector<Value> specials =
        variant_values<Value>({-1.0, 0.0, 10.0, -2.0, 20.5, 0.1, 1e-45, 1e38, nan, 60000.125});
    for_each_placement(specials.size(), [&](int shift) {
        for (int frames : {2, 3, 16}) {
            // A width below the frames turns the filter off.
            if (frames > length) continue;
            MovAvgTImpl filter(length, frames);
            plain::moving_average_t reference(length, frames);
            for (int call = 0; call < frames + 3; ++call) {
                std::vector<Value> got = untouched_output<Value>(length);
                const std::vector<Value> samples = variant_line(specials, length, shift + call);
                std::copy(samples.begin(), samples.end(), got.begin());
                std::vector<double> plain_values(samples.begin(), samples.end());
                ASSERT_EQ(filter.process(got.data(), length), 0);
                reference.process(plain_values.data());
                std::vector<Value> expected(plain_values.begin(), plain_values.end());
                expected.push_back(got.back());
                ASSERT_TRUE(same_bits(got, expected)) << "frames " << frames << ", call " << call;
            }
        }
    });
}

// Odd depths from 3 to 15 settle the history at a window's count of profiles and at one more
// for every half width that the settled kernels cover; the last call drops the oldest. Each
// call moves the specials one place on, so that over the deepest run every one of them reaches
// the first and the last column (placing them afresh for every run would take seconds). More
// of them than any window holds, out of order: a column left unfiltered would keep a value
// other than its median, even after the history has taken the filtered values back.
void check_temporal_median(int length) {
    static const std::vector<double> specials = {
        1000.0, -1.0,    60000.1, 0.0,      inf,    1000.0, 3e-46,   -inf, 59999.99,
        2000.0, 45000.5, 1e-3,    30000.25, 1500.0, 0.5,    70000.0, 12.0};
    for (int depth = 3; depth <= 15; depth += 2) {
        temporal_median_history history(length);
        plain::profile_history reference;
        for (int call = 0; call <= depth + 1; ++call) {
            const std::vector<double> profile = variant_line(specials, length, call);
            history.push_back(profile.data());
            reference.push_back(profile);
            if (history.size() > depth + 1) history.pop_front();
            if (static_cast<int>(reference.size()) > depth + 1) reference.pop_front();
            std::vector<double> got = untouched_output<double>(length);
            std::vector<double> expected = got;
            history.filter(got.data(), depth);
            plain::temporal_median(reference, expected.data(), depth);
            ASSERT_TRUE(same_bits(got, expected)) << "depth " << depth << ", call " << call;
        }
    }
}

// The networks take the points whose windows lie whole, length of them. No NaN, for which
// the median is not defined, and no -0, which ties with 0 in other bits.
template <typename T>
void check_running_median(int length) {
    static const std::vector<T> specials =
        variant_values<T>({-1.0, 0.0, 1.0, 1.0, 2.5, -inf, inf, 3e38, -3e38, 60000.1, 7.0});
    for_each_placement(specials.size(), [&](int shift) {
        for (int window : {3, 5, 7, 9}) {
            const int n = length + window - 1;
            const std::vector<T> values = variant_line(specials, n, shift);
            std::vector<T> got = untouched_output<T>(n);
            running_median(values.data(), got.data(), n, window);
            std::vector<T> expected = plain::sorted_window_medians(values, window);
            expected.push_back(got.back());
            ASSERT_TRUE(same_bits(got, expected)) << "window " << window;
        }
    });
}

// Runs of invalid samples long enough to leave windows of 2 with nothing to count; no
// infinity, which would turn the running sum into NaN for good.
template <typename T>
void check_valid_running_mean(int length) {
    static const std::vector<T> specials =
        variant_values<T>({-1.0, -2.0, 0.0, 5.0, 0.1, 1e-45, 60000.123, nan, 7.5, 0.0});
    for_each_placement(specials.size(), [&](int shift) {
        const std::vector<T> values = variant_line(specials, length, shift);
        for (int window : {2, 6, 16}) {
            // The kernels leave shorter lines alone.
            if (window > length) continue;
            // The window from half its width before each point, and the line laser's one later.
            for (int before : {window / 2, window / 2 - 1}) {
                std::vector<float> got = untouched_output<float>(length);
                valid_running_mean(values.data(), length, window, before, got.data());
                const std::vector<T> means = plain::running_mean(values, window, before, true);
                std::vector<float> expected(means.begin(), means.end());
                expected.push_back(got.back());
                ASSERT_TRUE(same_bits(got, expected))
                    << "window " << window << ", before " << before;
            }
        }
    });
}

struct variant_loop {
    const char* name;
    // Runs the loop's public function over `length` elements (trip counts) and asserts every
    // element against a plain loop.
    void (*check)(int length);
};

void PrintTo(const variant_loop& loop, std::ostream* out) { *out << loop.name; }

const variant_loop variant_loops[] = {
    {"peaks_to_distances", check_peak_conversion},
    {"columns_to_x", check_columns_to_x},
    {"distances_to_heights", check_distances_to_heights},
    {"heights_x100", check_heights_x100},
    {"moving_average_double", check_moving_average<double>},
    {"moving_average_float", check_moving_average<float>},
    {"temporal_median", check_temporal_median},
    {"running_median_double", check_running_median<double>},
    {"running_median_float", check_running_median<float>},
    {"valid_running_mean_double", check_valid_running_mean<double>},
    {"valid_running_mean_float", check_valid_running_mean<float>},
};

// Chooses a variant for one test and the widest again after it, as the other tests expect.
class variant_choice {
  public:
    explicit variant_choice(bool wide) { use_wide_vectors(wide); }
    ~variant_choice() { use_wide_vectors(true); }
    variant_choice(const variant_choice&) = delete;
    variant_choice& operator=(const variant_choice&) = delete;
};

class VectorVariants : public testing::TestWithParam<std::tuple<variant_loop, bool>> {
  protected:
    void SetUp() override {
        if (wide() && !wide_vectors_available()) GTEST_SKIP() << "the processor has no AVX2";
    }
    bool wide() const { return std::get<1>(GetParam()); }

    const variant_choice choice{wide()};
};

INSTANTIATE_TEST_SUITE_P(Loops, VectorVariants,
                         testing::Combine(testing::ValuesIn(variant_loops), testing::Bool()),
                         [](const testing::TestParamInfo<VectorVariants::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_widest" : "_default");
                         });

TEST_P(VectorVariants, EveryElementMatchesThePlainLoop) {
    for (int length : variant_lengths) {
        SCOPED_TRACE("length " + std::to_string(length));
        std::get<0>(GetParam()).check(length);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
