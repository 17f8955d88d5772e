/*
 * Checks how trq5_settings keeps a per-model extension block on disk. set_laser_model copies the
 * model record and loads the block from a file named after the model, and save_to_extend writes it
 * back. extend_file::safe_name turns the model name into that file name. extend_storage points
 * USERPROFILE at a fresh temporary directory and restores it afterwards, so files land in that
 * directory's .mirow folder. The tests cover the round trip, short files, range checks on a loaded
 * block, model names that try to leave the folder, and loads racing readers of extwidth.
 */
#include "sdk/net/extend_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "corvane/trq5_settings.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Points the kit's storage root at a temporary directory for one test.
class extend_storage : public testing::Test {
  protected:
    // Remembers whether USERPROFILE was set at all, so the destructor can unset it instead of
    // setting it to an empty string.
    extend_storage() {
        if (const char* value = std::getenv("USERPROFILE")) previous_ = value;
        setenv("USERPROFILE", root_.path().c_str(), 1);
    }
    ~extend_storage() override {
        if (previous_) {
            setenv("USERPROFILE", previous_->c_str(), 1);
        } else {
            unsetenv("USERPROFILE");
        }
    }

    // .mirow below the storage root is the folder the kit creates and reads.
    fs::path folder() const { return root_.path() / ".mirow"; }

    // Every regular file below the storage root, relative to it.
    std::set<std::string> files_under_root() const {
        std::set<std::string> files;
        // Walks the whole root rather than only the folder, so a file written outside .mirow also
        // shows up.
        for (const auto& entry : fs::recursive_directory_iterator(root_.path())) {
            if (entry.is_regular_file()) {
                files.insert(fs::relative(entry.path(), root_.path()).string());
            }
        }
        return files;
    }

    static tr_laser_reg::laser_model record_named(const std::string& name) {
        tr_laser_reg::laser_model record;
        // Copies at most 16 bytes and adds no terminator of its own, so cutting a 16-character
        // name is left to the kit.
        std::memcpy(record.model_name, name.data(), std::min(name.size(), std::size_t{16}));
        return record;
    }

    static void write_bytes(const fs::path& path, const void* bytes, std::size_t size) {
        std::ofstream(path, std::ios::binary).write(static_cast<const char*>(bytes), size);
    }

    static bool is_zero(const TRQ5_2_EXTEND& block) {
        // A block counts as zero only if every byte matches a value-initialised one.
        const TRQ5_2_EXTEND zero{};
        return std::memcmp(&block, &zero, sizeof block) == 0;
    }

    // Within every range the loader checks, so tests can change one field at a time from it.
    static TRQ5_2_EXTEND sample_block() {
        TRQ5_2_EXTEND block{};
        block.enable = 1;
        block.x_binning = 2;
        block.x_roi_start = 10;
        block.x_roi_end = 500;
        block.y_roi_start = 5;
        block.y_roi_end = 50;
        block.z_offset_count = 3;
        block.z_offset[0] = 100;
        block.z_offset[1] = -200;
        block.z_offset[2] = 300;
        return block;
    }

  private:
    temp_dir root_;
    std::optional<std::string> previous_;
};

TEST_F(extend_storage, SavedBlockReturnsForTheSameModel) {
    trq5_settings first;
    first.set_laser_model(record_named("ABC"));
    EXPECT_TRUE(is_zero(first.extend)) << "no file yet: the block keeps its zeros";
    // The directory string ends with a slash, and the name is lsdkcnf_ followed by the model name.
    EXPECT_EQ(first.extend_file->dir, folder().string() + "/");
    EXPECT_EQ(first.extend_file->name, "lsdkcnf_ABC");

    struct stat info {};
    ASSERT_EQ(stat(folder().c_str(), &info), 0);
    // set_laser_model creates the folder with owner-only permissions.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    *first.get_sdk_extend() = sample_block();
    first.save_to_extend();
    // Exactly one file appears below the root, under the model's name.
    EXPECT_EQ(files_under_root(), std::set<std::string>{".mirow/lsdkcnf_ABC"});
    EXPECT_EQ(fs::file_size(folder() / "lsdkcnf_ABC"), 16412u);

    trq5_settings second;
    second.set_laser_model(record_named("ABC"));
    const TRQ5_2_EXTEND expected = sample_block();
    EXPECT_EQ(std::memcmp(&second.extend, &expected, sizeof expected), 0);

    // A name differing in one character reads no file and leaves the block zero.
    trq5_settings other_model;
    other_model.set_laser_model(record_named("ABD"));
    EXPECT_TRUE(is_zero(other_model.extend));
}

