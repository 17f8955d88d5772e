// The top of every worker thread of the client: what its body throws is written to the log
// instead of ending the process.
#pragma once

#include <exception>

#include "app/log_helper.h"

template <typename Body>
void runCaught(const char* threadName, Body&& body) {
    try {
        body();
    } catch (const std::exception& error) {
        LogHelper::logPrintf(CLOG_LEVEL::RERROR, __FILE__, __FUNCTION__, __LINE__,
                             "%s ended by an exception: %s", threadName, error.what());
    } catch (...) {
        LogHelper::logPrintf(CLOG_LEVEL::RERROR, __FILE__, __FUNCTION__, __LINE__,
                             "%s ended by an unknown exception", threadName);
    }
}
