/*
 * Tests LogHelper, which writes lines as "[stamp][LEVEL]message" to logs/<yyyy-MM-dd>.log below
 * the application directory and echoes each line to the debug output, captured here by
 * message_capture. initLog opens the log with a to-file flag and a minimum level, and until an
 * opening succeeds every line is dropped. The tests cover the line format, the level tags, the
 * filtering, appending to a file of the same day, echo-only mode, empty messages and two threads
 * writing at once.
 */
#include "app/log_helper.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "support/message_capture.h"
#include "support/qt_print.h"
#include "support/temp_app_dir.h"

namespace {

// A bracketed stamp: a four-digit year, two-digit date and time fields, and three-digit
// milliseconds joined to the seconds by a colon.
const QString stamp = QStringLiteral(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d:\d{3}\])");

// RINFO with no file or function name; __LINE__ only fills its parameter.
void writeInfo(const QString& message) {
    LogHelper::logMessage(CLOG_LEVEL::RINFO, nullptr, nullptr, __LINE__, message);
}

// A fresh process: nothing has opened the log there.
TEST(LogHelperDeathTest, DropsEveryLineUntilAnOpeningSucceeds) {
    // The threadsafe style runs the test again in a new process, so the child starts with a log
    // that nothing has opened.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // /dev/null is a file, so no logs directory can be made below it and initLog must fail; the
    // child's exit code is its count of failed checks, so only a run where every check held exits
    // with 0.
    EXPECT_EXIT(
        {
            int failures = 0;
            const auto check = [&](bool ok, const char* what) {
                // A failed check is described on stderr, where the parent shows it, and counted.
                if (!ok) {
                    std::fprintf(stderr, "%s\n", what);
                    ++failures;
                }
            };
            message_capture debug;
            LogHelper::logMessage(CLOG_LEVEL::RERROR, nullptr, nullptr, __LINE__, "early");
            check(debug.taken().isEmpty(), "a line before opening reached the debug output");

            setApplicationDirectory(QStringLiteral("/dev/null"));  // no directory below a file
            check(!LogHelper::initLog({true, CLOG_LEVEL::DEBUG}), "opening below a file worked");
            LogHelper::logMessage(CLOG_LEVEL::RERROR, nullptr, nullptr, __LINE__, "lost");
            check(debug.taken().isEmpty(), "a line after a failed opening was echoed");

            {
                temp_app_dir dir;
                check(LogHelper::initLog({true, CLOG_LEVEL::DEBUG}), "opening failed");
                LogHelper::logMessage(CLOG_LEVEL::RERROR, nullptr, nullptr, __LINE__, "kept");
                check(debug.taken().size() == 1 && debug.taken()[0].endsWith("[RERROR]kept"),
                      "the line after opening was not echoed");
            }
            _exit(failures);  // skips the static teardown of the libraries in this child
        },
        ::testing::ExitedWithCode(0), "");
}

// Each test gets its own application directory and captures the debug output from construction on.
class LogHelperTest : public ::testing::Test {
  protected:
    // Opens the log in this test's directory and returns the whole file.
    void open(bool toFile, CLOG_LEVEL level) {
        // The date is read before and after opening, so a run that crosses midnight accepts either
        // file name.
        const QDate before = QDate::currentDate();
        ASSERT_TRUE(LogHelper::initLog({toFile, level}));
        const QDate after = QDate::currentDate();
        // Exactly one file is expected even in echo-only mode, where it is created but stays
        // empty.
        const QStringList files = QDir(dir.file("logs")).entryList(QDir::Files);
        ASSERT_EQ(files.size(), 1) << files.join(' ').toStdString();
        const QString name = files[0];
        EXPECT_TRUE(name == before.toString("yyyy-MM-dd") + ".log" ||
                    name == after.toString("yyyy-MM-dd") + ".log")
            << name.toStdString();
        logFile = dir.file("logs/" + name);
    }

    QStringList fileLines() const {
        QFile file(logFile);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // Splitting on '\n' leaves an empty last item when the file ends with a line break; taking
        // it off checks that break and, for an empty file, leaves no lines.
        QStringList lines = QString::fromLocal8Bit(file.readAll()).split('\n');
        EXPECT_EQ(lines.takeLast(), "") << "the file does not end with a line break";
        return lines;
    }

    temp_app_dir dir;
    message_capture debug;
    QString logFile;
};

TEST_F(LogHelperTest, WritesStampLevelAndMessageWithoutBlanksAndEchoesEachLine) {
    open(true, CLOG_LEVEL::DEBUG);
    writeInfo("thread_heartbeat exit...");
    LogHelper::logPrintf(CLOG_LEVEL::DEBUG, nullptr, nullptr, __LINE__, "code = %d, %s", -3,
                         "done");
    // logMessage does no formatting, so "%" and "%d" are written as given.
    writeInfo("100% kept as is %d");

    const QStringList lines = fileLines();
    const QStringList expected = {
        stamp + R"(\[RINFO\]thread_heartbeat exit\.\.\.)",
        stamp + R"(\[DEBUG\]code = -3, done)",
        stamp + R"(\[RINFO\]100% kept as is %d)",
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(QRegularExpression("^" + expected[i] + "$").match(lines[i]).hasMatch())
            << lines[i].toStdString();
    }
    // The echo has the same lines as the file, in the same order.
    EXPECT_EQ(debug.taken(), lines);
}