TEST_F(extend_storage, RecordIsCopiedWithItsNameCutTo15Characters) {
    tr_laser_reg::laser_model record = record_named("0123456789ABCDEF");
    record.z_ref = 120000;
    record.x_b = 0.5;
    trq5_settings image;
    image.set_laser_model(record);
    // Numeric fields are copied unchanged, and the name's 16th byte becomes a terminator, leaving
    // 15 characters.
    EXPECT_EQ(std::int32_t{image.model.z_ref}, 120000);
    EXPECT_EQ(double{image.model.x_b}, 0.5);
    EXPECT_EQ(image.model.model_name[15], '\0');
    EXPECT_STREQ(image.model.model_name, "0123456789ABCDE");
    image.save_to_extend();
    EXPECT_EQ(files_under_root(), std::set<std::string>{".mirow/lsdkcnf_0123456789ABCDE"});
}

TEST_F(extend_storage, ShortFileOverwritesOnlyItsOwnLength) {
    trq5_settings image;
    TRQ5_2_EXTEND before = sample_block();
    // Entries 18 and 19 are set in memory to show where the 100-byte file stops overwriting.
    before.z_offset[18] = 18;
    before.z_offset[19] = 19;
    *image.get_sdk_extend() = before;

    TRQ5_2_EXTEND on_disk{};
    on_disk.enable = 1;
    on_disk.x_binning = 1;
    on_disk.y_roi_end = 9;
    for (int i = 0; i < 19; ++i) on_disk.z_offset[i] = 1000 + i;
    fs::create_directory(folder());
    write_bytes(folder() / "lsdkcnf_ABC", &on_disk, 100);

    image.set_laser_model(record_named("ABC"));
    // Fields within the first 100 bytes take the file's values, including x_roi_start's zero and
    // z_offset[18]. z_offset[19] and z_offset_count lie beyond that and keep the in-memory values.
    EXPECT_EQ(image.extend.x_binning, 1);
    EXPECT_EQ(image.extend.x_roi_start, 0);
    EXPECT_EQ(image.extend.y_roi_end, 9);
    EXPECT_EQ(image.extend.z_offset[0], 1000);
    EXPECT_EQ(image.extend.z_offset[18], 1018);
    EXPECT_EQ(image.extend.z_offset[19], 19);
    EXPECT_EQ(image.extend.z_offset_count, 3);
}

