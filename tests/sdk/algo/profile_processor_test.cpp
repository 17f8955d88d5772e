/*
 * Drives profile_processor through the flat_target fixture. Each case sets model fields, registers
 * or the extension block, then feeds one or more profiles of raw peaks through run. The peaks are
 * in 1/256 µm, as the raw-limit cases show. The resulting heights (0.01 µm) and intensities are
 * compared with hand-derived distances, or with a plain run of the same ramp. The cases cover the
 * validity limits, the lateral quadratic, spatial and temporal filters, mirroring, levelling,
 * binning and regions, output saturation and counts, calibration loading, and the lock. Direct
 * calls to process_profile and the getters hold processor.lock, which load_calibration_table also
 * waits on.
 */
#include "sdk/algo/profile_processor.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/detached_call.h"
#include "support/flat_target.h"
#include "support/profile_size.h"

namespace {

using registers = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Heights at invalid points take this value, and their intensities are 0, as the first test
// checks.
constexpr std::int32_t invalid = profile_processor::invalid_output;

void set_registers(flat_target& target, const registers& values) {
    for (const auto& [reg, value] : values) target.settings.set_regvals(reg, value);
}

// The output (0.01 µm) that a distance in µm should give on the fixture; resampling may leave
// a rounding error far below one unit, so comparisons allow one unit.
double height_x100(double distance) { return (flat_target::z_ref - distance) * 100.0; }

// Allows one output unit (0.01 µm) for the rounding that resampling leaves.
void expect_distance(const flat_target& target, int point, double distance) {
    EXPECT_NEAR(target.heights[point], height_x100(distance), 1.0) << "point " << point;
}

// Distances that rise by 0.5 µm per column, so that every output point has its own value.
std::vector<std::uint32_t> ramp_peaks() {
    // Column k sits at 50000 + 0.5k µm, so neighbouring columns differ and any shift or reversal
    // of points changes the values compared.
    std::vector<std::uint32_t> peaks(columns);
    for (int k = 0; k < columns; ++k) peaks[k] = flat_target::peak(50000.0 + 0.5 * k);
    return peaks;
}

std::vector<unsigned char> ramp_intensity() {
    std::vector<unsigned char> levels(columns);
    // Levels run from 1 to 200 and are never 0, so an inverted valid level (255 - level) can never
    // be mistaken for the 0 of an invalid point.
    for (int k = 0; k < columns; ++k) levels[k] = static_cast<unsigned char>(1 + k % 200);
    return levels;
}

TEST(ProfileProcessor, FlatTargetGivesItsHeightInsideTheColumnsAndInvalidOutside) {
    // The raw limit is (z_ref + z_max) x 256, as the next test spells out. On the fixture it lands
    // at 80000 x 256, so that peak gives 60000 - 80000 = -20000 µm, and one raw unit more is
    // refused.
    const struct {
        std::string name;
        std::uint32_t peak;
        std::optional<double> height;  // µm; none: every point invalid
    } cases[] = {
        {"at the reference distance", flat_target::peak(60000.0), 0.0},
        {"nearer than the reference", flat_target::peak(55000.25), 4999.75},
        {"beyond the reference", flat_target::peak(79999.75), -19999.75},
        {"a peak of 0 is a valid distance of 0", 0, 60000.0},
        {"a peak at the raw limit is valid", 80000u * 256u, -20000.0},
        {"one above the raw limit is invalid", 80000u * 256u + 1u, std::nullopt},
        {"the largest peak", 0xFFFFFFFFu, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flat_target target;
        const std::vector<unsigned char> intensity(columns, 200);
        EXPECT_EQ(target.run(std::vector<std::uint32_t>(columns, c.peak), intensity.data()),
                  points);
        for (int i = 0; i < points; ++i) {
            // Points outside first_covered..last_covered have no column under them, so they must
            // be invalid with intensity 0 whatever the peak.
            const bool covered = i >= flat_target::first_covered && i <= flat_target::last_covered;
            if (covered && c.height) {
                ASSERT_NEAR(target.heights[i], *c.height * 100.0, 1.0) << "point " << i;
                ASSERT_EQ(target.intensities[i], 200) << "point " << i;
            } else {
                ASSERT_EQ(target.heights[i], invalid) << "point " << i;
                ASSERT_EQ(target.intensities[i], 0) << "point " << i;
            }
        }
    }
}

// 4000000000 / 256 = 15625000 µm gives the first expected height. A limit of (-3000 + 1000) x 256
// is negative, so no unsigned peak, not even 0, passes it.
TEST(ProfileProcessor, RawLimitIsComputedWithoutWrapping) {
    const struct {
        std::string name;
        std::int32_t z_ref, z_max;
        std::uint32_t peak;
        std::optional<double> height;  // µm at the centre point
    } cases[] = {
        // (8e6 + 9e6) x 256 exceeds 32 bits; wrapped, the limit would be 57032704.
        {"limit above every raw value", 8000000, 9000000, 4000000000u, 8000000.0 - 15625000.0},
        {"largest raw value under that limit", 8000000, 9000000, 0xFFFFFFFFu,
         8000000.0 - 0xFFFFFFFFu / 256.0},
        {"a negative limit refuses even 0", -3000, 1000, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flat_target target;
        target.model.z_ref = c.z_ref;
        target.model.z_max = c.z_max;
        target.run(std::vector<std::uint32_t>(columns, c.peak));
        if (c.height) {
            EXPECT_NEAR(target.heights[flat_target::centre_point], *c.height * 100.0, 1.0);
        } else {
            EXPECT_EQ(target.heights[flat_target::centre_point], invalid);
        }
    }
}

// At 50000 µm the scale is a x 2.5e9 + b x 5e4 + c. Each single term reaches 20.001 on its own,
// while 2.5 + 5 + 12 = 19.5 narrows the coverage to points 66..4026.
TEST(ProfileProcessor, ColumnXFollowsTheRecordsQuadraticInDistance) {
    // At 50000 µm each set of coefficients gives a lateral scale per column; the scale fixes
    // which grid points (10 µm apart) the window of columns 8..2039 covers.
    const struct {
        std::string name;
        double a, b, c;
        int first, last;
    } cases[] = {
        {"constant term", 0.0, 0.0, 20.001, 15, 4077},
        {"linear term", 0.0, 20.001 / 50000.0, 0.0, 15, 4077},
        {"square term", 20.001 / 2.5e9, 0.0, 0.0, 15, 4077},
        {"all three add up (2.5 + 5 + 12)", 1e-9, 1e-4, 12.0, 66, 4026},
        {"half the scale covers half the grid", 0.0, 0.0, 10.0005, 1031, 3062},
        {"double the scale covers the whole grid", 0.0, 0.0, 40.002, 0, 4095},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flat_target target;
        target.model.x_a = c.a;
        target.model.x_b = c.b;
        target.model.x_c = c.c;
        target.run(flat_target::peaks_at(50000.0));
        // The grid ends have no neighbour outside them, so the invalid-neighbour check is skipped
        // there.
        if (c.first > 0) {
            EXPECT_EQ(target.heights[c.first - 1], invalid);
        }
        expect_distance(target, c.first, 50000.0);
        expect_distance(target, c.last, 50000.0);
        if (c.last < points - 1) {
            EXPECT_EQ(target.heights[c.last + 1], invalid);
        }
    }
}

TEST(ProfileProcessor, FilterRegistersOutsideTheirRangeFallBackToTheirDefaults) {
    // Base 50000 µm with a 100 µm spike on the centre column (seen at the centre point), a
    // gentle gap of three columns 1200..1202 (seen at point 2401) and a steep gap 1600..1601
    // before a 2000 µm step (seen at point 3200).
    std::vector<std::uint32_t> peaks = flat_target::peaks_at(50000.0);
    peaks[1024] = flat_target::peak(50100.0);
    // 0xFFFFFFFF lies above the raw limit, so these columns become invalid gaps for the gap filter
    // to act on.
    for (int k = 1200; k <= 1202; ++k) peaks[k] = 0xFFFFFFFFu;
    for (int k = 1600; k <= 1601; ++k) peaks[k] = 0xFFFFFFFFu;
    for (int k = 1602; k < columns; ++k) peaks[k] = flat_target::peak(52000.0);
    // Mode 1 interpolates the steep gap along X between columns 1599 and 1602.
    const double steep_interpolated = 50000.0 + 2000.0 * (11530.0 - 575 * 20.001) / (3 * 20.001);
    constexpr double none = -1.0;  // the point must be invalid

    // Going by the case names, register 183 is the gap length, 185 the gap mode, 186 the median
    // window and 187 the mean width. Values outside each range fall back to that filter's default.
    // Mean width 4 averages the spike with one neighbour: (50100 + 50000) / 2 = 50050.
    const struct {
        std::string name;
        registers values;
        std::optional<double> spike, gentle_gap, steep_gap;  // distances; unset: not checked
    } cases[] = {
        {"all filters off", {}, 50100.0, none, none},
        {"gap 3 fills, mode 2 holds the farther edge",
         {{183, 3}, {185, 2}},
         50100.0,
         50000.0,
         52000.0},
        {"gap 2 is too short for three columns", {{183, 2}, {185, 2}}, {}, none, 52000.0},
        {"gap 255 is in range", {{183, 255}, {185, 2}}, {}, 50000.0, 52000.0},
        {"gap 256 falls back to 0", {{183, 256}, {185, 2}}, {}, none, none},
        {"gap -1 falls back to 0", {{183, 0xFFFFFFFFu}, {185, 2}}, {}, none, none},
        {"mode 1 interpolates a steep gap", {{183, 3}, {185, 1}}, {}, 50000.0, steep_interpolated},
        {"mode 0 leaves a steep gap invalid", {{183, 3}, {185, 0}}, {}, 50000.0, none},
        {"mode 3 falls back to 0", {{183, 3}, {185, 3}}, {}, 50000.0, none},
        {"median 3 removes the spike", {{186, 3}}, 50000.0, {}, {}},
        {"median 512 is in range", {{186, 512}}, 50000.0, {}, {}},
        {"median 513 falls back to 1", {{186, 513}}, 50100.0, {}, {}},
        {"median 0 falls back to 1", {{186, 0}}, 50100.0, {}, {}},
        {"mean width 4 averages two columns", {{187, 4}}, 50050.0, {}, {}},
        {"mean width 3 halves to window 1", {{187, 3}}, 50100.0, {}, {}},
        {"mean width 512 averages 256 columns", {{187, 512}}, 50000.0 + 100.0 / 256, {}, {}},
        {"mean width 513 falls back to 1", {{187, 513}}, 50100.0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flat_target target;
        set_registers(target, c.values);
        target.run(peaks);
        // Point 2401 lies at (2401 - 2047) x 10 = 3540 µm, which is 177 column pitches from the
        // centre, on column 1201 inside the gentle gap.
        const std::pair<int, std::optional<double>> checks[] = {
            {flat_target::centre_point, c.spike}, {2401, c.gentle_gap}, {3200, c.steep_gap}};
        for (const auto& [point, distance] : checks) {
            // An unset entry means the case does not check that point.
            if (!distance) continue;
            if (*distance == none) {
                EXPECT_EQ(target.heights[point], invalid) << "point " << point;
            } else {
                expect_distance(target, point, *distance);
            }
        }
    }
}

// Register 291: bit 0 mirrors and bit 1 inverts. Only the low byte is read, so 0x100 acts like 0
// and 0x101 acts like 1.
TEST(ProfileProcessor, MirrorAndInvertFollowTheLowBitsOfTheOutputRegister) {
    const std::vector<std::uint32_t> peaks = ramp_peaks();
    const std::vector<unsigned char> levels = ramp_intensity();
    flat_target plain;
    plain.run(peaks, levels.data());

    using expectation = std::function<std::pair<std::int32_t, int>(int)>;
    // The plain run is the reference. Mirroring makes point i take point points - 1 - i, so point
    // 0 takes the last point.
    const auto same = [&](int i) { return std::pair{plain.heights[i], plain.intensities[i]}; };
    const auto mirrored = [&](int i) { return same(points - 1 - i); };
    // Inverting negates valid heights only, and maps a level to 255 - level except for 0, which
    // stays 0.
    const auto inverted = [](std::pair<std::int32_t, int> p) {
        return std::pair{p.first == invalid ? invalid : -p.first,
                         p.second > 0 ? 255 - p.second : 0};
    };
    const struct {
        std::string name;
        std::uint32_t bits;
        expectation expected;
    } cases[] = {
        {"mirror", 1, mirrored},
        {"invert", 2, [&](int i) { return inverted(same(i)); }},
        {"mirror, then invert", 3, [&](int i) { return inverted(mirrored(i)); }},
        {"bits above the low byte are ignored", 0x100, same},
        {"only the low byte counts", 0x101, mirrored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flat_target target;
        target.settings.set_regvals(291, c.bits);
        target.run(peaks, levels.data());
        for (int i = 0; i < points; ++i) {
            const auto [height, level] = c.expected(i);
            ASSERT_EQ(target.heights[i], height) << "point " << i;
            ASSERT_EQ(target.intensities[i], level) << "point " << i;
        }
    }
}

// Register 324 enables levelling and 325 holds the angle in 0.00001 degree, so 4500000 is 45
// degrees. Both limits, -1000000 and 10000000, are inclusive, anything beyond them turns levelling
// off, and only enable value 1 levels.
TEST(ProfileProcessor, LevellingRotatesValidPointsAboutTheOrigin) {
    constexpr double height = 1000.0;  // µm
    const struct {
        std::string name;
        std::uint32_t enable, angle;  // angle in 0.00001 degree
        double degrees;               // 0: not levelled
    } cases[] = {
        {"45 degrees", 1, 4500000, 45.0},
        {"the upper bound, 100 degrees", 1, 10000000, 100.0},
        {"the lower bound, -10 degrees", 1, static_cast<std::uint32_t>(-1000000), -10.0},
        {"above the upper bound: off", 1, 10000001, 0.0},
        {"below the lower bound: off", 1, static_cast<std::uint32_t>(-1000001), 0.0},
        {"switch 2 never levels", 2, 4500000, 0.0},
        {"angle 0", 1, 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flat_target target;
        set_registers(target, {{324, c.enable}, {325, c.angle}});
        // A distance of z_ref - 1000 gives a flat height of 1000 µm at every covered point.
        target.run(flat_target::peaks_at(flat_target::z_ref - height));
        const double radians = c.degrees * M_PI / 180.0;
        for (int i : {flat_target::first_covered, 1000, flat_target::centre_point, 3000,
                      flat_target::last_covered}) {
            const double x = target.processor.x_grid()[i];
            // Rotation about the origin: at 45 degrees, point 3000 at x = 9530 µm gives (9530 +
            // 1000) x 0.7071, about 7446 µm.
            const double z = x * std::sin(radians) + height * std::cos(radians);
            EXPECT_NEAR(target.heights[i], z * 100.0, 1.0) << "point " << i;
        }
        // Invalid points stay invalid instead of being rotated.
        EXPECT_EQ(target.heights[0], invalid);
        EXPECT_EQ(target.heights[points - 1], invalid);
    }
}

TEST(ProfileProcessor, ExtensionBlockBinsAndCutsTheXRegion) {
    const std::vector<std::uint32_t> peaks = ramp_peaks();
    const std::vector<unsigned char> levels = ramp_intensity();
    flat_target plain;
    plain.run(peaks, levels.data());

    // Output point m must hold the former point (first + m) x step for m < count.
    const struct {
        std::string name;
        unsigned char enable;
        std::int32_t binning, start, end;
        int count, step, first;
    } cases[] = {
        {"disabled block changes nothing", 0, 2, 100, 200, 4096, 1, 0},
        {"no binning, no region", 1, 0, 0, 0, 4096, 1, 0},
        {"binning 1 keeps every 2nd point", 1, 1, 0, 0, 2048, 2, 0},
        {"binning 2 keeps every 4th point", 1, 2, 0, 0, 1024, 4, 0},
        {"binning 4 keeps every 16th point", 1, 4, 0, 0, 256, 16, 0},
        {"an unknown binning keeps every point", 1, 5, 0, 0, 4096, 1, 0},
        {"region from 100 to the end", 1, 0, 100, 0, 3996, 1, 100},
        {"region ending at the width", 1, 0, 100, 4096, 3996, 1, 100},
        {"region ending beyond the width", 1, 0, 100, 5000, 3996, 1, 100},
        {"region from 0 to 1000", 1, 0, 0, 1000, 1000, 1, 0},
        {"region 100..1100", 1, 0, 100, 1100, 1000, 1, 100},
        {"region after binning", 1, 1, 100, 0, 1948, 2, 100},
        {"empty region", 1, 0, 300, 300, 0, 1, 0},
        {"start past the end leaves the width", 1, 0, 500, 100, 4096, 1, 0},
        {"negative start leaves the width", 1, 0, -5, 100, 4096, 1, 0},
    };
    // Binning b keeps every 2^b-th point for b of 1, 2 and 4. Region bounds count in binned
    // points: after binning 1 the 2048 points lose 100, leaving 1948, and output m holds former
    // point (100 + m) x 2. An end of 0 or past the width means the width. A negative start, or one
    // past the end, keeps every point, and equal bounds give none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flat_target target;
        TRQ5_2_EXTEND& block = target.settings.extend;
        block.enable = c.enable;
        block.x_binning = c.binning;
        block.x_roi_start = c.start;
        block.x_roi_end = c.end;
        // run returns the point count after binning and region, which is also how many output
        // slots are compared.
        EXPECT_EQ(target.run(peaks, levels.data()), c.count);
        for (int m = 0; m < c.count; ++m) {
            const int former = (c.first + m) * c.step;
            ASSERT_EQ(target.heights[m], plain.heights[former]) << "point " << m;
            ASSERT_EQ(target.intensities[m], plain.intensities[former]) << "point " << m;
        }
    }
}

TEST(ProfileProcessor, ZOffsetsApplyToValidOutputPositionsAfterTheRegion) {
    const std::vector<std::uint32_t> peaks = ramp_peaks();
    flat_target plain;
    plain.run(peaks);

    flat_target target;
    TRQ5_2_EXTEND& block = target.settings.extend;
    block.enable = 1;
    // From point 10 on: positions 0..4 hold invalid points 10..14, positions 5.. valid ones.
    block.x_roi_start = 10;
    block.z_offset_count = 8;
    // Offsets add in output units (0.01 µm): position 5 gains 150 x 6 = 900, that is 9 µm.
    for (int i = 0; i < 8; ++i) block.z_offset[i] = 150 * (i + 1);
    // The ninth entry lies beyond z_offset_count, so position 8 must equal plain point 18 exactly.
    block.z_offset[8] = 99999;  // beyond the count
    target.run(peaks);

    // Positions 0..4 map to points 10..14, which lie before first_covered; they must stay invalid
    // rather than take their offsets.
    for (int m = 0; m < 5; ++m) EXPECT_EQ(target.heights[m], invalid) << "position " << m;
    for (int m = 5; m < 8; ++m) {
        EXPECT_NEAR(target.heights[m], plain.heights[10 + m] + 150.0 * (m + 1), 1.0)
            << "position " << m;
    }
    EXPECT_EQ(target.heights[8], plain.heights[18]);
}

// 12.34765625 x 100 = 1234.765625 truncates to 1234, and its negative to -1234. A height of 3e7 µm
// x 100 = 3e9 exceeds INT32_MAX and saturates.
TEST(ProfileProcessor, OutputReadsTruncateTowardZeroSaturateAndStopAtTheirCount) {
    const struct {
        std::string name;
        std::int32_t z_ref;
        double distance;
        std::int32_t expected;
    } heights[] = {
        {"positive heights truncate down", 60000, 60000.0 - 12.34765625, 1234},
        {"negative heights truncate up", 60000, 60000.0 + 12.34765625, -1234},
        {"heights beyond 32 bits saturate", 30000000, 0.0,
         std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& c : heights) {
        SCOPED_TRACE(c.name);
        flat_target target;
        target.model.z_ref = c.z_ref;
        target.run(flat_target::peaks_at(c.distance));
        EXPECT_EQ(target.heights[flat_target::centre_point], c.expected);
    }

    flat_target target;
    const std::vector<unsigned char> levels(columns, 42);
    target.run(flat_target::peaks_at(50000.0), levels.data());
    const struct {
        int n, written;
    } counts[] = {{5000, 4096}, {4096, 4096}, {100, 100}, {0, 0}, {-1, 0}};
    for (const auto& c : counts) {
        SCOPED_TRACE("n = " + std::to_string(c.n));
        // Every slot a read writes holds something other than 7: a valid height, the invalid
        // value, level 42 or level 0. So the slots left at 7 show the count written: 4096 for n of
        // 5000, none for n of 0 or less.
        std::vector<std::int32_t> out(5000, 7);
        std::vector<unsigned char> out_levels(5000, 7);
        // Point 2047 onwards lies on the target, the first points are invalid.
        target.processor.get_profile_x100(out.data(), c.n);
        target.processor.get_intensity(out_levels.data(), c.n);
        for (int i = 0; i < 5000; ++i) {
            const bool written = i < c.written;
            ASSERT_EQ(out[i] != 7, written) << "point " << i;
            ASSERT_EQ(out_levels[i] != 7, written) << "point " << i;
        }
    }
}

// Register 285 holds the pitch in 0.01 µm, read unsigned. 0x80000000 = 2147483648 therefore gives
// 21474836.48 and not a negative pitch.
TEST(ProfileProcessor, CalibrationLoadBuildsTheGridFromTheUnsignedPitchRegister) {
    const struct {
        std::uint32_t pitch_register;
        double pitch;
    } cases[] = {{1000, 10.0}, {2550, 25.5}, {0x80000000u, 21474836.48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch_register);
        flat_target target;
        target.settings.set_regvals(285, c.pitch_register);
        // Loading the table reads the pitch register and rebuilds the grid as (k - 2047) x pitch,
        // centred on point 2047.
        ASSERT_TRUE(target.processor.load_calibration_table(flat_target::calibration_rows()));
        for (int k = 0; k < points; ++k) {
            ASSERT_DOUBLE_EQ(target.processor.x_grid()[k], (k - 2047) * c.pitch) << k;
        }
    }
}

// A valid table has 2048 rows of 10 values each, going by the cases; each case breaks either the
// row count or one row's length.
TEST(ProfileProcessor, MalformedCalibrationTableIsRejectedAndChangesNothing) {
    using rows = std::vector<std::vector<double>>;
    const auto altered = [](const std::function<void(rows&)>& change) {
        rows table = flat_target::calibration_rows();
        change(table);
        return table;
    };
    const struct {
        std::string name;
        rows table;
    } cases[] = {
        {"no rows", {}},
        {"2047 rows", altered([](rows& t) { t.pop_back(); })},
        {"2049 rows", altered([](rows& t) { t.push_back(t.front()); })},
        {"a row of 9", altered([](rows& t) { t[700].pop_back(); })},
        {"a last row of 11", altered([](rows& t) { t.back().push_back(1.0); })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flat_target target;
        // The pitch is set to 5000 before the load. Since the load is refused, point 4095 must
        // stay at 2048 x x_pitch, and the conversion must still use the fixture's own table.
        target.settings.set_regvals(285, 5000);
        EXPECT_FALSE(target.processor.load_calibration_table(c.table));
        EXPECT_EQ(target.processor.x_grid()[points - 1], 2048 * flat_target::x_pitch);
        const std::vector<double> rows{3.0};
        EXPECT_DOUBLE_EQ(target.processor.convert_center_line(rows.data(), 1)[0],
                         3.0 * flat_target::calibration_slope + flat_target::calibration_offset);
    }
}

// Rows of 0 or below give -1, and 2.5 gives 40250 µm on the fixture table. peak_rows keeps the
// rows it was given; the 7.0 filling beyond n must not be copied in.
TEST(ProfileProcessor, CenterLineConvertsRowsWithTheTableAndKeepsThem) {
    flat_target target;
    std::vector<double> rows(columns, 7.0);
    rows[0] = 0.0;
    rows[1] = -2.0;
    rows[2] = 2.5;
    const std::vector<double> distances = target.processor.convert_center_line(rows.data(), 3);
    ASSERT_EQ(distances.size(), 3u);
    EXPECT_EQ(distances[0], -1.0);
    EXPECT_EQ(distances[1], -1.0);
    EXPECT_DOUBLE_EQ(distances[2], 40250.0);
    EXPECT_EQ(target.processor.peak_rows()[2], 2.5);
    EXPECT_NE(target.processor.peak_rows()[3], 7.0) << "rows beyond n are not taken";

    // No table yet: no column has a calibrated peak.
    trq5_settings settings;
    tr_laser_reg::laser_model model;
    profile_processor unloaded;
    unloaded.attach(&settings, &model);
    const std::vector<double> none = unloaded.convert_center_line(rows.data(), columns);
    ASSERT_EQ(none.size(), static_cast<std::size_t>(columns));
    for (double d : none) ASSERT_EQ(d, -1.0);
}

TEST(ProfileProcessor, RawModeFillsThePeakLineOverAllColumnsAndKeepsTheProfile) {
    flat_target target;
    // Going by the case names, this is gap length 4 with gap mode 0.
    set_registers(target, {{183, 4}, {185, 0}});
    const std::vector<unsigned char> levels(columns, 90);
    target.run(flat_target::peaks_at(55000.0), levels.data());
    const std::vector<double> profile = target.processor.get_profile();
    const std::vector<std::int32_t> heights = target.heights;
    const std::vector<unsigned char> intensities = target.intensities;

    // Rows rise 0.1 pixel per column (10 µm of distance: a gentle slope); gaps at columns 2..3
    // and 2045..2046 lie outside the profile window, 1000..1001 inside it.
    std::vector<double> rows(columns);
    for (int k = 0; k < columns; ++k) rows[k] = 10.0 + 0.1 * k;
    for (int k : {2, 3, 1000, 1001, 2045, 2046}) rows[k] = 0.0;

    // process_profile is called directly here rather than through run, so the test holds the
    // processor lock itself.
    std::lock_guard<std::mutex> guard(target.processor.lock);
    const std::vector<double> distances =
        target.processor.convert_center_line(rows.data(), columns);
    std::vector<std::uint32_t> peaks(columns);
    for (int k = 0; k < columns; ++k) {
        // The int32 cast comes first: a distance of -1 becomes -256 and then a large unsigned
        // value above the raw limit, so the gap columns arrive invalid.
        peaks[k] = static_cast<std::uint32_t>(static_cast<std::int32_t>(distances[k] * 256.0));
    }
    // With these flags the call returns 0 points and only fills the peak line. Every gap,
    // including those outside the profile window, is interpolated back to 10 + 0.1k, while
    // profile, heights and intensities stay as they were before.
    EXPECT_EQ(target.processor.process_profile(peaks.data(), nullptr, columns, nullptr, false, true,
                                               false),
              0);
    for (int k : {2, 3, 1000, 1001, 2045, 2046}) {
        EXPECT_NEAR(target.processor.peak_rows()[k], 10.0 + 0.1 * k, 1e-9) << "column " << k;
    }
    EXPECT_EQ(target.processor.get_profile(), profile);
    std::vector<std::int32_t> after(points);
    std::vector<unsigned char> after_levels(points);
    target.processor.get_profile_x100(after.data(), points);
    target.processor.get_intensity(after_levels.data(), points);
    EXPECT_EQ(after, heights);
    EXPECT_EQ(after_levels, intensities);
}

// Register 192 is the temporal median depth and 193 the moving-average frame count. Depth 3 over
// 50000, 50100 and 50200 gives 50100; two frames average to 50050. A re-create drops the history,
// so 50400 passes unchanged. A call without temporal is neither filtered nor stored: in the
// outline case the last call returns its raw 51000.
TEST(ProfileProcessor, TemporalFiltersActOnlyOnTemporalCallsAndRestartOnRecreate) {
    struct step {
        double distance;
        bool temporal, recreate;
    };
    const struct {
        std::string name;
        registers values;
        std::vector<step> steps;
        double expected;  // distance after the last step
    } cases[] = {
        {"depth 3 gives the middle of three",
         {{192, 3}},
         {{50000, true, true}, {50100, true, false}, {50200, true, false}},
         50100},
        {"fewer profiles than the depth pass unchanged",
         {{192, 3}},
         {{50000, true, true}, {50200, true, false}},
         50200},
        {"re-create starts the history afresh",
         {{192, 3}},
         {{50000, true, true}, {50200, true, false}, {50400, true, true}},
         50400},
        {"depth 513 falls back to 1",
         {{192, 513}},
         {{50000, true, true}, {50100, true, false}, {50200, true, false}},
         50200},
        {"calls without temporal leave the history alone",
         {{192, 3}},
         {{50000, true, true}, {50300, false, true}, {50200, true, false}, {50100, true, false}},
         50100},
        {"moving average over 2 frames",
         {{193, 2}},
         {{50000, true, true}, {50100, true, false}},
         50050},
        {"calls without temporal leave the average alone",
         {{193, 2}},
         {{50000, true, true}, {50400, false, false}, {50100, true, false}},
         50050},
        {"no average before the first re-create",
         {{193, 2}},
         {{50000, true, false}, {50100, true, false}},
         50100},
        {"frames 513 fall back to 1",
         {{193, 513}},
         {{50000, true, true}, {50100, true, false}},
         50100},
        {"outline calls are never filtered",
         {{192, 3}, {193, 2}},
         {{50000, true, true}, {50200, true, false}, {50100, true, false}, {51000, false, false}},
         51000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flat_target target;
        set_registers(target, c.values);
        for (const step& s : c.steps) {
            // run receives no intensities here, then the temporal flag and the re-create flag of
            // the step.
            target.run(flat_target::peaks_at(s.distance), nullptr, s.temporal, s.recreate);
        }
        for (int i :
             {flat_target::first_covered, flat_target::centre_point, flat_target::last_covered}) {
            expect_distance(target, i, c.expected);
        }
        // Point 0 lies before first_covered and must stay invalid whatever the filters do.
        EXPECT_EQ(target.heights[0], invalid);
    }
}

TEST(ProfileProcessor, KeepsInputsThatACallDoesNotGive) {
    flat_target target;
    const std::vector<unsigned char> levels(columns, 90);
    target.run(flat_target::peaks_at(50000.0), levels.data());

    // No intensity: the last one given stays. Fewer columns: the others keep their distances.
    std::array<unsigned char, profile_processor::info_size> info{};
    for (int i = 0; i < profile_processor::info_size; ++i) info[i] = static_cast<unsigned char>(i);
    const std::vector<std::uint32_t> peaks = flat_target::peaks_at(55000.0);
    {
        std::lock_guard<std::mutex> guard(target.processor.lock);
        // Only 1024 columns are given with no intensity. Columns beyond 1024 keep their 50000 µm,
        // every column keeps level 90, and the info block is copied.
        target.processor.process_profile(peaks.data(), nullptr, 1024, info.data(), false, false,
                                         false);
        target.processor.get_profile_x100(target.heights.data(), points);
        target.processor.get_intensity(target.intensities.data(), points);
    }
    expect_distance(target, 1000, 55000.0);  // column 501
    expect_distance(target, 3000, 50000.0);  // column 1500
    EXPECT_EQ(target.intensities[1000], 90);
    EXPECT_EQ(target.processor.info(), info);

    // More columns than the sensor has: only 2048 are read.
    EXPECT_EQ(target.processor.process_profile(peaks.data(), levels.data(), 5000, nullptr, false,
                                               false, false),
              points);
}

// A processor never attached to settings returns -1 from process_profile, converts nothing, and
// reports a profile of zeros.
TEST(ProfileProcessor, RefusesWorkWithoutARegisterImage) {
    profile_processor processor;
    const std::vector<std::uint32_t> peaks(columns, 0);
    const std::vector<double> rows(columns, 5.0);
    EXPECT_EQ(processor.process_profile(peaks.data(), nullptr, columns, nullptr, true, false, true),
              -1);
    EXPECT_TRUE(processor.convert_center_line(rows.data(), columns).empty());
    EXPECT_EQ(processor.get_profile(), std::vector<double>(points, 0.0));
}

TEST(ProfileProcessor, CalibrationLoadWaitsForTheProcessorLock) {
    // Shared with the loading thread, which a load that never ends leaves behind.
    const auto target = std::make_shared<flat_target>();
    std::unique_lock<std::mutex> held(target->processor.lock);
    std::future<bool> load = detached_call([target] {
        return target->processor.load_calibration_table(flat_target::calibration_rows());
    });
    // Still pending after 100 ms while the lock is held shows that the load waits on
    // processor.lock.
    EXPECT_EQ(load.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    held.unlock();
    ASSERT_EQ(load.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "the load did not take the released lock";
    EXPECT_TRUE(load.get());
}

}  // namespace
