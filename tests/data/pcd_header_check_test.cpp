// The PCD header check on its own: without a sanitizer PCL's reader refuses most damaged files
// anyway (its huge allocation fails), so reading them back cannot tell whether the check caught
// them.
#include "data/cloud_header_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace {

// Fuzz inputs whose header the check refuses. The other inputs kept beside them declare few
// points; the reader refuses their short data itself.
TEST(PcdHeaderCheck, RefusesTheKeptFuzzInputsByTheRuleEachBreaks) {
    const std::filesystem::path kept =
        std::filesystem::path(CORVANE_TESTS_DIR) / "fuzz" / "regressions" / "read_cloud_pcd_fuzz";
    const struct {
        const char* file;
        const char* rule;
    } cases[] = {
        {"header-again-after-unknown-data",
         "header lines after DATA count too: the second SIZE holds a byte, no number"},
        {"keyword-glued-to-its-value",
         "a line counts by the keyword it starts with: \"POINTS\\x1624\" has no count"},
        {"negative-count-huge-point", "a SIZE holds a byte, no number"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(std::filesystem::exists(kept / c.file)) << c.file;
        EXPECT_FALSE(kv::common::pcdHeaderIsPlausible((kept / c.file).string()))
            << c.file << ": " << c.rule;
    }
}

// Two points of three 4-byte floats, ascii or binary.
const std::string kTwoAsciiPoints = "0 0 0\n1 1 1\n";

std::string twoBinaryPoints() {
    const float values[] = {0, 0, 0, 1, 1, 1};
    std::string bytes(sizeof values, '\0');
    std::memcpy(bytes.data(), values, sizeof values);
    return bytes;
}

const std::string kOptionalLines = "# .PCD v0.7 - Point Cloud Data file format\nVERSION 0.7\n";
const std::string kFields = "FIELDS x y z\nSIZE 4 4 4\nTYPE F F F\n";
const std::string kCounts = "COUNT 1 1 1\n";
const std::string kTwoPoints = "WIDTH 2\nHEIGHT 1\nPOINTS 2\n";
const std::string kViewpoint = "VIEWPOINT 0 0 0 1 0 0 0\n";
// The keyword and its count joined by a control byte, as the fuzzer wrote it.
const std::string kGluedPoints = std::string("POINTS\x16") + "2\n";

TEST(PcdHeaderCheck, AcceptsWellFormedHeadersAndRefusesEachBrokenRule) {
    const std::string binary = twoBinaryPoints();
    const std::string bare = kFields + kTwoPoints;
    const struct {
        const char* what;
        std::string file;
        bool plausible;
    } cases[] = {
        {"ascii",
         kOptionalLines + kFields + kCounts + kTwoPoints + kViewpoint + "DATA ascii\n" +
             kTwoAsciiPoints,
         true},
        {"ascii without optional lines", bare + "DATA ascii\n" + kTwoAsciiPoints, true},
        {"binary",
         kOptionalLines + kFields + kCounts + kTwoPoints + kViewpoint + "DATA binary\n" + binary,
         true},
        {"binary without optional lines", bare + "DATA binary\n" + binary, true},
        {"an organised cloud of 2 x 1",
         kFields + "WIDTH 1\nHEIGHT 2\nPOINTS 2\nDATA binary\n" + binary, true},

        // Declared sizes no file of this length could hold.
        {"more points than the file could hold",
         kFields + "WIDTH 2\nHEIGHT 1\nPOINTS 100000000\nDATA ascii\n" + kTwoAsciiPoints, false},
        {"a larger grid than the file could hold",
         kFields + "WIDTH 20000\nHEIGHT 5000\nPOINTS 2\nDATA ascii\n" + kTwoAsciiPoints, false},
        {"points too large for the file",
         kOptionalLines + "FIELDS x\nSIZE 4\nTYPE F\nCOUNT 10000000\n" + kTwoPoints +
             "DATA ascii\n" + kTwoAsciiPoints,
         false},
        // Lines read past DATA, as the library does, until one names no keyword.
        {"a second header after DATA", bare + "DATA ascii\nPOINTS 100000000\n" + kTwoAsciiPoints,
         false},
        // Lines taken by the keyword they start with, as the library does.
        {"a keyword glued to its value",
         kFields + "WIDTH 2\nHEIGHT 1\n" + kGluedPoints + "DATA ascii\n" + kTwoAsciiPoints, false},
        // Counts that are no whole number.
        {"a negative count",
         kFields + "COUNT -1 1 1\n" + kTwoPoints + "DATA ascii\n" + kTwoAsciiPoints, false},
        {"a size that is no number",
         "FIELDS x y z\nSIZE 4 x 4\nTYPE F F F\n" + kTwoPoints + "DATA ascii\n" + kTwoAsciiPoints,
         false},
        {"a width without its number",
         kFields + "WIDTH\nHEIGHT 1\nPOINTS 2\nDATA ascii\n" + kTwoAsciiPoints, false},
    };
    temp_dir dir;
    for (const auto& c : cases) {
        const std::string path = (dir.path() / "cloud.pcd").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.file;
        EXPECT_EQ(kv::common::pcdHeaderIsPlausible(path), c.plausible) << c.what;
    }
    EXPECT_FALSE(kv::common::pcdHeaderIsPlausible((dir.path() / "missing.pcd").string()));
}

}  // namespace
