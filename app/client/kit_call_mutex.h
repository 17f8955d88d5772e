// One process-wide mutex around the kit calls of the heartbeat, outline and batch threads, so
// that their traffic never interleaves. Taken before any of the client's data mutexes; the
// GUI thread, the connect thread and the IO-status thread call the kit without it.
#pragma once

#include <mutex>

extern std::mutex kitCallMutex;
