// The run command's script in a process group of its own, so that a test ends whatever the
// script started even when the script itself is gone: at the end a script still running is
// stopped as a user would stop it, and then anything left of its group (a test that failed)
// goes too.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <QProcess>

#include <chrono>

#include "support/eventually.h"

class ScriptProcess : public QProcess {
  public:
    // Each stop waits this long before the next, harder one.
    explicit ScriptProcess(int stopLimitMs = 10000) : stopLimitMs_(stopLimitMs) {}
    ~ScriptProcess() override {
        if (group_ == 0) return;
        if (state() != QProcess::NotRunning) {
            ::kill(group_, SIGTERM);  // its traps end the application, Xvfb and the emulator
            if (!waitForFinished(stopLimitMs_)) ::kill(-group_, SIGKILL);
            waitForFinished(stopLimitMs_);
        }
        // SIGTERM first, so that an X server removes its lock files.
        if (::kill(-group_, SIGTERM) != 0) return;
        if (!eventually_holds([this] { return ::kill(-group_, 0) != 0; },
                              std::chrono::milliseconds(stopLimitMs_)))
            ::kill(-group_, SIGKILL);
    }
    ScriptProcess(const ScriptProcess&) = delete;
    ScriptProcess& operator=(const ScriptProcess&) = delete;

    void startGroup(const QString& program, const QStringList& arguments) {
        start(program, arguments);
        if (waitForStarted(startLimitMs)) group_ = static_cast<pid_t>(processId());
    }

  protected:
    // The script's traps need these signals as they come: a shell cannot trap a signal that it
    // was started ignoring, as under nohup or in a background job.
    void setupChildProcess() override {
        ::setpgid(0, 0);
        for (const int stop : {SIGHUP, SIGINT, SIGTERM}) ::signal(stop, SIG_DFL);
    }

  private:
    // Not the stop limit: a start that outlasts it leaves a group nothing would end.
    static constexpr int startLimitMs = 10000;
    const int stopLimitMs_;
    pid_t group_ = 0;
};
