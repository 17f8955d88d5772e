/*
 * Checks the two fixed-size about dialogs through the plain-text child named plainTextEdit.
 * qt_dialog reads qt.md from the working directory into a read-only view. qtTextPart picks the
 * part of that text for the interface language. version_dialog shows fixed text.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>
#include <optional>

#include "app/qt_dialog.h"
#include "app/version_dialog.h"
#include "support/qt_print.h"
#include "support/temp_dir.h"

namespace {

// findChild returns null when no child has that name, so each test asserts non-null before using
// the result.
QPlainTextEdit* textOf(QDialog& dialog) {
    return dialog.findChild<QPlainTextEdit*>(QStringLiteral("plainTextEdit"));
}

TEST(QtDialogTest, ShowsQtMdFromTheWorkingDirectory) {
    struct Case {
        const char* name;
        std::optional<QByteArray> file;  // none: no "qt.md"
        QString expected;
    };
    // Each case covers one edge of decoding: Windows line ends become single newlines, a non-UTF-8
    // byte becomes U+FFFD, the text stops at a NUL byte, and a missing file gives empty text.
    const Case cases[] = {
        {"UTF-8 with Windows line ends", QByteArray("Qt 5 \xe5\xba\x93\r\nLGPL v3\r\n"),
         QStringLiteral("Qt 5 库\nLGPL v3\n")},
        {"bytes that are not UTF-8",
         QByteArray("a\xff"
                    "b"),
         QStringLiteral("a\uFFFDb")},
        {"a NUL byte", QByteArray("before\0after", 12), QStringLiteral("before")},
        {"missing file", std::nullopt, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case enters its own fresh temporary directory, so the missing-file case cannot see
        // a qt.md written by an earlier case.
        temp_dir dir;
        dir.enter();
        if (c.file) {
            QFile file(QStringLiteral("qt.md"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(*c.file), c.file->size());
        }
        // The dialog is built after the file is written, because the test expects it to read qt.md
        // during construction.
        qt_dialog dialog;
        ASSERT_NE(textOf(dialog), nullptr);
        EXPECT_EQ(textOf(dialog)->toPlainText(), c.expected);
        EXPECT_TRUE(textOf(dialog)->isReadOnly());
        EXPECT_EQ(dialog.windowTitle(), "关于qt5.12");
    }
}

TEST(QtDialogTest, ShowsThePartOfTheInterfaceLanguage) {
    using Language = InterfaceLanguage::Language;
    const struct {
        const char* name;
        const char* text;
        Language language;
        const char* shown;
    } cases[] = {
        {"Chinese part", "关于\n\n中文\n\n---\n\nAbout\n\nEnglish\n", InterfaceLanguage::chinese,
         "关于\n\n中文\n"},
        {"English part", "关于\n\n中文\n\n---\n\nAbout\n\nEnglish\n", InterfaceLanguage::english,
         "About\n\nEnglish\n"},
        {"a rule with trailing blanks", "中文\n--- \t\nEnglish", InterfaceLanguage::english,
         "English\n"},
        {"no rule: whole, in Chinese", "only one text\n", InterfaceLanguage::chinese,
         "only one text\n"},
        {"no rule: whole, in English", "only one text\n", InterfaceLanguage::english,
         "only one text\n"},
        {"dashes inside a line are no rule", "a --- b\n", InterfaceLanguage::english, "a --- b\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A rule is a line of exactly three dashes, which may be followed by blanks. The Chinese
        // part comes before it and the English part after, with blank lines next to the rule
        // dropped. Without a rule, both languages get the whole text.
        EXPECT_EQ(qtTextPart(QString::fromUtf8(c.text), c.language), QString::fromUtf8(c.shown));
    }
}

TEST(VersionDialogTest, ShowsMakerAndVersionOnTwoEndedLines) {
    version_dialog dialog;
    ASSERT_NE(textOf(dialog), nullptr);
    EXPECT_EQ(textOf(dialog)->toPlainText(), " Corvane\n 软件版本 v1.1.10\n");
    // Two text lines plus the empty line after the final break make three blocks.
    EXPECT_EQ(textOf(dialog)->blockCount(), 3) << "the final line break leaves an empty line";
    EXPECT_TRUE(textOf(dialog)->isReadOnly());
    EXPECT_EQ(dialog.windowTitle(), "帮助信息");
}

TEST(AboutDialogsTest, AreFixedSizeWindowsWithOnlyACloseButton) {
    qt_dialog qt;
    version_dialog version;
    const struct {
        QDialog& dialog;
        QSize size;
    } cases[] = {{qt, QSize(291, 331)}, {version, QSize(291, 320)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog.metaObject()->className());
        EXPECT_EQ(c.dialog.size(), c.size);
        // The minimum and maximum sizes both equal the size, so the window cannot be resized.
        EXPECT_EQ(c.dialog.minimumSize(), c.size);
        EXPECT_EQ(c.dialog.maximumSize(), c.size);
        const Qt::WindowFlags flags = c.dialog.windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
    }
}

}  // namespace
