/*
 * Installs handlers for fatal signals and for std::terminate, and writes a short report when a
 * fatal signal arrives. The report goes to a file in the working directory, named from the local
 * time, and a message also goes to standard error. installCrashHandler must run first: it caches
 * the UTC offset, warms up backtrace and sets an alternate stack, so the handler itself only
 * formats into fixed buffers and calls open, write and backtrace_symbols_fd. After writing,
 * on_signal restores the default action and re-raises the signal, so the process still ends by it.
 */
#include "platform/crash_handler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>

namespace platform {
namespace {

// SIGABRT is in the list, so the std::abort in on_terminate also leads to a dump through
// on_signal.
constexpr int caught_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// localtime is not async-signal-safe: the offset to local time is taken at installation.
long utc_offset_seconds = 0;

// Text built in a fixed buffer: nothing in a signal handler may allocate.
class report_text {
  public:
    // Characters beyond the 512-byte buffer are dropped without notice.
    void add(const char* text) {
        while (*text != '\0' && length_ < sizeof(buffer_)) buffer_[length_++] = *text++;
    }
    // Digits are built least significant first and then copied out in reverse. min_digits pads
    // with zeros, so 7 with min_digits 2 gives "07". Twenty-four slots hold any 64-bit value in
    // base 10 (20 digits) or base 16 (16 digits).
    void add_number(std::uint64_t value, unsigned base, int min_digits = 1) {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value != 0 || count < min_digits);
        while (count > 0 && length_ < sizeof(buffer_)) buffer_[length_++] = digits[--count];
    }
    // NUL-terminated; a text cut at the buffer's end loses its last character.
    const char* c_str() {
        buffer_[length_ < sizeof(buffer_) ? length_ : sizeof(buffer_) - 1] = '\0';
        return buffer_;
    }
    // A partial write resumes where it stopped; an error or a zero-length write abandons the rest.
    void write_to(int fd) const {
        std::size_t done = 0;
        while (done < length_) {
            const ssize_t n = ::write(fd, buffer_ + done, length_ - done);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }

  private:
    char buffer_[512];
    std::size_t length_ = 0;
};

const char* signal_name(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "signal";
    }
}

// "yyyyMMddHHmmss.dmp" of the local time now, by civil-from-days arithmetic.
void add_file_name(report_text& name) {
    const std::int64_t local = static_cast<std::int64_t>(time(nullptr)) + utc_offset_seconds;
    std::int64_t days = local / 86400;
    // Times before the epoch give a negative remainder, so one day is borrowed to keep seconds in
    // 0..86399.
    std::int64_t seconds = local % 86400;
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    // The shift makes day 0 fall on 0000-03-01, in eras of 146097 days (400 years) with months
    // counted from March. For local = 0: era 4, day_of_era 135080, year_of_era 369, day_of_year
    // 306, mp 10, giving day 1, month 1 and year 1970.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t day_of_era = days - era * 146097;
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t mp = (5 * day_of_year + 2) / 153;
    const std::int64_t day = day_of_year - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
    name.add_number(static_cast<std::uint64_t>(year), 10, 4);
    name.add_number(static_cast<std::uint64_t>(month), 10, 2);
    name.add_number(static_cast<std::uint64_t>(day), 10, 2);
    name.add_number(static_cast<std::uint64_t>(seconds / 3600), 10, 2);
    name.add_number(static_cast<std::uint64_t>(seconds / 60 % 60), 10, 2);
    name.add_number(static_cast<std::uint64_t>(seconds % 60), 10, 2);
    name.add(".dmp");
}

// Runs on the alternate stack, so a stack overflow can still be reported.
void on_signal(int signal, siginfo_t* info, void*) {
    writeCrashDump(signal, info);
    // The default action ends the process by this signal once the handler returns.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

void on_terminate() {
    report_text text;
    text.add("terminate called: uncaught exception or broken noexcept\n");
    text.write_to(STDERR_FILENO);
    std::abort();
}

}  // namespace

// info may be null, which reports code 0 and address 0; only the low 32 bits of the faulting
// address are printed.
void writeCrashDump(int signal, const siginfo_t* info) {
    const auto address =
        reinterpret_cast<std::uintptr_t>(info != nullptr ? info->si_addr : nullptr);
    const std::uint64_t low_address = address & 0xffffffffu;

    report_text name;
    add_file_name(name);
    // If the file cannot be created, only the standard-error message is written.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        report_text report;
        report.add("signal: ");
        report.add(signal_name(signal));
        report.add(" (");
        report.add_number(static_cast<std::uint64_t>(signal), 10);
        report.add(")\nsi_code: ");
        const int code = info != nullptr ? info->si_code : 0;
        if (code < 0) report.add("-");
        report.add_number(static_cast<std::uint64_t>(code < 0 ? -static_cast<long>(code) : code),
                          10);
        report.add("\naddress: ");
        report.add_number(low_address, 16);
        report.add("\nthread: ");
        report.add_number(static_cast<std::uint64_t>(syscall(SYS_gettid)), 10);
        report.add("\nbacktrace:\n");
        report.write_to(fd);
        void* frames[64];
        // backtrace_symbols_fd writes the symbol lines straight to the descriptor without
        // allocating.
        backtrace_symbols_fd(frames, backtrace(frames, 64), fd);
        ::close(fd);
    }

    report_text message;
    message.add("程式错误\n");
    message.add("对于发生的错误，表示诚挚的歉意\n错误代码：");
    // The signal number is printed here in hexadecimal, while the file shows it in decimal.
    message.add_number(static_cast<std::uint64_t>(signal), 16);
    message.add("\n错误地址：");
    message.add_number(low_address, 16);
    message.add("\n");
    message.write_to(STDERR_FILENO);
}

void installCrashHandler() {
    tzset();
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    // The offset is taken once, so a later daylight-saving change does not reach the file names.
    utc_offset_seconds = local.tm_gmtoff;
    // backtrace loads its unwinder on first use, which may allocate: not inside the handler.
    void* warm_up[1];
    backtrace(warm_up, 1);

    static char alternate_stack[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternate_stack;
    stack.ss_size = sizeof(alternate_stack);
    // An alternate stack applies only to the calling thread; handlers in other threads run on
    // their own stacks.
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = on_signal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : caught_signals) sigaction(signal, &action, nullptr);
    std::set_terminate(on_terminate);
}

}  // namespace platform
