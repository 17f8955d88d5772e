/*
 * Tests the second family's extend block, the per-device settings record. It holds the enable
 * flag, X binning, X and Y regions and Z offsets, which the setters change and save to a per-model
 * file under the storage root. It also tests the 16-bit outline coding of heights over the
 * sensor's Z range. The fixture points USERPROFILE at a temporary directory for each test and
 * restores it afterwards. That way the saved file can be read back and compared byte for byte with
 * the block the kit hands out. The setter steps run in order on one device, and each is checked
 * for its code, the block bytes, the delivered width and the saved file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "opened_device.h"
#include "support/temp_dir.h"

namespace {

// Profile width of the emulated sensor before binning or an X region.
constexpr int full_width = 4096;
// Fill for code outputs, so a call that writes no codes leaves it visible.
constexpr std::uint16_t untouched = 0xBEEF;

// The kit's storage root points at a temporary directory for one test, so the saved block
// lands there.
class SecondFamilyExtend : public testing::Test {
  protected:
    SecondFamilyExtend() {
        // Kept so the destructor can restore the caller's value, or remove the variable if there
        // was none.
        if (const char* value = std::getenv("USERPROFILE")) previous_ = value;
        // The overwrite flag 1 replaces any value already set.
        setenv("USERPROFILE", root_.path().c_str(), 1);
    }
    ~SecondFamilyExtend() override {
        if (previous_) {
            setenv("USERPROFILE", previous_->c_str(), 1);
        } else {
            unsetenv("USERPROFILE");
        }
    }

    // The saved block of the emulator's model, as bytes.
    std::string saved_file() const {
        // The file sits in the .mirow folder under the root, named lsdkcnf_ plus the emulator's
        // model name. A missing file reads as an empty string.
        const std::string model = emulator::laser_model{}.model_name;
        std::ifstream in(root_.path() / ".mirow" / ("lsdkcnf_" + model), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static std::string bytes_of(const TRQ5_2_EXTEND& block) {
        // Raw bytes, padding included, which is why the expected block starts as a copy of the
        // kit's own block rather than one built from scratch.
        return std::string(reinterpret_cast<const char*>(&block), sizeof block);
    }

  private:
    temp_dir root_;
    std::optional<std::string> previous_;
};

TEST_F(SecondFamilyExtend, AbsentDeviceHasNoBlockAndChangesNothing) {
    // Never opened, so every entry must give the no-device code and nothing may be saved.
    constexpr int id = 61;
    const std::int32_t offsets[1] = {5};
    const double offsets_mm[1] = {0.5};
    EXPECT_EQ(TRQ5_2_GET_EXTEND_CNF(id), nullptr);
    const struct {
        const char* name;
        std::function<int()> call;
    } cases[] = {
        {"enable", [] { return TRQ5_2_SET_EXTEND_EN(id, 1); }},
        {"X binning", [] { return TRQ5_2_SET_EXTEND_X_Binning(id, 1); }},
        {"X region", [] { return TRQ5_2_SET_EXTEND_X_ROI(id, 0, 10); }},
        {"Y region", [] { return TRQ5_2_SET_EXTEND_Y_ROI(id, 0, 10); }},
        {"Z offsets", [&] { return TRQ5_2_SET_EXTEND_Z_OFFSET(id, offsets, 1); }},
        {"Z offsets in mm", [&] { return TRQ5_2_SET_EXTEND_Z_OFFSET_Double(id, offsets_mm, 1); }},
    };
    for (const auto& c : cases) EXPECT_EQ(c.call(), TRQ5_ERR_NO_DEVICE) << c.name;

    const std::int32_t heights[1] = {0};
    std::uint16_t codes[1] = {untouched};
    // The outline call reports through the code field of its result and leaves the code buffer
    // untouched.
    EXPECT_EQ(TRQ5_2_EXTEND_Outline16bit(id, heights, 1, codes).code, TRQ5_ERR_NO_DEVICE);
    EXPECT_EQ(codes[0], untouched);
    // No setter was accepted, so no file exists.
    EXPECT_TRUE(saved_file().empty());
}

TEST_F(SecondFamilyExtend, SettersCheckTheirLimitsAndSaveTheWholeBlock) {
    constexpr int id = 62;
    opened_device link("127.0.12.30", id);
    link.open_quietly();
    // One more than the full width, for the 4097 cases. The values are −1000, −999, … so a copied
    // offset shows its index.
    std::vector<std::int32_t> offsets(full_width + 1);
    std::iota(offsets.begin(), offsets.end(), -1000);
    // Values beyond int32 saturate; NaN, which has no value, gives no offset.
    const double offset_mm[4] = {0.01234, 1e9, -1e9, std::numeric_limits<double>::quiet_NaN()};

    using change = std::function<void(TRQ5_2_EXTEND&)>;
    // The steps depend on their order. Binning code 2 cuts the width from 4096 to 1024 and code 4
    // to 256, while codes 5 and −1 are refused. An X region of 100..600 delivers 500 points and
    // 0..0 clears it. The region end may equal the delivered width but not pass it or precede the
    // start. Disabling the block brings back the full width and its limits, though the stored
    // binning stays 4. A Y region only refuses negative values.
    const struct {
        const char* name;
        std::function<int()> call;
        int code;
        change expected;  // what an accepted call changes in the block
        int width;        // the delivered profile width afterwards
    } steps[] = {
        {"enable", [] { return TRQ5_2_SET_EXTEND_EN(id, 5); }, TRQ5_OK,
         [](TRQ5_2_EXTEND& b) { b.enable = 1; }, full_width},
        {"binning code 5", [] { return TRQ5_2_SET_EXTEND_X_Binning(id, 5); }, TRQ5_ERR_OUT_OF_RANGE,
         nullptr, full_width},
        {"binning code -1", [] { return TRQ5_2_SET_EXTEND_X_Binning(id, -1); },
         TRQ5_ERR_OUT_OF_RANGE, nullptr, full_width},
        {"binning code 2", [] { return TRQ5_2_SET_EXTEND_X_Binning(id, 2); }, TRQ5_OK,
         [](TRQ5_2_EXTEND& b) { b.x_binning = 2; }, 1024},
        {"X region up to the binned width", [] { return TRQ5_2_SET_EXTEND_X_ROI(id, 0, 1024); },
         TRQ5_OK, [](TRQ5_2_EXTEND& b) { b.x_roi_end = 1024; }, 1024},
        {"X region past the binned width", [] { return TRQ5_2_SET_EXTEND_X_ROI(id, 0, 1025); },
         TRQ5_ERR_OUT_OF_RANGE, nullptr, 1024},
        {"X region ending before its start", [] { return TRQ5_2_SET_EXTEND_X_ROI(id, 100, 50); },
         TRQ5_ERR_OUT_OF_RANGE, nullptr, 1024},
        {"X region with a negative start", [] { return TRQ5_2_SET_EXTEND_X_ROI(id, -1, 10); },
         TRQ5_ERR_OUT_OF_RANGE, nullptr, 1024},
        {"X region inside", [] { return TRQ5_2_SET_EXTEND_X_ROI(id, 100, 600); }, TRQ5_OK,
         [](TRQ5_2_EXTEND& b) { b.x_roi_start = 100, b.x_roi_end = 600; }, 500},
        {"X region cleared", [] { return TRQ5_2_SET_EXTEND_X_ROI(id, 0, 0); }, TRQ5_OK,
         [](TRQ5_2_EXTEND& b) { b.x_roi_start = 0, b.x_roi_end = 0; }, 1024},
        {"binning code 4", [] { return TRQ5_2_SET_EXTEND_X_Binning(id, 4); }, TRQ5_OK,
         [](TRQ5_2_EXTEND& b) { b.x_binning = 4; }, 256},
        // Offsets follow the delivered width.
        {"offsets past the binned width",
         [&] { return TRQ5_2_SET_EXTEND_Z_OFFSET(id, offsets.data(), 257); }, TRQ5_ERR_OUT_OF_RANGE,
         nullptr, 256},
        {"offsets for the binned width",
         [&] { return TRQ5_2_SET_EXTEND_Z_OFFSET(id, offsets.data(), 256); }, TRQ5_OK,
         [&](TRQ5_2_EXTEND& b) {
             // Only the first 256 offsets are taken, and the count records how many.
             std::copy_n(offsets.begin(), 256, b.z_offset);
             b.z_offset_count = 256;
         },
         256},
        {"disable", [] { return TRQ5_2_SET_EXTEND_EN(id, 0); }, TRQ5_OK,
         [](TRQ5_2_EXTEND& b) { b.enable = 0; }, full_width},
        {"X region of a disabled block", [] { return TRQ5_2_SET_EXTEND_X_ROI(id, 0, 4096); },
         TRQ5_OK, [](TRQ5_2_EXTEND& b) { b.x_roi_end = 4096; }, full_width},
        {"X region past the full width", [] { return TRQ5_2_SET_EXTEND_X_ROI(id, 0, 4097); },
         TRQ5_ERR_OUT_OF_RANGE, nullptr, full_width},
        {"offsets past the full width",
         [&] { return TRQ5_2_SET_EXTEND_Z_OFFSET(id, offsets.data(), 4097); },
         TRQ5_ERR_OUT_OF_RANGE, nullptr, full_width},
        {"negative offset count",
         [&] { return TRQ5_2_SET_EXTEND_Z_OFFSET(id, offsets.data(), -1); }, TRQ5_ERR_OUT_OF_RANGE,
         nullptr, full_width},
        {"offsets in mm past the full width",
         [&] { return TRQ5_2_SET_EXTEND_Z_OFFSET_Double(id, offset_mm, 4097); },
         TRQ5_ERR_OUT_OF_RANGE, nullptr, full_width},
        {"negative offset count in mm",
         [&] { return TRQ5_2_SET_EXTEND_Z_OFFSET_Double(id, offset_mm, -1); },
         TRQ5_ERR_OUT_OF_RANGE, nullptr, full_width},
        {"offsets in mm", [&] { return TRQ5_2_SET_EXTEND_Z_OFFSET_Double(id, offset_mm, 4); },
         TRQ5_OK,
         [](TRQ5_2_EXTEND& b) {
             // 0.01234 mm becomes 1234, one unit being 0.00001 mm. 1e9 and −1e9 saturate at the
             // int32 limits, and NaN is stored as 0.
             b.z_offset[0] = 1234;
             b.z_offset[1] = std::numeric_limits<std::int32_t>::max();
             b.z_offset[2] = std::numeric_limits<std::int32_t>::min();
             b.z_offset[3] = 0;
             b.z_offset_count = 4;
         },
         full_width},
        {"Y region", [] { return TRQ5_2_SET_EXTEND_Y_ROI(id, 10, 0); }, TRQ5_OK,
         [](TRQ5_2_EXTEND& b) { b.y_roi_start = 10; }, full_width},
        {"Y region with a negative start", [] { return TRQ5_2_SET_EXTEND_Y_ROI(id, -1, 5); },
         TRQ5_ERR_OUT_OF_RANGE, nullptr, full_width},
        {"Y region with a negative end", [] { return TRQ5_2_SET_EXTEND_Y_ROI(id, 0, -1); },
         TRQ5_ERR_OUT_OF_RANGE, nullptr, full_width},
    };

    // The kit's own block, returned as a pointer, so each step's effect is seen through it without
    // another call.
    TRQ5_2_EXTEND* const block = TRQ5_2_GET_EXTEND_CNF(id);
    ASSERT_NE(block, nullptr);
    // Starts from whatever the open loaded; each accepted step applies its change to this copy.
    TRQ5_2_EXTEND expected = *block;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.call(), step.code);
        if (step.expected) step.expected(expected);
        // A refused step must leave every byte as it was.
        EXPECT_EQ(bytes_of(*block), bytes_of(expected));
        // extwidth gives the width delivered after binning and the X region, e.g. 1024 after
        // binning code 2 and 500 after the region 100..600.
        EXPECT_EQ(link.device()->cmd.settings.extwidth(full_width), step.width);
        // Every step so far changed something, so the file holds the latest block.
        const std::string saved = saved_file();
        // The file holds exactly one block, rewritten whole after each accepted step.
        EXPECT_EQ(saved.size(), sizeof(TRQ5_2_EXTEND));
        EXPECT_TRUE(saved == bytes_of(expected));
    }

    // The next open of this model starts from the saved block.
    ASSERT_EQ(TRQ5_CommunicationClose(id), TRQ5_OK);
    // Reopening the same id reads the saved file, so the block returns with every accepted change,
    // offsets included.
    ASSERT_EQ(link.open(), TRQ5_OK);
    ASSERT_NE(TRQ5_2_GET_EXTEND_CNF(id), nullptr);
    EXPECT_TRUE(bytes_of(*TRQ5_2_GET_EXTEND_CNF(id)) == bytes_of(expected));
}

TEST_F(SecondFamilyExtend, Outline16bitCodesHeightsOverTheSensorsRange) {
    constexpr int id = 63;
    opened_device link("127.0.12.31", id);
    link.open_quietly();
    emulator::laser_model model = link.sensor.state().get_laser_model();
    model.z_max = 5000;  // µm
    model.z_min = -5000;
    link.sensor.state().set_laser_model(model);

    // Heights in 0.00001 mm: the middle, both ends, one unit past either end.
    const std::vector<std::int32_t> heights = {0, -500000, 500000, 500001, -500001};
    std::vector<std::uint16_t> codes(heights.size(), untouched);
    // The range −5000..5000 µm spans 10000 µm split into 65536 codes, and heights count 100 units
    // per µm. So 0 codes as 32767, −500000 as 0 and 500000 as 65535, while heights one unit past
    // either end give 0.
    const TRQ5_2_OUTLINE16_RESULT result = TRQ5_2_EXTEND_Outline16bit(
        id, heights.data(), static_cast<int>(heights.size()), codes.data());
    EXPECT_EQ(result.code, TRQ5_OK);
    EXPECT_EQ(codes, (std::vector<std::uint16_t>{32767, 0, 65535, 0, 0}));
    // step_um is the height covered by one code: 10000 / 65536 ≈ 0.1526 µm.
    EXPECT_DOUBLE_EQ(result.step_um, 10000.0 / 65536.0);
}

TEST_F(SecondFamilyExtend, Outline16bitWritesNoCodesWithoutAUsableRange) {
    constexpr int id = 64;
    opened_device link("127.0.12.32", id);
    link.open_quietly();
    // The failed read comes last: it may leave the connection out of step.
    const struct {
        const char* name;
        // Equal or reversed limits leave no range to divide, so the call reports bad data before
        // writing any code.
        std::int32_t z_max, z_min;
        std::optional<emulator::fault> fault;
        int code;
    } cases[] = {
        {"equal limits", 100, 100, std::nullopt, TRQ5_ERR_BAD_DATA},
        {"reversed limits", -100, 100, std::nullopt, TRQ5_ERR_BAD_DATA},
        {"description read fails", 5000, -5000, fault_on(emulator::fault_kind::wrong_register, 176),
         TRQ5_ERR_MALFORMED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        emulator::laser_model model = link.sensor.state().get_laser_model();
        model.z_max = c.z_max;
        model.z_min = c.z_min;
        link.sensor.state().set_laser_model(model);
        // The fault answers the read of register 176 with a wrong register, so fetching the range
        // fails as malformed.
        if (c.fault) link.sensor.inject(*c.fault);

        const std::int32_t heights[2] = {0, 5000};
        std::uint16_t codes[2] = {untouched, untouched};
        // Each case must fail with its own code and leave both codes untouched.
        EXPECT_EQ(TRQ5_2_EXTEND_Outline16bit(id, heights, 2, codes).code, c.code);
        EXPECT_EQ(codes[0], untouched);
        EXPECT_EQ(codes[1], untouched);
    }
}

}  // namespace
