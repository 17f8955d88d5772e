/*
 * Drives runApplication once per child process with StartupOptions whose initKit hook is the first
 * call back after the application exists, so the hook installs timers on qApp and returns the kit
 * result start-up acts on. The first test points one resource at a missing path, or has the kit
 * return a nonzero result, and expects -1 after exactly one box with the matching title and text.
 * The second test uses the real kit initialisation and closes the main window once it is visible.
 * It then checks the exit code, that the client ran while the window was up and stopped
 * afterwards, the form and content of the day's log, and that no dump file was written.
 */
#include "app/shell/application_start.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <string>

#include "app/client/client_test_access.h"
#include "app/client/linelaser_client.h"
#include "app/shell/qt_line_laser_client.h"
#include "support/temp_app_dir.h"

namespace {

// Title and text of one recorded box, compared with the expected pair of a case.
struct shown_box {
    QString title;
    QString text;
};

// Records the message boxes start-up shows and closes each with Ok. Lives on the application,
// which start-up creates: install it from the kit initialisation, the first call back.
void recordBoxes(std::vector<shown_box>& boxes) {
    // The timer is parented to qApp, so it dies with the application; calling this before the
    // application exists would have no parent to hang it on.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [&boxes] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Polls until a visible box is modal; done() closes it before the next tick, so each box
        // is recorded once.
        if (box == nullptr || !box->isVisible()) return;
        boxes.push_back({box->windowTitle(), box->text()});
        box->done(QMessageBox::Ok);
    });
    timer->start(10);
}

// Runs `check` in a child process, since every start-up creates and destroys the
// application; the child reports a failure on standard error and by its exit code.
void expectInChild(const std::function<std::string()>& check) {
    // The empty pattern matches any standard error, so only the exit code decides; the failure
    // text printed to standard error is what gtest shows when the exit code is not 0.
    EXPECT_EXIT(
        {
            const std::string failure = check();
            std::fputs(failure.c_str(), stderr);
            std::fflush(stderr);
            std::_Exit(failure.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// For example, result -1 with one box titled "checkerror" reading "QSS not found" gives "result
// -1, boxes: [checkerror / QSS not found]".
std::string describe(int result, const std::vector<shown_box>& boxes) {
    std::string text = "result " + std::to_string(result) + ", boxes:";
    for (const auto& box : boxes) {
        text += " [" + box.title.toStdString() + " / " + box.text.toStdString() + "]";
    }
    return text;
}

TEST(ApplicationStart, EndsWithMinusOneAfterABoxWhenTheKitOrAResourceIsMissing) {
    const QString missing = QStringLiteral(":/no/such/file");
    StartupResources noSheet;
    noSheet.styleSheet = missing;
    noSheet.chineseTranslation = missing;  // not looked at: the sheet fails first
    StartupResources noChinese;
    noChinese.chineseTranslation = missing;
    StartupResources noEnglish;
    noEnglish.englishTranslation = missing;
    // Resource cases return 0 from the kit so that only the missing file can cause the -1; the
    // last case keeps every resource and fails through the kit result alone.
    const struct {
        const char* what;
        StartupResources resources;
        int kitResult;
        const char* title;
        const char* text;
    } cases[] = {
        {"style sheet missing", noSheet, 0, "checkerror", "QSS not found"},
        {"Chinese translation missing", noChinese, 0, "checkerror", "Translation_zh.qm not found"},
        {"English translation missing", noEnglish, 0, "checkerror", "Translation_en.qm not found"},
        {"kit fails to start", StartupResources(), 4101, "提示", "初始化sdk失败!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectInChild([&]() -> std::string {
            temp_app_dir dir;
            dir.enter();
            std::vector<shown_box> boxes;
            StartupOptions options;
            options.resources = c.resources;
            // Runs after start-up has created the application, which is why the box recorder is
            // installed here and not earlier.
            options.initKit = [&] {
                recordBoxes(boxes);
                return c.kitResult;
            };
            // The argument array is writable because the application takes argc by reference and
            // argv as char**.
            int argc = 1;
            char name[] = "corvane";
            char* argv[] = {name, nullptr};
            const int result = runApplication(argc, argv, options);
            // Exactly one box is expected: a second box, or none at all, fails the case just as a
            // wrong result does.
            if (result != -1 || boxes.size() != 1 || boxes[0].title != QString::fromUtf8(c.title) ||
                boxes[0].text != QString::fromUtf8(c.text)) {
                return describe(result, boxes);
            }
            return {};
        });
    }
}

TEST(ApplicationStart, RunsTheMainWindowUntilItClosesThenShutsTheClientDown) {
    expectInChild([]() -> std::string {
        temp_app_dir dir;
        dir.enter();
        std::vector<shown_box> boxes;
        bool clientRunningWithWindow = false;
        StartupOptions options;
        options.initKit = [&] {
            recordBoxes(boxes);
            // Closes the main window as soon as it shows.
            auto* closer = new QTimer(qApp);
            // The closer stops itself after the first visible main window, and it samples the
            // client's event timer while that window is still up.
            QObject::connect(closer, &QTimer::timeout, [closer, &clientRunningWithWindow] {
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    auto* window = qobject_cast<QtLineLaserClient*>(widget);
                    if (window == nullptr || !window->isVisible()) continue;
                    clientRunningWithWindow =
                        ClientTestAccess(LinelaserClient::instance()).eventTimer().isActive();
                    closer->stop();
                    window->close();
                }
            });
            closer->start(50);
            // The real kit initialisation decides the start-up path here, unlike the fixed results
            // of the first test.
            return LinelaserClient::instance().initSdk();
        };
        int argc = 1;
        char name[] = "corvane";
        char* argv[] = {name, nullptr};
        const int result = runApplication(argc, argv, options);
        std::string failure;
        if (result != 0 || !boxes.empty()) failure += describe(result, boxes) + "\n";
        if (!clientRunningWithWindow) failure += "the client was not running with the window\n";
        // An event timer still active after runApplication has returned means the client was not
        // shut down.
        if (ClientTestAccess(LinelaserClient::instance()).eventTimer().isActive())
            failure += "no shutdown\n";

        // The log file is named after today's date in yyyy-MM-dd form under logs.
        QFile log(dir.file("logs/" + QDate::currentDate().toString("yyyy-MM-dd") + ".log"));
        if (!log.open(QIODevice::ReadOnly))
            return failure + "no log " + log.fileName().toStdString();
        const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
        const QRegularExpression form(
            R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d:\d{3}\]\[(DEBUG|RINFO|RWARNING|RERROR)\])");
        for (const QString& line : lines) {
            if (!form.match(line).hasMatch()) failure += "bad line: " + line.toStdString() + "\n";
        }
        if (!lines.filter("ChangeChinese").size()) failure += "no ChangeChinese\n";
        if (lines.filter("initConfig::").size()) failure += "initConfig:: kept\n";
        // Dump files are searched for in the temporary application directory only.
        const QStringList dumps = QDir(dir.qpath()).entryList({"*.dmp"}, QDir::Files);
        if (!dumps.isEmpty()) failure += "dump written\n";
        return failure;
    });
}

}  // namespace