TEST_F(extend_storage, BlockFromFileIsUsedOnlyWhenItIsInRange) {
    // Each case changes the sample. A used block is copied byte for byte; a rejected one leaves
    // the whole block zero, with nothing partly copied.
    const struct {
        const char* what;
        void (*change)(TRQ5_2_EXTEND&);
        bool used;
    } cases[] = {
        {"sample", [](TRQ5_2_EXTEND&) {}, true},
        {"binning 4 with the full binned width",
         [](TRQ5_2_EXTEND& b) {
             // Binning code 4 divides the 4096-column width by 16, so 256 is the largest X end.
             // The sample's code 2 divides by 4, giving 1024, which is why 1025 fails below.
             b.x_binning = 4;
             b.x_roi_start = 0;
             b.x_roi_end = 256;
         },
         true},
        {"switched off: full width",
         [](TRQ5_2_EXTEND& b) {
             // With enable at 0 the binning code no longer narrows the width, so an end of 4096 is
             // allowed.
             b.enable = 0;
             b.x_roi_end = 4096;
         },
         true},
        {"start with open end", [](TRQ5_2_EXTEND& b) { b.x_roi_end = 0; }, true},
        {"all 4096 offsets", [](TRQ5_2_EXTEND& b) { b.z_offset_count = 4096; }, true},
        {"binning code 5", [](TRQ5_2_EXTEND& b) { b.x_binning = 5; }, false},
        {"binning code -1", [](TRQ5_2_EXTEND& b) { b.x_binning = -1; }, false},
        {"X end beyond the binned width", [](TRQ5_2_EXTEND& b) { b.x_roi_end = 1025; }, false},
        {"X end beyond the width",
         [](TRQ5_2_EXTEND& b) {
             b.enable = 0;
             b.x_roi_end = 4097;
         },
         false},
        {"X start after X end", [](TRQ5_2_EXTEND& b) { b.x_roi_start = 501; }, false},
        {"X start beyond the width, open end",
         [](TRQ5_2_EXTEND& b) {
             // An end of 0 counts as open, so only the start is checked against the binned width
             // of 1024.
             b.x_roi_start = 1025;
             b.x_roi_end = 0;
         },
         false},
        {"negative X start", [](TRQ5_2_EXTEND& b) { b.x_roi_start = -1; }, false},
        {"negative Y start", [](TRQ5_2_EXTEND& b) { b.y_roi_start = -1; }, false},
        {"negative Y end", [](TRQ5_2_EXTEND& b) { b.y_roi_end = -1; }, false},
        {"4097 offsets", [](TRQ5_2_EXTEND& b) { b.z_offset_count = 4097; }, false},
        {"negative offset count", [](TRQ5_2_EXTEND& b) { b.z_offset_count = -1; }, false},
    };
    // Each case rewrites the same file and reads it into a fresh trq5_settings.
    fs::create_directory(folder());
    for (const auto& c : cases) {
        TRQ5_2_EXTEND on_disk = sample_block();
        c.change(on_disk);
        write_bytes(folder() / "lsdkcnf_ABC", &on_disk, sizeof on_disk);
        trq5_settings image;
        image.set_laser_model(record_named("ABC"));
        if (c.used) {
            EXPECT_EQ(std::memcmp(&image.extend, &on_disk, sizeof on_disk), 0) << c.what;
        } else {
            EXPECT_TRUE(is_zero(image.extend)) << c.what;
        }
    }
}

TEST_F(extend_storage, ModelNameFromTheSensorCannotLeaveTheFolder) {
    // Every byte outside letters, digits, '.', '_' and '-' becomes '_', so the two UTF-8 bytes of
    // é give two underscores and slashes cannot form a path.
    const struct {
        std::string model_name;
        const char* file;  // null: no file at all
    } cases[] = {
        {"x.y-z_1", ".mirow/lsdkcnf_x.y-z_1"},
        {"../../x", ".mirow/lsdkcnf_.._.._x"},
        {"a/b", ".mirow/lsdkcnf_a_b"},
        {"a b\\c:*", ".mirow/lsdkcnf_a_b_c__"},
        {"caf\xC3\xA9", ".mirow/lsdkcnf_caf__"},
        {"/", ".mirow/lsdkcnf__"},
        {".", nullptr},
        {"..", nullptr},
        {"", nullptr},
    };
    // A valid block is planted under each bare-prefix name, so a refused name that read one would
    // end up with a non-zero block.
    const TRQ5_2_EXTEND planted = sample_block();
    const std::string planted_bytes(reinterpret_cast<const char*>(&planted), sizeof planted);
    const char* const bare_names[] = {"lsdkcnf_", "lsdkcnf_.", "lsdkcnf_.."};
    for (const auto& c : cases) {
        // Each case gets its own root, so USERPROFILE is set again here; the fixture's destructor
        // restores the original afterwards.
        temp_dir root;
        setenv("USERPROFILE", root.path().c_str(), 1);
        // A refused name reads nothing, not even a file named after the bare prefix.
        fs::create_directory(root.path() / ".mirow");
        std::set<std::string> expected;
        for (const char* bare : bare_names) {
            write_bytes(root.path() / ".mirow" / bare, &planted, sizeof planted);
            expected.insert(std::string(".mirow/") + bare);
        }
        // A refused name must create no file, so the expected set then holds only the planted
        // ones.
        if (c.file) expected.insert(c.file);

        trq5_settings image;
        image.set_laser_model(record_named(c.model_name));
        // safe_name turns ., .. and the empty name into an empty name, which is refused for
        // reading.
        if (!c.file) {
            EXPECT_TRUE(is_zero(image.extend)) << '"' << c.model_name << '"';
        }
        // save_to_extend runs for every case, so a refused name is also checked for writing
        // nothing.
        image.save_to_extend();

        std::set<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(root.path())) {
            if (!entry.is_regular_file()) continue;
            found.insert(fs::relative(entry.path(), root.path()).string());
        }
        EXPECT_EQ(found, expected) << '"' << c.model_name << '"';
        for (const char* bare : bare_names) {
            // Contents are compared byte for byte, so any overwrite of a planted file shows.
            EXPECT_EQ(read_file_text(root.path() / ".mirow" / bare), planted_bytes)
                << '"' << c.model_name << "\" overwrote " << bare;
        }
    }
}

