#include "platform/crash_handler.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

// The dump files a crash left in `dir`.
std::vector<std::filesystem::path> dump_files(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (std::regex_match(entry.path().filename().string(), std::regex(R"(^\d{14}\.dmp$)"))) {
            found.push_back(entry.path());
        }
    }
    return found;
}

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An unmapped address above 4 GB whose low 32 bits are 234abcd0. AddressSanitizer holds the
// space from 2 GB to 16 TB for its shadow, with a protected gap in it where a fault would be an
// access error (si_code 2): its build takes one beyond the shadow, below the loaded programs.
#ifdef __SANITIZE_ADDRESS__
constexpr std::uintptr_t unmapped_above_4gb = 0x4000234abcd0;
#else
constexpr std::uintptr_t unmapped_above_4gb = 0x1234abcd0;
#endif

// Left uninstrumented: a sanitizer's check of the write would read the address's shadow first
// and fault there, at another address. The handler must see the program's own fault.
__attribute__((no_sanitize("address", "thread"))) void write_to_address(std::uintptr_t address) {
    *reinterpret_cast<volatile int*>(address) = 1;
}

TEST(CrashHandler, ReportsTheSignalInADumpFileAndOnStandardErrorThenDiesByIt) {
    const struct {
        const char* what;
        void (*crash)();
        int signal;
        const char* stderr_pattern;  // code = signal number in hex, address in low 32 bits
        const char* report_lines;
    } cases[] = {
        {"write above 4 GB", [] { write_to_address(unmapped_above_4gb); }, SIGSEGV,
         "错误代码：b\n错误地址：234abcd0",
         "signal: SIGSEGV (11)\nsi_code: 1\naddress: 234abcd0\n"},
        {"abort", [] { std::abort(); }, SIGABRT, "错误代码：6\n错误地址：",
         "signal: SIGABRT (6)\n"},
        {"uncaught exception", [] { std::terminate(); }, SIGABRT, "terminate called",
         "signal: SIGABRT (6)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        dir.enter();
        EXPECT_EXIT(
            {
                platform::installCrashHandler();
                c.crash();
            },
            testing::KilledBySignal(c.signal), c.stderr_pattern);
        const auto dumps = dump_files(dir.path());
        ASSERT_EQ(dumps.size(), 1u);
        const std::string report = file_text(dumps.front());
        EXPECT_NE(report.find(c.report_lines), std::string::npos) << report;
        EXPECT_NE(report.find("thread: "), std::string::npos) << report;
        EXPECT_NE(report.find("backtrace:\n"), std::string::npos) << report;
        std::filesystem::remove(dumps.front());
    }
}

}  // namespace
