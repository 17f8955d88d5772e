#include "data/text_output.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "support/file_text.h"
#include "support/temp_dir.h"

namespace {

std::string printfFixed(double value) {
    char text[400];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

TEST(TextOutput, NumbersMatchPrintfByteForByte) {
    const double values[] = {0.0,         -0.0,        1.5,
                             -9999.0,     1234.567891, static_cast<float>(1234.567891),
                             0.0000005,  // a tie that printf rounds by the binary value
                             0.0000015,   2.5e-7,      -0.0000004,
                             0.1,         1e20,        -123456789.123456789,
                             DBL_MAX,     DBL_MIN,     std::numeric_limits<double>::infinity(),
                             std::nan("")};
    temp_dir dir;
    const auto path = dir.path() / "numbers.txt";
    std::string expected;
    {
        TextOutput out(path.string());
        ASSERT_TRUE(out.isOpen());
        for (double value : values) {
            out.fixed(value);
            out.put('\n');
            expected += printfFixed(value) + "\n";
        }
        for (int value : {0, -1, 2147483647, -2147483647 - 1}) {
            out.integer(value);
            out.put('\n');
            expected += std::to_string(value) + "\n";
        }
        ASSERT_TRUE(out.close());
    }
    EXPECT_EQ(read_file_text(path), expected);
}

TEST(TextOutput, ContentBeyondOneBufferArrivesWhole) {
    temp_dir dir;
    const auto path = dir.path() / "long.txt";
    std::string expected;
    {
        TextOutput out(path.string());
        for (int i = 0; i < 200000; ++i) {
            out.fixed(i * 0.001);
            out.put(',');
            expected += printfFixed(i * 0.001) + ",";
        }
        ASSERT_TRUE(out.close());
    }
    EXPECT_EQ(read_file_text(path), expected);
}

// Fills the buffer with `count` bytes: the largest double's 316 characters at a time while far from
// the end, which costs a sanitized build a few thousand calls for the whole megabyte, then single
// nines so that no call makes room early. Returns the bytes of doubles, the nines follow them.
std::size_t fillNearlyTo(TextOutput& out, std::size_t count, std::size_t longText) {
    constexpr std::size_t nearTheEnd = 1000;
    std::size_t doubles = 0;
    for (; doubles + longText + nearTheEnd < count; doubles += longText) out.fixed(DBL_MAX);
    for (std::size_t written = doubles; written < count; ++written) out.put('9');
    return doubles;
}

// A long number written where the 1 MiB buffer has only a little room left must come out
// whole, whatever that room is. The file lives in memory: 1320 files of 1 MiB on a disk cost
// far more than the writing.
TEST(TextOutput, NumbersNearTheEndOfTheBufferArriveWhole) {
#ifdef __SANITIZE_THREAD__
    // One thread, nothing to race: ThreadSanitizer only checks its megabyte copies word by word,
    // past the test's time-out on a busy machine.
    GTEST_SKIP() << "single-threaded";
#endif
    constexpr std::size_t buffer_bytes = 1 << 20;
    const int file = memfd_create("near_end", MFD_CLOEXEC);
    ASSERT_GE(file, 0);
    const std::string path = "/proc/self/fd/" + std::to_string(file);
    const std::string longest = printfFixed(DBL_MAX);
    std::string longRun;
    while (longRun.size() < buffer_bytes) longRun += longest;
    const std::string nines(buffer_bytes, '9');
    for (double value : {-DBL_MAX, DBL_MAX, -1e20, 0.1}) {
        const std::string number = printfFixed(value);
        for (std::size_t room = 1; room <= 330; ++room) {
            SCOPED_TRACE(number.substr(0, 8) + "... with " + std::to_string(room) + " bytes left");
            const std::size_t filled = buffer_bytes - room;
            std::size_t longBytes = 0;
            {
                TextOutput out(path);
                ASSERT_TRUE(out.isOpen());
                longBytes = fillNearlyTo(out, filled, longest.size());
                out.fixed(value);
                ASSERT_TRUE(out.close());
            }
            std::string written(filled + number.size() + 1, '\0');  // one more shows a longer file
            written.resize(std::max<ssize_t>(0, pread(file, written.data(), written.size(), 0)));
            ASSERT_EQ(written.size(), filled + number.size());
            // One memcmp each: a sanitized build compared byte by byte for minutes.
            ASSERT_EQ(written.compare(0, longBytes, longRun, 0, longBytes), 0);
            ASSERT_EQ(written.compare(longBytes, filled - longBytes, nines, 0, filled - longBytes), 0);
            ASSERT_EQ(written.substr(filled), number);
        }
    }
    close(file);
}

TEST(TextOutput, ReportsFilesThatCannotBeWritten) {
    TextOutput missing("/nonexistent-dir/x.txt");
    EXPECT_FALSE(missing.isOpen());
    EXPECT_FALSE(missing.close());

    // /dev/full accepts the open and fails every write.
    TextOutput full("/dev/full");
    ASSERT_TRUE(full.isOpen());
    full.fixed(1.0);
    EXPECT_FALSE(full.close());
}

}  // namespace