// A torn read is rare in a plain build; the thread sanitizer reports any unlocked access.
TEST_F(extend_storage, ReadersNeverSeeAHalfLoadedBlock) {
    TRQ5_2_EXTEND on_disk{};  // width 4096 / 4 = 1024
    on_disk.enable = 1;
    on_disk.x_binning = 2;
    fs::create_directory(folder());
    write_bytes(folder() / "lsdkcnf_ABC", &on_disk, sizeof on_disk);
    TRQ5_2_EXTEND in_memory{};  // width 600 - 100 = 500
    in_memory.enable = 1;
    in_memory.x_roi_start = 100;
    in_memory.x_roi_end = 600;

    trq5_settings image;
    *image.get_sdk_extend() = in_memory;
    std::atomic<bool> done{false};
    // The loader resets the in-memory block under image.mutex before each load, so readers should
    // see a width of 500 or 1024. Any other value would mix the two blocks.
    std::thread loader([&] {
        for (int i = 0; i < 200; ++i) {
            {
                std::lock_guard<std::mutex> lock(image.mutex);
                *image.get_sdk_extend() = in_memory;
            }
            image.set_laser_model(record_named("ABC"));
        }
        done = true;
    });
    // The main thread samples extwidth(4096) until the loader finishes.
    std::set<int> widths;
    while (!done) widths.insert(image.extwidth(4096));
    loader.join();
    // After join the last load has left the file's block in place, so 1024 is always among the
    // widths.
    widths.insert(image.extwidth(4096));
    for (int width : widths) EXPECT_TRUE(width == 500 || width == 1024) << width;
    EXPECT_EQ(widths.count(1024), 1u);
}

TEST(ExtendFile, SafeNameKeepsOnlyPortableCharacters) {
    // Three or more dots stay, while . and .. become empty like the empty name.
    const std::pair<std::string, std::string> cases[] = {
        {"LX-50.v2_b", "LX-50.v2_b"},
        {"a/b", "a_b"},
        {"..", ""},
        {".", ""},
        {"", ""},
        {"...", "..."},
        {"\t\n", "__"},
    };
    for (const auto& [model, safe] : cases) {
        EXPECT_EQ(extend_file::safe_name(model), safe) << '"' << model << '"';
    }
}

// Every allowed character at the ends of its range stays; each neighbour of a range goes.
TEST(ExtendFile, SafeNameRangesEndWhereTheyShould) {
    // Letters, digits and the three punctuation characters kept all pass unchanged.
    const std::string allowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-";
    EXPECT_EQ(extend_file::safe_name(allowed), allowed);
    // Each character sits just outside a kept range in ASCII: @ and [ around A–Z, ` and { around
    // a–z, / and : around 0–9, the comma before -, and ^ before _.
    for (const char neighbour : {'@', '[', '`', '{', '/', ':', ',', '^'}) {
        const std::string model = std::string("A") + neighbour + "z";
        EXPECT_EQ(extend_file::safe_name(model), "A_z") << '"' << model << '"';
    }
}

}  // namespace
