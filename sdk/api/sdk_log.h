// The kit's log switch and its log-callback entry.
#pragma once

#include <string>

class sdk_tools;

void set_sdk_log(sdk_tools& tools, bool enabled);
int trq5_pri_set_log_callback(void (*callback)(std::string line));
