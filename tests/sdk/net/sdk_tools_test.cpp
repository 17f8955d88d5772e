/*
 * Covers the sdk_tools helpers: timestamp formatting, hex dumps, splitting, the fixed version, the
 * executable's directory, logging to trsdklog.ini and the log callback. Log tests first enter a
 * temp_dir because the log file is opened in the working directory. The callback test uses the
 * shared instance from get_sdk_tools and a global list that collect_line fills. The callback is
 * unset again at the end so later tests are unaffected.
 */
#include "sdk/net/sdk_tools.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "sdk/api/sdk_log.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

TEST(SdkToolsTimestamp, PadsMillisecondsToThreeDigits) {
    // A whole second, so the fraction printed equals c.ms. Only the shape of the date is checked,
    // so the local time zone does not matter.
    const system_clock::time_point second = system_clock::from_time_t(1700000000);
    const struct {
        int ms;
        const char* suffix;
    } cases[] = {{0, ".000"}, {7, ".007"}, {42, ".042"}, {999, ".999"}};
    for (const auto& c : cases) {
        const std::string stamp = sdk_tools::format_timestamp(second + milliseconds(c.ms));
        EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})")))
            << stamp;
        EXPECT_EQ(stamp.substr(stamp.size() - 4), c.suffix) << stamp;
    }
}

TEST(SdkToolsHexDump, TwoUpperCaseDigitsAndABlankPerByte) {
    const unsigned char bytes[] = {0xA1, 0x00, 0x0D, 0x0A, 0xFF};
    // Every byte gets the prefix, two upper-case digits and a blank, so the trailing blank stays.
    // A length of 0 gives an empty string.
    EXPECT_EQ(sdk_tools::hex_dump(bytes, 3, ""), "A1 00 0D ");
    EXPECT_EQ(sdk_tools::hex_dump(bytes + 3, 2, ""), "0A FF ");
    EXPECT_EQ(sdk_tools::hex_dump(bytes, 2, "0x"), "0xA1 0x00 ");
    EXPECT_EQ(sdk_tools::hex_dump(bytes, 0, ""), "");
}

TEST(SdkToolsSplit, BehavesLikeALineReadingLoop) {
    const struct {
        std::string text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"1.0.18", {"1", "0", "18"}},
        {"a..b.", {"a", "", "b"}},
        {"", {}},
        {".", {""}},
        {"abc", {"abc"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> out;
        sdk_tools::split(c.text, '.', out);
        EXPECT_EQ(out, c.pieces) << '"' << c.text << '"';
    }
}

TEST(SdkToolsSplit, AppendsToWhatIsThere) {
    std::vector<std::string> out{"kept"};
    sdk_tools::split("x.y", '.', out);
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "x", "y"}));
}

TEST(SdkToolsVersion, IsOneZeroEighteenZero) {
    // The argument plays no part: the result is always 1.0.18.0.
    EXPECT_EQ(sdk_tools::get_version("ignored"), (std::vector<int>{1, 0, 18, 0}));
}

TEST(SdkToolsExeDir, IsTheDirectoryOfThisTestProgram) {
    const std::string dir = sdk_tools::get_exe_dir();
    ASSERT_FALSE(dir.empty());
    // The directory comes back without a trailing slash.
    EXPECT_EQ(dir.back() == '/', false);
    EXPECT_TRUE(std::filesystem::is_directory(dir)) << dir;
}

// A bracketed timestamp, "::", the message and a newline. Group 1 captures the message.
const std::regex log_line_pattern(
    R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\]::(.*)\n)");

TEST(SdkToolsLog, WritesNothingWhileSwitchedOff) {
    temp_dir dir;
    dir.enter();
    sdk_tools tools;
    tools.log("before the switch");
    // Logging before the switch is turned on does not even create the file.
    EXPECT_FALSE(std::filesystem::exists("trsdklog.ini"));

    set_sdk_log(tools, true);
    set_sdk_log(tools, false);
    tools.log("while off");
    // log_file is a buffered stream, so it is flushed before the file is read back from disk.
    tools.log_file.flush();
    EXPECT_EQ(read_file_text("trsdklog.ini"), "");
}

TEST(SdkToolsLog, AppendsStampedLinesToTheFileInTheWorkingDirectory) {
    temp_dir dir;
    dir.enter();
    {
        // Existing content must survive, which shows the log is appended rather than truncated.
        std::ofstream earlier("trsdklog.ini");
        earlier << "earlier run\n";
    }
    sdk_tools tools;
    set_sdk_log(tools, true);
    tools.log("send to laser: A1 00 ");
    tools.log("second");
    tools.log_file.flush();

    const std::string text = read_file_text("trsdklog.ini");
    ASSERT_EQ(text.rfind("earlier run\n", 0), 0u) << text;
    const std::string lines = text.substr(std::string("earlier run\n").size());
    // first_end includes the newline, so each line is matched whole against the pattern.
    const std::size_t first_end = lines.find('\n') + 1;
    std::smatch match;
    const std::string first = lines.substr(0, first_end);
    ASSERT_TRUE(std::regex_match(first, match, log_line_pattern)) << first;
    EXPECT_EQ(match[1], "send to laser: A1 00 ");
    const std::string second = lines.substr(first_end);
    ASSERT_TRUE(std::regex_match(second, match, log_line_pattern)) << second;
    EXPECT_EQ(match[1], "second");
}

// The callback is a plain function pointer with no captured state, so the lines it receives go to
// a global.
std::vector<std::string> received_lines;
void collect_line(std::string line) { received_lines.push_back(line); }

TEST(SdkToolsLogPrint, CallbackGetsTheWholeLineRegardlessOfTheSwitch) {
    received_lines.clear();
    sdk_tools& tools = get_sdk_tools();
    ASSERT_EQ(trq5_pri_set_log_callback(&collect_line), 0);
    testing::internal::CaptureStdout();
    tools.log_print("upload 10%");
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(received_lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(received_lines[0], log_line_pattern)) << received_lines[0];
    // Standard output gets exactly the line handed to the callback, newline included.
    EXPECT_EQ(printed, received_lines[0]);

    // A null callback unregisters it. log_print still prints, and the list stays at one line.
    ASSERT_EQ(trq5_pri_set_log_callback(nullptr), 0);
    testing::internal::CaptureStdout();
    tools.log_print("only printed");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("]::only printed\n"), std::string::npos);
    EXPECT_EQ(received_lines.size(), 1u);
}

}  // namespace