TEST_F(LogHelperTest, TagsEachLevelByItsNameAndAnyOtherValueByNothing) {
    const struct {
        int level;
        const char* tag;
    } cases[] = {{0, "[DEBUG]"}, {1, "[RINFO]"}, {2, "[RWARNING]"}, {3, "[RERROR]"},
                 {4, "[]"},      {7, "[]"},      {-1, "[]"}};
    for (const auto& c : cases) EXPECT_EQ(LogHelper::levelTag(c.level), c.tag) << c.level;

    open(true, CLOG_LEVEL::RINFO);
    // Level 7 is above the RINFO minimum, so it is written, with "[]" as its tag.
    LogHelper::logMessage(static_cast<CLOG_LEVEL>(7), nullptr, nullptr, __LINE__, "seven");
    const QStringList lines = fileLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith("[]seven")) << lines[0].toStdString();
}

TEST_F(LogHelperTest, DropsLinesBelowTheMinimumLevel) {
    open(true, CLOG_LEVEL::RWARNING);
    // With RWARNING as the minimum, DEBUG and RINFO are dropped; setLogLevel then lowers the
    // minimum without reopening.
    for (CLOG_LEVEL level :
         {CLOG_LEVEL::DEBUG, CLOG_LEVEL::RINFO, CLOG_LEVEL::RWARNING, CLOG_LEVEL::RERROR}) {
        LogHelper::logMessage(level, nullptr, nullptr, __LINE__, "first");
    }
    LogHelper::setLogLevel(CLOG_LEVEL::DEBUG);
    LogHelper::logPrintf(CLOG_LEVEL::DEBUG, nullptr, nullptr, __LINE__, "%s", "second");

    QStringList tails;
    // Everything up to the first ']' is the stamp and is cut off.
    for (const QString& line : fileLines()) tails << line.mid(line.indexOf("]") + 1);
    EXPECT_EQ(tails, QStringList({"[RWARNING]first", "[RERROR]first", "[DEBUG]second"}));
}

// A file of an earlier run on the same day is appended to, not overwritten.
TEST_F(LogHelperTest, AppendsToTheFileOfAnEarlierRunOnTheSameDay) {
    const QString name = dir.file("logs/" + QDate::currentDate().toString("yyyy-MM-dd") + ".log");
    ASSERT_TRUE(QDir().mkpath(dir.file("logs")));
    QFile earlier(name);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("[earlier run]\n");
    earlier.close();

    open(true, CLOG_LEVEL::DEBUG);
    // The expected name came from the date before opening; if the date changed, the opened file is
    // another one.
    if (logFile != name) GTEST_SKIP() << "the date changed while the test ran";
    writeInfo("later run");
    const QStringList lines = fileLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "[earlier run]");
    EXPECT_TRUE(lines[1].endsWith("[RINFO]later run"));
}

TEST_F(LogHelperTest, EchoesButWritesNothingWhenNotToFile) {
    open(false, CLOG_LEVEL::DEBUG);
    writeInfo("echo only");
    EXPECT_EQ(fileLines(), QStringList());
    ASSERT_EQ(debug.taken().size(), 1);
    EXPECT_TRUE(debug.taken()[0].endsWith("[RINFO]echo only"));
}

// An empty message gives a line of stamp and tag only; a trailing "\n" is kept, so that message
// adds an empty line and the file has 4 lines.
TEST_F(LogHelperTest, EmptyMessagesAndTrailingLineBreaksAreWrittenAsGiven) {
    open(true, CLOG_LEVEL::DEBUG);
    writeInfo("");
    writeInfo("ends with a break\n");
    LogHelper::logPrintf(CLOG_LEVEL::RINFO, nullptr, nullptr, __LINE__, "%s", "");

    const QStringList lines = fileLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(QRegularExpression("^" + stamp + R"(\[RINFO\]$)").match(lines[0]).hasMatch());
    EXPECT_TRUE(lines[1].endsWith("[RINFO]ends with a break"));
    EXPECT_EQ(lines[2], "");
    EXPECT_TRUE(QRegularExpression("^" + stamp + R"(\[RINFO\]$)").match(lines[3]).hasMatch());
}

// Two threads write 400 lines each; each line must match whole, so no line was torn by the other
// thread, and each thread's numbers must run from 0 to 399 in order.
TEST_F(LogHelperTest, LinesFromConcurrentThreadsStayWholeAndInOrder) {
    open(true, CLOG_LEVEL::DEBUG);
    constexpr int perThread = 400;
    const auto writer = [](char name) {
        for (int i = 0; i < perThread; ++i) {
            LogHelper::logPrintf(CLOG_LEVEL::DEBUG, nullptr, nullptr, __LINE__,
                                 "thread %c line %04d of a message long enough to be torn", name,
                                 i);
        }
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    a.join();
    b.join();

    const QRegularExpression whole("^" + stamp +
                                   R"(\[DEBUG\]thread ([ab]) line (\d{4}) of a message long )"
                                   R"(enough to be torn$)");
    // The next expected number for each thread, index 0 for 'a'.
    int next[2] = {0, 0};
    const QStringList lines = fileLines();
    EXPECT_EQ(lines.size(), 2 * perThread);
    for (const QString& line : lines) {
        const auto match = whole.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        const int thread = match.captured(1) == "a" ? 0 : 1;
        EXPECT_EQ(match.captured(2).toInt(), next[thread]++) << line.toStdString();
    }
}

}  // namespace
