// Processes as /proc shows them: what a test started, found below it, and whether it still runs.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A process as /proc shows it; its start time tells it from a later one with the same id.
struct SeenProcess {
    pid_t pid = 0;
    unsigned long long startTime = 0;
    std::string name;
};

inline std::string procPath(pid_t pid, const char* entry) {
    return "/proc/" + std::to_string(pid) + "/" + entry;
}

// The state and the start time of /proc/PID/stat (fields 3 and 22, after the name).
inline bool readStat(pid_t pid, char* state, unsigned long long* startTime) {
    std::ifstream file(procPath(pid, "stat"));
    std::string line;
    if (!std::getline(file, line)) return false;
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return false;
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string skipped;
    fields >> *state;
    for (int field = 4; field < 22; ++field) fields >> skipped;
    return static_cast<bool>(fields >> *startTime);
}

inline bool stillRuns(const SeenProcess& process) {
    char state = 0;
    unsigned long long startTime = 0;
    return readStat(process.pid, &state, &startTime) && startTime == process.startTime &&
           state != 'Z' && state != 'X';
}

// The process with that id as it is now; false when there is none, or only its remains.
inline bool lookAt(pid_t pid, SeenProcess* seen) {
    seen->pid = pid;
    char state = 0;
    if (!readStat(pid, &state, &seen->startTime) || state == 'Z' || state == 'X') return false;
    std::ifstream comm(procPath(pid, "comm"));
    std::getline(comm, seen->name);
    return true;
}

// Every process below `pid` now, each before its own children.
inline std::vector<SeenProcess> descendants(pid_t pid) {
    std::vector<SeenProcess> found;
    std::error_code missing;
    for (const auto& task : std::filesystem::directory_iterator(procPath(pid, "task"), missing)) {
        std::ifstream children(task.path() / "children");
        for (pid_t child = 0; children >> child;) {
            SeenProcess seen;
            if (!lookAt(child, &seen)) continue;
            found.push_back(seen);
            const std::vector<SeenProcess> below = descendants(child);
            found.insert(found.end(), below.begin(), below.end());
        }
    }
    return found;
}

// Its program and arguments; empty once it has gone.
inline std::vector<std::string> commandLine(const SeenProcess& process) {
    std::ifstream file(procPath(process.pid, "cmdline"));
    std::vector<std::string> words;
    for (std::string word; std::getline(file, word, '\0');) words.push_back(word);
    return words;
}

inline std::string names(const std::vector<SeenProcess>& processes) {
    std::string list;
    for (const SeenProcess& process : processes)
        list += process.name + " (" + std::to_string(process.pid) + ") ";
    return list;
}
