// Whether another thread has come to wait for a mutex that the test holds. A thread blocked on a
// std::mutex sleeps in the futex system call on the mutex's own address, and Linux shows the
// call each thread of the process sleeps in under /proc/self/task: the test learns that the
// thread it drives has reached the lock, without a pause that guesses how long that takes.
#pragma once

#include <dirent.h>
#include <sys/syscall.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include "support/eventually.h"

inline bool some_thread_waits_for(const std::mutex& lock) {
    // The line starts with the call's number and its first argument, the futex's address.
    std::ostringstream waiting;
    waiting << SYS_futex << " 0x" << std::hex << reinterpret_cast<std::uintptr_t>(&lock) << ' ';
    bool found = false;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks)) {
            if (entry->d_name[0] == '.') continue;
            std::ifstream call(std::string("/proc/self/task/") + entry->d_name + "/syscall");
            std::string line;
            // A thread that ended meanwhile has no file left.
            if (std::getline(call, line) && line.rfind(waiting.str(), 0) == 0) found = true;
        }
        closedir(tasks);
    }
    return found;
}

// Waits until some thread waits for the lock; false when none came within the bound.
inline bool wait_for_lock_waiter(const std::mutex& lock, std::chrono::milliseconds bound) {
    return eventually_holds([&lock] { return some_thread_waits_for(lock); }, bound);
}
