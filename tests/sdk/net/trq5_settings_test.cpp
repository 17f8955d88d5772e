/*
 * Tests trq5_settings, an image of 65535 32-bit registers together with a laser_model record and a
 * TRQ5_2_EXTEND block. It covers register bounds, the user register list and its positional
 * setter, the one-number-per-line register file, frame-rate limits derived from registers, and the
 * width, binning and Y-region rules read from the extension block. Every case builds a fresh
 * image, and file tests work inside a temp_dir. Expected values are written out independently,
 * such as the user list rebuilt from ranges.
 */
#include "corvane/trq5_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "support/temp_dir.h"

namespace {

// The user setting's registers, written out from the sensor's list of ranges.
std::vector<std::uint32_t> expected_user_registers() {
    // Ranges are kept in the sensor's order, not sorted: 282 to 293 comes before 237, 301 appears
    // twice and 309 follows 318. Their inclusive lengths add up to 88.
    const std::pair<std::uint32_t, std::uint32_t> ranges[] = {
        {11, 11},   {137, 138}, {143, 165}, {174, 179}, {181, 194}, {205, 206},
        {208, 208}, {211, 214}, {223, 225}, {230, 230}, {282, 293}, {237, 237},
        {301, 301}, {301, 301}, {298, 298}, {304, 308}, {310, 312}, {318, 318},
        {309, 309}, {303, 303}, {324, 325}, {330, 331},
    };
    std::vector<std::uint32_t> registers;
    for (const auto& [first, last] : ranges) {
        // Both ends are inclusive, so {143, 165} adds 23 registers.
        for (std::uint32_t reg = first; reg <= last; ++reg) registers.push_back(reg);
    }
    return registers;
}

void write_file(const std::filesystem::path& path, const std::string& text) {
    // Binary mode writes the text byte for byte. The temporary stream is flushed and closed at the
    // end of the statement.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Trq5SettingsRegisters, StoreAndReadOnlyBelow65535) {
    trq5_settings image;
    const struct {
        std::uint32_t reg;
        bool stored;
    } cases[] = {{0, true}, {1, true}, {65534, true}, {65535, false}, {0xFFFFFFFFu, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(image.set_regvals(c.reg, 7), c.stored) << c.reg;
        EXPECT_EQ(image.get_vals(c.reg), c.stored ? 7u : 0xFFFFFFFFu) << c.reg;
    }
    EXPECT_EQ(image.regs.size(), 65535u);
}

TEST(Trq5SettingsRegisters, NewImageHoldsZerosAndTheDefaultRecord) {
    trq5_settings image;
    for (std::uint32_t reg = 0; reg < 65535; ++reg) ASSERT_EQ(image.get_vals(reg), 0u) << reg;
    EXPECT_EQ(std::string(image.model.magic, 4), "TR-H");
    const TRQ5_2_EXTEND* block = image.get_sdk_extend();
    EXPECT_EQ(block, &image.extend);
    const auto* bytes = reinterpret_cast<const unsigned char*>(block);
    // get_sdk_extend hands out the image's own extend member. A new block holds 16412 zero bytes.
    EXPECT_EQ(std::count(bytes, bytes + sizeof(TRQ5_2_EXTEND), 0), 16412);
}

TEST(Trq5SettingsUserRegisters, ListFollowsTheTableWith301Twice) {
    trq5_settings image;
    const std::vector<std::uint32_t> expected = expected_user_registers();
    ASSERT_EQ(expected.size(), 88u);
    // Storing reg * 3 lets each list entry's value identify the register it came from.
    for (std::uint32_t reg : expected) image.set_regvals(reg, reg * 3);

    const std::vector<tr_laser_reg::regvals> list = image.get_user_regvals();
    ASSERT_EQ(list.size(), 88u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].reg, expected[i]) << "position " << i;
        EXPECT_EQ(list[i].value, expected[i] * 3) << "position " << i;
    }
    EXPECT_EQ(list[70].reg, 301u);
    EXPECT_EQ(list[71].reg, 301u);
}

