/*
 * Checks the platform path helpers against fixed inputs. storage_root picks a storage root from a
 * storage_environment and a bitmask of drives, and logical_drive_letters spells such a mask out as
 * letters. executable_path and module_path are compared with the running test program and the C
 * library.
 */
#include "platform/paths.h"

#include <gnu/libc-version.h>
#include <gtest/gtest.h>

namespace {

using platform::storage_environment;

// Gives the bit for a drive letter, with A as bit 0, so drive('C') is 4 and drive('Z') is 1 << 25;
// only the letters A to Z keep the shift within 0 to 25.
constexpr std::uint32_t drive(char letter) { return 1u << (letter - 'A'); }

// The cases fix the order of choice. A USERPROFILE that is set wins even when it is empty; next
// comes the lowest drive other than C, written as a letter and a colon; then a non-empty HOME; and
// last the working directory.
TEST(StorageRoot, FollowsUserProfileThenDrivesThenHomeThenWorkingDirectory) {
    const struct {
        const char* what;
        storage_environment env;
        std::uint32_t drives;
        std::string root;
    } cases[] = {
        {"USERPROFILE wins", {"/home/u", "/home/h", "/cwd"}, drive('D'), "/home/u"},
        {"empty USERPROFILE counts as set", {"", "/home/h", "/cwd"}, 0, ""},
        {"C, E and F: E", {std::nullopt, "/home/h", "/cwd"}, drive('C') | drive('E') | drive('F'),
         "E:"},
        {"C and D: D", {std::nullopt, "/home/h", "/cwd"}, drive('C') | drive('D'), "D:"},
        {"D before E", {std::nullopt, std::nullopt, "/cwd"}, drive('D') | drive('E'), "D:"},
        {"C only: HOME", {std::nullopt, "/home/h", "/cwd"}, drive('C'), "/home/h"},
        {"no drives: HOME", {std::nullopt, "/home/h", "/cwd"}, 0, "/home/h"},
        {"empty HOME: working directory", {std::nullopt, "", "/cwd"}, 0, "/cwd"},
        {"nothing set: working directory", {std::nullopt, std::nullopt, "/cwd"}, 0, "/cwd"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::storage_root(c.env, c.drives), c.root) << c.what;
    }
}

TEST(LogicalDriveLetters, ListsSetBitsFromA) {
    EXPECT_EQ(platform::logical_drive_letters(0), "");
    EXPECT_EQ(platform::logical_drive_letters(drive('A') | drive('C') | drive('Z')), "ACZ");
    // All 32 bits set still give only 26 letters, because the bits above Z are ignored.
    EXPECT_EQ(platform::logical_drive_letters(0xFFFFFFFFu), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

TEST(ExecutablePath, NamesThisTestProgram) {
    const std::string path = platform::executable_path();
    EXPECT_NE(path.find("test_platform"), std::string::npos) << path;
}

TEST(ModulePath, NamesTheLoadedFileThatHoldsAnAddress) {
    // This program's own code, under its full path whatever name started it.
    EXPECT_EQ(platform::module_path(reinterpret_cast<const void*>(&platform::module_path)),
              platform::executable_path());
    // A function of the C library that no sanitizer replaces: the sanitizers' runtimes carry
    // their own fputs, which the program's &fputs names under them.
    const std::string libc =
        platform::module_path(reinterpret_cast<const void*>(&gnu_get_libc_version));
    EXPECT_NE(libc.find("/libc.so"), std::string::npos) << libc;
    EXPECT_EQ(libc.front(), '/') << libc;
    EXPECT_EQ(platform::module_path(nullptr), "");
}

}  // namespace
