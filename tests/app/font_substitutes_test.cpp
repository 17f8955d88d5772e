/*
 * Checks that Windows font family names, including a Chinese name and an ExtB variant, resolve
 * through the substitutions to installed Noto CJK families, and that each resolved font has a
 * glyph for a common Chinese character.
 */
#include "app/font_substitutes.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "support/qt_print.h"

namespace {

// The test main has called substituteWindowsFonts, as the application's main does.
TEST(FontSubstitutesTest, WindowsFamiliesResolveToInstalledCjkFonts) {
    const struct {
        const char* family;
        QString expected;
    } cases[] = {
        {"Microsoft YaHei", QStringLiteral("Noto Sans CJK SC")},
        {"黑体", QStringLiteral("Noto Sans CJK SC")},
        {"SimSun-ExtB", QStringLiteral("Noto Serif CJK SC")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        const QFont font(QString::fromUtf8(c.family));
        EXPECT_EQ(QFontInfo(font).family(), c.expected);
        // inFontUcs4 takes a code point, so the one-character string is converted to UCS-4 and its
        // only element used.
        EXPECT_TRUE(QFontMetrics(font).inFontUcs4(QStringLiteral("载").toUcs4()[0]));
    }
}

}  // namespace