TEST(Trq5SettingsUserRegisters, VectorGoesToTheTableByPosition) {
    const std::vector<std::uint32_t> table = expected_user_registers();
    // Sizes: empty, short, 71 (which reaches only the first 301, at position 70), exactly 88, and
    // longer than the table. Values past position 87 are ignored.
    const std::size_t sizes[] = {0, 3, 71, 88, 128};
    for (std::size_t size : sizes) {
        trq5_settings image;
        constexpr std::uint32_t untouched = 5;
        for (std::uint32_t reg : table) image.set_regvals(reg, untouched);
        // Register 12 is not in the table and must keep its value for every size.
        image.set_regvals(12, untouched);  // not in the table

        std::vector<std::uint32_t> values(size);
        for (std::size_t i = 0; i < size; ++i) values[i] = 1000 + static_cast<std::uint32_t>(i);
        EXPECT_TRUE(image.set_regvals(values)) << size;

        // Later positions win, which matters for register 301 at positions 70 and 71.
        std::map<std::uint32_t, std::uint32_t> expected;
        for (std::uint32_t reg : table) expected[reg] = untouched;
        for (std::size_t i = 0; i < std::min(size, table.size()); ++i) {
            expected[table[i]] = values[i];
        }
        for (const auto& [reg, value] : expected) {
            EXPECT_EQ(image.get_vals(reg), value) << "size " << size << ", register " << reg;
        }
        EXPECT_EQ(image.get_vals(12), untouched) << size;
    }
}

TEST(Trq5SettingsRegisterFile, RoundTripsEveryRegisterButZero) {
    temp_dir dir;
    const std::string path = (dir.path() / "regs.txt").string();
    trq5_settings written;
    // reg * 65537 wraps in 32 bits for large registers. Register 5 holds the maximum value to
    // check the full width.
    for (std::uint32_t reg = 0; reg < 65535; ++reg) written.set_regvals(reg, reg * 65537u);
    written.set_regvals(5, 0xFFFFFFFFu);
    ASSERT_TRUE(written.out_file(path));

    const std::string text = read_file_text(path);
    // Line n holds register n and register 0 is not written, giving 65534 lines with LF ends. The
    // head is registers 1 to 4, then register 5 at 4294967295.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 65534);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    const std::string head = "65537\n131074\n196611\n262148\n4294967295\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.back(), '\n');

    trq5_settings read;
    ASSERT_TRUE(read.init_from_file(path));
    // Reading never sets register 0, so it keeps the 0 of a new image.
    EXPECT_EQ(read.get_vals(0), 0u);
    for (std::uint32_t reg = 1; reg < 65535; ++reg) {
        ASSERT_EQ(read.get_vals(reg), written.get_vals(reg)) << reg;
    }
}

TEST(Trq5SettingsRegisterFile, ReadsTheLeadingNumberOfEachLine) {
    const struct {
        const char* what;
        std::string text;
        std::vector<std::uint32_t> registers_1_to_4;
    } cases[] = {
        {"two lines set two registers", "5\n6", {5, 6, 77, 77}},
        {"digits then letters, empty line", "12abc\n\n7\n", {12, 0, 7, 77}},
        {"leading blanks skipped", "  8\n\t9 10\n", {8, 9, 77, 77}},
        {"CR LF line ends", "3\r\n4\r\n\r\n", {3, 4, 0, 77}},
        {"signs are not digits", "-5\n+6\n", {0, 0, 77, 77}},
        {"beyond 32 bits saturates",
         "4294967296\n99999999999999999999\n4294967295\n",
         {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 77}},
        {"empty file changes nothing", "", {77, 77, 77, 77}},
    };
    temp_dir dir;
    const auto path = dir.path() / "regs.txt";
    for (const auto& c : cases) {
        write_file(path, c.text);
        trq5_settings image;
        // 77 marks untouched registers. Register 0 is included to show the file never writes it.
        for (std::uint32_t reg = 0; reg <= 4; ++reg) image.set_regvals(reg, 77);
        EXPECT_TRUE(image.init_from_file(path.string())) << c.what;
        EXPECT_EQ(image.get_vals(0), 77u) << c.what;
        for (std::uint32_t reg = 1; reg <= 4; ++reg) {
            EXPECT_EQ(image.get_vals(reg), c.registers_1_to_4[reg - 1]) << c.what << ", " << reg;
        }
    }
}

