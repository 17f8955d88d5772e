#include "data/text_output.h"

#include <gtest/gtest.h>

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
