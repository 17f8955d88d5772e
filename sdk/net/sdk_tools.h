// The kit's process-wide tools: its optional log, hex dumps, version, paths and profile steps.
#pragma once

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/algo/profile_geometry.h"
#include "sdk/algo/profile_smoothing.h"
#include "sdk/net/frame_codec.h"

// The profile steps and the frame codec are stateless static functions, which the kit calls by
// their own classes; the tools object derives from them only so that its methods keep offering
// them, as the tools of the kit's interface always did.
class sdk_tools : public profile_geometry, public profile_smoothing, public frame_codec {
public:
    using log_sink = void (*)(std::string line);

    // Writes one line while the log is switched on; log_mutex is the kit's innermost lock
    // (docs/threads.md).
    void log(const std::string& message);
    // Prints one line to standard output (and to the callback) whatever the switch says.
    void log_print(const std::string& message);

    static std::string timestamp();
    static std::string format_timestamp(std::chrono::system_clock::time_point when);
    static std::string hex_dump(const unsigned char* bytes, int count, const std::string& prefix);
    static void hex_byte(unsigned char value, char out[3]);
    static std::vector<int> get_version(const std::string& path);
    static void split(const std::string& text, char delimiter, std::vector<std::string>& out);
    static std::string get_exe_dir();

    std::atomic<bool> log_enabled{false};
    std::ofstream log_file;
    std::mutex log_mutex;
    std::atomic<log_sink> log_callback{nullptr};

private:
    static std::string log_line(const std::string& message);
};

sdk_tools& get_sdk_tools();