TEST(Trq5SettingsRegisterFile, LinesBeyondTheLastRegisterAreIgnored) {
    temp_dir dir;
    const auto path = dir.path() / "long.txt";
    std::string text;
    for (int line = 1; line <= 65540; ++line) text += std::to_string(line) + "\n";
    write_file(path, text);
    trq5_settings image;
    EXPECT_TRUE(image.init_from_file(path.string()));
    EXPECT_EQ(image.get_vals(65534), 65534u);
    EXPECT_EQ(image.get_vals(1), 1u);
    EXPECT_EQ(image.get_vals(0), 0u);
}

TEST(Trq5SettingsRegisterFile, UnopenablePathsReportFalseAndKeepRegisters) {
    temp_dir dir;
    // The parent directory does not exist, so opening fails for both writing and reading.
    const std::string missing = (dir.path() / "no-such-dir" / "regs.txt").string();
    trq5_settings image;
    image.set_regvals(1, 41);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(image.out_file(missing));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to open the file.\n");

    testing::internal::CaptureStdout();
    EXPECT_FALSE(image.init_from_file(missing));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to open the file.\n");
    // A failed read leaves the registers as they were.
    EXPECT_EQ(image.get_vals(1), 41u);
}

TEST(Trq5SettingsRegisterFile, WriteFailureIsNotReportedAsSuccess) {
    // On Linux /dev/full opens but every write fails, so only the write check can catch the
    // failure.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    trq5_settings image;
    EXPECT_FALSE(image.out_file("/dev/full"));
}

TEST(Trq5SettingsFrameRate, CeilingByActiveRows) {
    trq5_settings image;
    // Bands: up to 128 rows gives 23711 Hz, up to 256 gives 14047, up to 512 gives 7739, up to
    // 1024 gives 4077, and anything more gives 3000. Zero and negative counts fall into the first
    // band.
    const std::pair<int, int> cases[] = {{-5, 23711},  {0, 23711},   {128, 23711}, {129, 14047},
                                         {256, 14047}, {257, 7739},  {512, 7739},  {513, 4077},
                                         {1024, 4077}, {1025, 3000}, {4096, 3000}};
    for (const auto& [rows, hz] : cases) EXPECT_EQ(image.get_maxhz_from_cmos_y(rows), hz) << rows;
}

TEST(Trq5SettingsFrameRate, AchievableRateFromRegisters) {
    const struct {
        std::uint32_t rows, exposure, double_exposure, extra, multi_mode, count;
        int hz;
    } cases[] = {
        // rows (11), exposure (162), 206, 288, 289, 238
        {1024, 100, 0, 0, 0, 0, 4011},
        {128, 10, 0, 1, 0, 0, 12319},
        {512, 1000, 1, 1, 1, 3, 472},
        {256, 300, 0, 1, 1, 0, 2915},            // a count of 0 counts as 1
        {256, 300, 0, 1, 1, 0xFFFFFFFFu, 2915},  // so does a negative count
        {256, 300, 0, 0, 1, 3, 3246},            // multi-exposure mode without extra time
    };
    for (const auto& c : cases) {
        // A fresh image per case keeps registers from the previous case out of the result.
        trq5_settings image;
        image.set_regvals(11, c.rows);
        image.set_regvals(162, c.exposure);
        image.set_regvals(206, c.double_exposure);
        image.set_regvals(288, c.extra);
        image.set_regvals(289, c.multi_mode);
        image.set_regvals(238, c.count);
        EXPECT_EQ(image.get_real_max_hz(), c.hz)
            << c.rows << " rows, exposure " << c.exposure << ", count " << c.count;
    }
}

struct extend_fields {
    unsigned char enable;
    std::int32_t binning, x_start, x_end, y_start, y_end;
};

void apply(trq5_settings& image, const extend_fields& f) {
    // The fields are written through the pointer get_sdk_extend returns, so they land in
    // image.extend.
    TRQ5_2_EXTEND* block = image.get_sdk_extend();
    block->enable = f.enable;
    block->x_binning = f.binning;
    block->x_roi_start = f.x_start;
    block->x_roi_end = f.x_end;
    block->y_roi_start = f.y_start;
    block->y_roi_end = f.y_end;
}

