// The kit's log switch and its log-callback entry.
#pragma once

#include <string>

class sdk_tools;

void set_sdk_log(sdk_tools& tools, bool enabled);
// The sink receives the lines printed whatever the switch says, on the thread that prints
// them (a caller's thread), with no lock of the kit held; null switches it off.
int trq5_pri_set_log_callback(void (*callback)(std::string line));
