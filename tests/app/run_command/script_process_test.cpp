// The run command tests' clean-up: what a script started goes with its ScriptProcess, also what
// outlived the script and what ignores SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "app/run_command/script_process.h"
#include "app/run_command/seen_process.h"
#include "support/eventually.h"

namespace {

// Short, so that the child ignoring SIGTERM is killed soon.
constexpr int shortStopLimitMs = 500;
constexpr int waitLimitMs = 10000;

// Two children, each printed by id and outliving every wait here: the first ignores SIGTERM.
const QString twoChildren = QStringLiteral(
    "trap '' TERM; sleep 60 >/dev/null & echo $!; trap - TERM; sleep 60 >/dev/null & echo $!;");

// The processes whose ids the script printed, one a line, once there are `count` of them.
std::vector<SeenProcess> printedProcesses(QProcess& script, std::size_t count) {
    std::vector<SeenProcess> printed;
    eventually_holds(
        [&] {
            script.waitForReadyRead(10);
            while (script.canReadLine()) {
                SeenProcess seen;
                lookAt(script.readLine().trimmed().toInt(), &seen);
                printed.push_back(seen);
            }
            return printed.size() >= count;
        },
        std::chrono::milliseconds(waitLimitMs));
    return printed;
}

}  // namespace

TEST(ScriptProcessTest, EndsTheChildrenOfItsScriptEvenOnesThatIgnoreSigterm) {
    const struct {
        const char* name;
        const char* scriptEnd;
        bool scriptRunsAtTheEnd;
    } cases[] = {
        {"the script still running", "wait", true},
        {"the script gone before", "exit 0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SeenProcess> children;
        {
            ScriptProcess script(shortStopLimitMs);
            script.startGroup(QStringLiteral("sh"),
                              {QStringLiteral("-c"), twoChildren + QLatin1String(c.scriptEnd)});
            children = printedProcesses(script, 2);
            ASSERT_EQ(children.size(), 2u);
            for (const SeenProcess& child : children)
                ASSERT_TRUE(stillRuns(child)) << "child " << child.pid << " did not start";
            if (!c.scriptRunsAtTheEnd) {
                ASSERT_TRUE(script.waitForFinished(waitLimitMs));
            }
            ASSERT_EQ(script.state() != QProcess::NotRunning, c.scriptRunsAtTheEnd);
        }
        for (std::size_t i = 0; i < children.size(); ++i)
            EXPECT_TRUE(eventually_holds([&] { return !stillRuns(children[i]); },
                                         std::chrono::milliseconds(waitLimitMs)))
                << (i == 0 ? "the child ignoring SIGTERM" : "the other child") << " ("
                << children[i].pid << ") still runs";
    }
}

// The run command's traps end what it started; a test program run under nohup, or as a
// background job, ignores SIGHUP or SIGINT, and the script must not inherit that.
TEST(ScriptProcessTest, ItsScriptTrapsTheStopSignalsTheTestProgramIgnores) {
    for (const int stop : {SIGHUP, SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(stop));
        struct sigaction ignore = {}, before = {};
        ignore.sa_handler = SIG_IGN;
        ASSERT_EQ(sigaction(stop, &ignore, &before), 0);
        ScriptProcess script;
        script.startGroup(
            QStringLiteral("sh"),
            {QStringLiteral("-c"),
             QStringLiteral("trap 'exit 7' %1; echo trapped; while :; do sleep 0.05; done")
                 .arg(stop)});
        sigaction(stop, &before, nullptr);
        ASSERT_TRUE(script.waitForReadyRead(waitLimitMs)) << "the script did not start";
        ::kill(static_cast<pid_t>(script.processId()), stop);
        ASSERT_TRUE(script.waitForFinished(waitLimitMs)) << "the script ignored the signal";
        EXPECT_EQ(script.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(script.exitCode(), 7);
    }
}
