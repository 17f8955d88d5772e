/*
 * Checks that toHexString turns each of the first length bytes into two hex digits and a blank, in
 * the chosen case, and gives empty text for a zero or negative length.
 */
#include "app/hex_text.h"

#include <gtest/gtest.h>

#include "support/qt_print.h"

namespace {

TEST(HexText, TwoDigitsAndABlankPerByteInEitherCase) {
    // The casts let 0xFF and 0xC3 fit a char; the expected "ff" and "c3" show that bytes above
    // 0x7F still print as two digits.
    const char bytes[] = {0x0A, static_cast<char>(0xFF), 0x00, 0x7F, static_cast<char>(0xC3)};
    const struct {
        int length;
        bool upperCase;
        const char* text;
    } cases[] = {
        {2, false, "0a ff "},         {2, true, "0A FF "}, {5, false, "0a ff 00 7f c3 "},
        {5, true, "0A FF 00 7F C3 "}, {0, true, ""},       {-1, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toHexString(bytes, c.length, c.upperCase), c.text) << c.length << c.upperCase;
    }
}

}  // namespace
