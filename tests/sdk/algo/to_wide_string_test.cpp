#include "sdk/algo/to_wide_string.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::wstring converted(const char* text) {
    const std::unique_ptr<wchar_t, decltype(&std::free)> wide(to_wide_string(text), &std::free);
    return wide ? std::wstring(wide.get()) : std::wstring(L"<null>");
}

// Switches the character type of the C locale for one test.
class utf8_locale {
  public:
    utf8_locale() : previous(std::setlocale(LC_CTYPE, nullptr)) {
        active = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    }
    ~utf8_locale() { std::setlocale(LC_CTYPE, previous.c_str()); }
    bool active = false;

  private:
    std::string previous;
};

TEST(ToWideString, ConvertsPlainText) {
    EXPECT_EQ(converted("profile 42"), L"profile 42");
    EXPECT_EQ(converted(""), L"");
}

TEST(ToWideString, DecodesTheLocaleEncodingAndReplacesBrokenBytes) {
    utf8_locale locale;
    if (!locale.active) GTEST_SKIP() << "no C.UTF-8 locale";
    // Each multi-byte character becomes one wide character.
    EXPECT_EQ(converted("gr\xc3\xbcn \xe6\xb5\x8b"), L"gr\u00fcn \u6d4b");
    EXPECT_EQ(converted("a\xff"
                        "b"),
              L"a\uFFFD"
              L"b");
    // A character cut short by the end of the text.
    EXPECT_EQ(converted("a\xe6\xb5"), L"a\uFFFD\uFFFD");
}

}  // namespace
