// Lets the kit log into a file of a temporary directory while it lives.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "sdk/net/sdk_tools.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

// Points the kit's shared log at a file in a fresh temporary directory and switches logging on for
// the object's life, off again on destruction. The stream is opened, flushed and closed under the
// kit's log mutex, and text() flushes before reading the file back.
class kit_log_file {
  public:
    kit_log_file() : path_(dir_.path() / "kit.log") {
        sdk_tools& tools = get_sdk_tools();
        std::lock_guard<std::mutex> hold(tools.log_mutex);
        tools.log_file.open(path_);
        tools.log_enabled = true;
    }
    ~kit_log_file() {
        sdk_tools& tools = get_sdk_tools();
        tools.log_enabled = false;
        std::lock_guard<std::mutex> hold(tools.log_mutex);
        tools.log_file.close();
    }
    std::string text() {
        sdk_tools& tools = get_sdk_tools();
        {
            std::lock_guard<std::mutex> hold(tools.log_mutex);
            tools.log_file.flush();
        }
        return read_file_text(path_);
    }

  private:
    temp_dir dir_;
    // Declared after dir_, whose path its initializer reads, so the directory exists first.
    std::filesystem::path path_;
};
