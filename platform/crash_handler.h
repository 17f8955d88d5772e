// Last words of a crashing process: a text report "yyyyMMddHHmmss.dmp" in the working directory
// and an apology on standard error, then the process ends by the same signal.
#pragma once

#include <csignal>

namespace platform {

// Catches SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT on an alternate stack (so a stack
// overflow is reported too) and turns std::terminate into SIGABRT. Replaces earlier handlers.
void installCrashHandler();

// Writes the report of `signal` and the message; async-signal-safe. `info` may be null.
void writeCrashDump(int signal, const siginfo_t* info);

}  // namespace platform