TEST(Trq5SettingsExtend, ProfileWidthAfterBinningAndXRegion) {
    const struct {
        extend_fields fields;
        int width;
    } cases[] = {
        {{0, 2, 100, 600, 0, 0}, 4096},  // switched off: nothing applies
        {{1, 2, 0, 0, 0, 0}, 1024},     {{1, 4, 0, 0, 0, 0}, 256},
        {{1, 5, 0, 0, 0, 0}, 4096},  // unknown binning code
        {{1, 0, 100, 0, 0, 0}, 3996},   {{1, 0, 100, 600, 0, 0}, 500},
        {{1, 0, 100, 50, 0, 0}, 4096},  // negative difference ignored
        {{1, 0, 0, 2000, 0, 0}, 4096},  // no start: no X region
        {{1, 1, 100, 0, 0, 0}, 1948},   // region counted after binning
    };
    for (const auto& c : cases) {
        trq5_settings image;
        apply(image, c.fields);
        EXPECT_EQ(image.extwidth(4096), c.width)
            << "enable " << int(c.fields.enable) << ", binning " << c.fields.binning << ", X "
            << c.fields.x_start << ".." << c.fields.x_end;
    }
}

TEST(Trq5SettingsExtend, BinningRateIgnoresEnableWhileBinnedWidthHonoursIt) {
    const struct {
        std::int32_t code;
        int rate;
    } cases[] = {{-1, 1}, {0, 1}, {1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 1}};
    for (const auto& c : cases) {
        trq5_settings image;
        apply(image, {0, c.code, 0, 0, 0, 0});
        EXPECT_EQ(image.getbinning_rate(), c.rate) << c.code;
        EXPECT_EQ(image.getbinning_w(4096), 4096) << c.code;
        image.get_sdk_extend()->enable = 1;
        EXPECT_EQ(image.getbinning_w(4096), 4096 / c.rate) << c.code;
        EXPECT_EQ(image.getbinning_w(100), 100 / c.rate) << c.code;
    }
}

TEST(Trq5SettingsExtend, BatchRowsAfterYRegionLeaveTheStoredRegionAlone) {
    const struct {
        extend_fields fields;
        int rows;
        int left;
        bool region_set;
    } cases[] = {
        {{1, 0, 0, 0, 10, 500}, 300, 290, true},  // end beyond the batch: cut at the batch
        {{1, 0, 0, 0, 10, 500}, 1000, 490, true},
        {{1, 0, 0, 0, 10, 0}, 300, 290, true},
        {{1, 0, 0, 0, 10, 200}, 300, 190, true},
        {{1, 0, 0, 0, 50, 20}, 300, 250, true},  // end before start: to the batch's end
        {{1, 0, 0, 0, 0, 0}, 300, 300, false},
        {{0, 0, 0, 0, 10, 500}, 300, 300, true},  // switched off
        {{0, 0, 0, 0, 0, 7}, 300, 300, true},
    };
    for (const auto& c : cases) {
        trq5_settings image;
        apply(image, c.fields);
        const std::string what = "Y " + std::to_string(c.fields.y_start) + ".." +
                                 std::to_string(c.fields.y_end) + ", rows " +
                                 std::to_string(c.rows);
        EXPECT_EQ(image.yroi_en(), c.region_set) << what;
        EXPECT_EQ(image.yroi_row(c.rows), c.left) << what;
        // Clipping the region to a batch's rows must not write back into the stored start and end.
        EXPECT_EQ(image.extend.y_roi_start, c.fields.y_start) << what;
        EXPECT_EQ(image.extend.y_roi_end, c.fields.y_end) << what;
    }
}

TEST(Trq5SettingsExtend, ShortBatchDoesNotShrinkTheNextOne) {
    trq5_settings image;
    apply(image, {1, 0, 0, 0, 10, 500});
    EXPECT_EQ(image.yroi_row(300), 290);
    // The earlier call clipped against 300 rows without storing it, so 1000 rows still gives 500 -
    // 10 = 490.
    EXPECT_EQ(image.yroi_row(1000), 490);
}

}  // namespace
