/*
 * Tests CsvLogger, which refuses to write until setheader() is called. After that it writes its
 * header behind an addtime column and stamps each data line with the time before writing it to an
 * imgdata_ file under csv. writeLine returns the stamped line with its newline, which the tests
 * compare to the file's lines after chopping that newline. The fixture's lines() joins the lines
 * of every file in name order, so one comparison covers the whole log.
 */
#include "app/csv_logger.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <stdexcept>

#include "support/qt_print.h"
#include "support/temp_app_dir.h"

namespace {

const QRegularExpression fileName(R"(^imgdata_\d{14}\.csv$)");
const QString stamp = QStringLiteral(R"(\d{4}\.\d\d\.\d\d_\d\d:\d\d:\d\d\.\d{3})");

class CsvLoggerTest : public ::testing::Test {
  protected:
    QStringList files() const { return QDir(dir.file("csv")).entryList(QDir::Files, QDir::Name); }
    // The lines of all files in the order of their names (equal names continue one file).
    QStringList lines() const {
        QStringList all;
        for (const QString& name : files()) {
            EXPECT_TRUE(fileName.match(name).hasMatch()) << name.toStdString();
            QFile file(dir.file("csv/" + name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            QStringList lines = QString::fromLocal8Bit(file.readAll()).split('\n');
            // Each file must end with a newline, which leaves an empty last element after the
            // split.
            EXPECT_EQ(lines.takeLast(), "");
            all += lines;
        }
        return all;
    }

    temp_app_dir dir;
};

TEST_F(CsvLoggerTest, RefusesToWriteBeforeAHeaderIsSet) {
    CsvLogger logger;
    for (const auto& attempt : {std::function<void()>([&] { logger.writeLine("1,2"); }),
                                std::function<void()>([&] { logger.newFile(); })}) {
        try {
            attempt();
            ADD_FAILURE() << "no error raised";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "must setheader()");
        }
    }
    // Neither refused call created the csv directory.
    EXPECT_FALSE(QDir(dir.file("csv")).exists());
}

TEST_F(CsvLoggerTest, StampsEveryLineBelowTheHeader) {
    CsvLogger logger;
    logger.setheader("x,y");
    const QString first = logger.writeLine("1.5,2");
    // An empty data line still gets the stamp and a comma.
    const QString second = logger.writeLine("");

    EXPECT_TRUE(QRegularExpression("^" + stamp + ",1\\.5,2\n$").match(first).hasMatch())
        << first.toStdString();
    EXPECT_TRUE(QRegularExpression("^" + stamp + ",\n$").match(second).hasMatch())
        << second.toStdString();
    EXPECT_EQ(files().size(), 1);
    EXPECT_EQ(lines(), QStringList({"addtime,x,y", first.chopped(1), second.chopped(1)}));
}

TEST_F(CsvLoggerTest, StartsANewFileAfter3001DataLines) {
    CsvLogger logger;
    logger.setheader("n");
    QStringList written;
    // The first file takes the header and 3001 data lines. The 3002nd data line goes to a new file
    // that starts with the header again.
    for (int i = 0; i < 3002; ++i) written << logger.writeLine(QString::number(i)).chopped(1);

    // Within one second the new file has the old name and continues it, header and all.
    const QStringList expected = QStringList{"addtime,n"} + written.mid(0, 3001) +
                                 QStringList{"addtime,n"} + written.mid(3001);
    EXPECT_EQ(lines(), expected);
    EXPECT_LE(files().size(), 2);
}

TEST_F(CsvLoggerTest, TriesAgainWithANewFileWhenOneCouldNotBeOpened) {
    CsvLogger logger;
    setApplicationDirectory("/dev/null");  // nothing can be created below a file
    logger.setheader("v");
    // The line is lost but still returned stamped. The failed open makes the next write start a
    // new file, so the restored directory gets a header followed only by kept.
    const QString lost = logger.writeLine("lost");
    EXPECT_TRUE(lost.endsWith(",lost\n"));

    setApplicationDirectory(dir.qpath());
    const QString kept = logger.writeLine("kept");
    EXPECT_EQ(lines(), QStringList({"addtime,v", kept.chopped(1)}));
}

}  // namespace
