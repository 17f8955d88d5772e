/*
 * Implements the kit's process-wide tools: one shared instance made on first use, a switchable
 * file log under a mutex, a console print that also feeds an optional callback, hex dumps, the
 * version taken from the build's version string, and the executable's directory.
 */
#include "sdk/net/sdk_tools.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "platform/paths.h"

namespace {
constexpr const char* kit_version = CORVANE_KIT_VERSION;
}

sdk_tools& get_sdk_tools() {
    // A function-local static is constructed once, on the first call, even when threads call this
    // at the same time.
    static sdk_tools tools;
    return tools;
}

std::string sdk_tools::log_line(const std::string& message) {
    return "[" + timestamp() + "]::" + message + "\n";
}

void sdk_tools::log(const std::string& message) {
    // The switch is read before the mutex, so a disabled log takes no lock; lines are dropped
    // while no file is open.
    if (!log_enabled.load()) return;
    std::lock_guard<std::mutex> guard(log_mutex);
    if (log_file.is_open()) log_file << log_line(message);
}

void sdk_tools::log_print(const std::string& message) {
    const std::string line = log_line(message);
    // The callback is loaded once into a local, so a concurrent change cannot null it between the
    // test and the call.
    if (const log_sink sink = log_callback.load()) sink(line);
    std::printf("%s", line.c_str());
}

std::string sdk_tools::timestamp() { return format_timestamp(std::chrono::system_clock::now()); }

std::string sdk_tools::format_timestamp(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    // time_t holds whole seconds, so the milliseconds come from the epoch count; 12345 ms gives
    // 345.
    const long long ms = duration_cast<milliseconds>(when.time_since_epoch()).count() % 1000;
    const std::time_t seconds = system_clock::to_time_t(when);
    std::tm local{};
    // localtime_r fills the caller's struct rather than shared static storage.
    localtime_r(&seconds, &local);
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    char millis[8];
    // %03lld pads to three digits: 7 ms prints as .007.
    std::snprintf(millis, sizeof millis, ".%03lld", ms);
    return std::string(text, length) + millis;
}

void sdk_tools::hex_byte(unsigned char value, char out[3]) {
    static const char digits[] = "0123456789ABCDEF";
    // The high nibble is the first digit: 0xA5 gives "A5".
    out[0] = digits[value >> 4];
    out[1] = digits[value & 0x0F];
    out[2] = '\0';
}

std::string sdk_tools::hex_dump(const unsigned char* bytes, int count, const std::string& prefix) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        char pair[3];
        hex_byte(bytes[i], pair);
        // The prefix goes before every byte and a space after it: bytes 1 and 255 with prefix "0x"
        // give "0x01 0xFF ".
        text += prefix;
        text += pair;
        text += ' ';
    }
    return text;
}

// The path is not used. The numbers come from the build's version string with 0 appended, so
// "1.2.3" gives 1, 2, 3, 0, and a piece that atoi cannot read becomes 0.
std::vector<int> sdk_tools::get_version(const std::string& /*path*/) {
    std::vector<std::string> pieces;
    split(kit_version, '.', pieces);
    std::vector<int> version;
    for (const std::string& piece : pieces) version.push_back(std::atoi(piece.c_str()));
    version.push_back(0);
    return version;
}

void sdk_tools::split(const std::string& text, char delimiter, std::vector<std::string>& out) {
    std::istringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, delimiter)) out.push_back(piece);
}

std::string sdk_tools::get_exe_dir() {
    const std::string path = platform::executable_path();
    const std::size_t last = path.rfind(platform::path_separator);
    // Without a separator the whole path comes back unchanged.
    return last == std::string::npos ? path : path.substr(0, last);
}
