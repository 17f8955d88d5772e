/*
 * Tests the CSV helpers against a temporary application directory. The helpers are a strsep-style
 * tokenizer, a reader that turns lines into groups of four numbers, a line writer that writes a
 * header into a new file and appends to it later, a table writer that replaces its file, and a
 * directory maker. Relative directories are checked below the application directory, where an
 * empty directory means its csv subdirectory. Absolute paths are used as given. Written files are
 * read back with textOf in the local encoding.
 */
#include "app/csv_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <string>
#include <vector>

#include "support/message_capture.h"
#include "support/qt_files.h"
#include "support/qt_print.h"
#include "support/temp_app_dir.h"

namespace {

// The file's text in the local encoding, as the CSV writers write it.
QString textOf(const QString& path) { return QString::fromLocal8Bit(contentOf(path)); }

// Any character of the delimiter string ends a token. Adjacent or trailing delimiters yield empty
// tokens, so "a,b," gives "a", "b" and "" before the cursor turns null.
TEST(SplitToken, CutsAtEachDelimiterLikeStrsep) {
    const struct {
        const char* text;
        const char* delimiters;
        std::vector<std::string> tokens;
    } cases[] = {
        {"a,,b", ",", {"a", "", "b"}},
        {"abc", ",", {"abc"}},
        {"", ",", {""}},
        {",", ",", {"", ""}},
        {"a,b,", ",", {"a", "b", ""}},
        {"a;b,c", ";,", {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        // This is a writable copy, since each token is ended in place inside this buffer and read
        // back as a C string.
        std::string text = c.text;
        char* cursor = text.data();
        std::vector<std::string> tokens;
        while (char* token = splitToken(&cursor, c.delimiters)) tokens.push_back(token);
        EXPECT_EQ(tokens, c.tokens) << c.text;
        // After the last token the cursor is null, and any further call on it returns null too.
        EXPECT_EQ(cursor, nullptr) << c.text;
        EXPECT_EQ(splitToken(&cursor, c.delimiters), nullptr) << c.text;
    }
}

class CsvFilesTest : public ::testing::Test {
  protected:
    temp_app_dir dir;
};

TEST_F(CsvFilesTest, ReadsFourNumbersPerLineAndSkipsShorterLines) {
    writeFile(dir.file("quads.csv"),
              "1,2,3,4\n"
              "5.5,-6e1,x,8,9\n"
              "1,2,3\n"
              "\n"
              "7,8,9,\r\n"
              "10,11,12,13\n");
    // Traced: "5.5,-6e1,x,8,9" gives 5.5, -60, 0 for the unreadable x, and 8, and the fifth field
    // is dropped. "1,2,3" and the empty line are skipped. "7,8,9," with CRLF gives a 0 for its
    // empty last field.
    EXPECT_EQ(readCsvQuads("quads.csv"),
              (std::vector<double>{1, 2, 3, 4, 5.5, -60, 0, 8, 7, 8, 9, 0, 10, 11, 12, 13}));

    writeFile(dir.file("unterminated.csv"), "1,2,3,4");
    EXPECT_EQ(readCsvQuads("unterminated.csv"), (std::vector<double>{1, 2, 3, 4}));
    writeFile(dir.file("empty.csv"), "");
    EXPECT_TRUE(readCsvQuads("empty.csv").empty());
}

TEST_F(CsvFilesTest, AMissingFileReadsAsNothingWithADebugMessage) {
    message_capture debug;
    EXPECT_TRUE(readCsvQuads("missing.csv").empty());
    EXPECT_EQ(debug.taken(), QStringList({"Can't open the file!"}));
}

TEST_F(CsvFilesTest, LinesGoToANewFileAfterTheHeaderAndAreAppendedLater) {
    // An empty directory means csv below the application directory. The header is written only
    // while the file is new. Lines go out as given, so "5," and "6\n" join into one line.
    writeCsvLines({"1,2\n", "3,4\n"}, "a,b", "", "data.csv");
    writeCsvLines({"5,", "6\n"}, "a,b", "", "data.csv");
    EXPECT_EQ(textOf(dir.file("csv/data.csv")), "a,b\n1,2\n3,4\n5,6\n");

    writeCsvLines({"x\n"}, "", "sub/deeper/", "plain.csv");
    EXPECT_EQ(textOf(dir.file("sub/deeper/plain.csv")), "x\n");
    writeCsvLines({"y\n"}, "h", "joined", "name.csv");
    EXPECT_EQ(textOf(dir.file("joined/name.csv")), "h\ny\n");
}

TEST_F(CsvFilesTest, AbsolutePathsAreUsedAsGivenAndNotCreated) {
    const QString elsewhere = dir.file("elsewhere");
    writeCsvLines({"1\n"}, "h", elsewhere, "a.csv");
    EXPECT_FALSE(QDir(elsewhere).exists());

    ASSERT_TRUE(QDir().mkpath(elsewhere));
    writeCsvLines({"1\n"}, "h", elsewhere + "/", "a.csv");
    EXPECT_EQ(textOf(elsewhere + "/a.csv"), "h\n1\n");
    // An absolute name wins over the directory argument.
    writeCsvLines({"2\n"}, "h", "ignored", elsewhere + "/b.csv");
    EXPECT_EQ(textOf(elsewhere + "/b.csv"), "h\n2\n");
}

TEST_F(CsvFilesTest, AnEmptyNameIsMadeFromTheTime) {
    writeCsvLines({"1\n"}, "h", "", "");
    const QStringList files = QDir(dir.file("csv")).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QRegularExpression(R"(^\d{14}_\d{3}_img\.csv$)").match(files[0]).hasMatch())
        << files[0].toStdString();
}

// Every cell, the last one included, is followed by a comma, and an empty row becomes a bare
// newline.
TEST_F(CsvFilesTest, TablesEndEveryCellWithACommaAndReplaceTheFile) {
    writeCsvTable("table.csv", {{"old"}});
    writeCsvTable("table.csv", {{"a", "b"}, {"c"}, {}});
    EXPECT_EQ(textOf(dir.file("csv/table.csv")), "a,b,\nc,\n\n");
}

TEST_F(CsvFilesTest, EnsuresDirectoriesWithTheirParents) {
    EXPECT_TRUE(ensureCsvDirectory(dir.file("x/y")));
    EXPECT_TRUE(ensureCsvDirectory(dir.file("x/y")));
    EXPECT_TRUE(QDir(dir.file("x/y")).exists());
    writeFile(dir.file("plain"), "x");
    // This fails because a part of the path is an existing file.
    EXPECT_FALSE(ensureCsvDirectory(dir.file("plain/below")));
}

}  // namespace
