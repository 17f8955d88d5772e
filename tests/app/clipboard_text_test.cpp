/*
 * Checks that copyTextToClipboard puts its text on the application clipboard cut at the first NUL
 * byte, for plain, CJK and empty text.
 */
#include "app/clipboard_text.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "support/qt_print.h"

namespace {

TEST(ClipboardTextTest, PutsTheTextUpToItsFirstNulOnTheClipboard) {
    struct Case {
        const char* name;
        std::string text;
        QString expected;
    };
    const Case cases[] = {
        {"plain", "x,z\n1.5,-9999\n", QStringLiteral("x,z\n1.5,-9999\n")},
        {"embedded NUL", std::string("before\0after", 12), QStringLiteral("before")},
        {"CJK", "编码器 12345", QStringLiteral("编码器 12345")},
        {"empty", "", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts other text on the clipboard first, so the empty case shows the call replaced it
        // rather than leaving it there.
        QGuiApplication::clipboard()->setText(QStringLiteral("left over"));
        copyTextToClipboard(c.text);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.expected);
    }
}

}  // namespace
