/*
 * Checks that profile points become CSV text with an x,z header and tab-separated clipboard text,
 * with numbers written as %g writes them, and that saving replaces a file and returns false when
 * the write fails.
 */
#include "views/profile/profile_text.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/qt_print.h"
#include "support/temp_dir.h"

namespace {

// Six significant digits as C's %g writes them: no trailing zeros, exponents from 1e-05 down
// and from 1e+06 up, at least two exponent digits.
TEST(ProfileText, NumbersAsPrintfGWritesThem) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {12.5, "12.5"}, {-9999.0, "-9999"},      {0.000012, "1.2e-05"}, {0.0001, "0.0001"},
        {0.0, "0"},     {3.14159265, "3.14159"}, {123456.0, "123456"},  {1234567.0, "1.23457e+06"},
        {-0.5, "-0.5"}, {1e100, "1e+100"},
    };
    for (const auto& c : cases) {
        // The one value serves as both x and z, so %1 fills both columns.
        EXPECT_EQ(profileCsvText({c.value}, {c.value}),
                  QStringLiteral("x,z\n%1,%1\n").arg(QLatin1String(c.text)))
            << c.text;
    }
}

TEST(ProfileText, CsvHasAHeaderAndCommasTheClipboardTextTabsOnly) {
    const QVector<double> x{-1.5, 0, 12.5};
    const QVector<double> z{0.000012, -9999, 2};
    EXPECT_EQ(profileCsvText(x, z), "x,z\n-1.5,1.2e-05\n0,-9999\n12.5,2\n");
    EXPECT_EQ(profileClipboardText(x, z), "-1.5\t1.2e-05\n0\t-9999\n12.5\t2\n");
    // Empty input still gets the CSV header, while the clipboard text is empty.
    EXPECT_EQ(profileCsvText({}, {}), "x,z\n");
    EXPECT_EQ(profileClipboardText({}, {}), "");
}

TEST(ProfileText, SavingReplacesTheFileAndReportsFailures) {
    temp_dir folder;
    const QString path = QString::fromStdString((folder.path() / "p.csv").string());
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older and longer content\n");
    }
    // The new content is shorter than the old, so the file must be truncated, not overwritten in
    // place.
    EXPECT_TRUE(saveProfileCsv(path, {1, 2}, {-3, 4.25}));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "x,z\n1,-3\n2,4.25\n");

    const QString missing = QString::fromStdString((folder.path() / "no" / "p.csv").string());
    EXPECT_FALSE(saveProfileCsv(missing, {1}, {2}));
    // Writes to /dev/full fail for lack of space, so the error shows up while writing, not while
    // opening.
    EXPECT_FALSE(saveProfileCsv(QStringLiteral("/dev/full"), {1}, {2}));
}

}  // namespace
