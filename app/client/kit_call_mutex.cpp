#include "app/client/kit_call_mutex.h"

// Static storage: it exists before main runs and after it returns.
std::mutex kitCallMutex;
