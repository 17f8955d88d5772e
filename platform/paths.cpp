/*
 * Locates the running executable through the /proc/self/exe link, finds which loaded file holds an
 * address through the dynamic linker's map, and picks a per-user storage root. The root comes from
 * environment variables, a drive mask and the working directory. sdk_storage_root gathers the real
 * environment and passes a drive mask of 0, so here storage_root goes from USERPROFILE to HOME to
 * the working directory.
 */
#include "platform/paths.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform {

std::string executable_path() {
    std::vector<char> buffer(4096, '\0');
    // One byte is held back from the buffer because readlink writes no terminating null; the
    // returned length is what bounds the string.
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) return {};
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::string module_path(const void* address) {
    Dl_info info{};
    link_map* file = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&file), RTLD_DL_LINKMAP) == 0 ||
        file == nullptr)
        return {};
    // The main program's entry has an empty name (dladdr would give the name it was started by).
    if (file->l_name == nullptr || file->l_name[0] == '\0') return executable_path();
    return file->l_name;
}

std::string logical_drive_letters(std::uint32_t drive_mask) {
    std::string letters;
    for (int bit = 0; bit < 26; ++bit) {
        if (drive_mask & (1u << bit)) letters.push_back(static_cast<char>('A' + bit));
    }
    return letters;
}

std::string storage_root(const storage_environment& env, std::uint32_t drive_mask) {
    if (env.userprofile) return *env.userprofile;
    for (char letter : logical_drive_letters(drive_mask)) {
        if (letter == 'D' || letter == 'E') return std::string(1, letter) + ":";
    }
    if (env.home && !env.home->empty()) return *env.home;
    return env.working_dir;
}

static std::optional<std::string> environment_value(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

std::string sdk_storage_root() {
    storage_environment env;
    env.userprofile = environment_value("USERPROFILE");
    env.home = environment_value("HOME");
    std::vector<char> cwd(4096, '\0');
    // When getcwd fails, for instance on a path longer than the buffer, "." is used instead.
    env.working_dir = getcwd(cwd.data(), cwd.size()) ? std::string(cwd.data()) : ".";
    return storage_root(env, 0);
}

}  // namespace platform
