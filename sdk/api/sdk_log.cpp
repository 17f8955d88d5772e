/*
 * Sets the kit's log switch and log callback, both held in the shared sdk_tools.
 */
#include "sdk/api/sdk_log.h"

#include "sdk/net/sdk_tools.h"

// Disabling clears only the flag; the log file stays open. Enabling opens it once, in append mode,
// under log_mutex.
void set_sdk_log(sdk_tools& tools, bool enabled) {
    tools.log_enabled.store(enabled);
    if (enabled) {
        std::lock_guard<std::mutex> guard(tools.log_mutex);
        if (!tools.log_file.is_open()) tools.log_file.open("trsdklog.ini", std::ios::app);
    }
}

int trq5_pri_set_log_callback(void (*callback)(std::string line)) {
    get_sdk_tools().log_callback.store(callback);
    return 0;
}
