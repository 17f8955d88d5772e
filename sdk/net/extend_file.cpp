#include "sdk/net/extend_file.h"

#include <sys/stat.h>

#include <fstream>

#include "platform/paths.h"

namespace {

bool is_safe_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

}  // namespace

std::string extend_file::safe_name(const std::string& model_name) {
    if (model_name.empty() || model_name == "." || model_name == "..") return {};
    std::string safe = model_name;
    for (char& c : safe) {
        if (!is_safe_char(c)) c = '_';
    }
    return safe;
}

void extend_file::set_path(const std::string& dir_name, const std::string& model_name) {
    const std::string separator(1, platform::path_separator);
    dir = platform::sdk_storage_root() + separator + dir_name + separator;
    const std::string safe = safe_name(model_name);
    name = safe.empty() ? std::string() : "lsdkcnf_" + safe;
    // The block holds the user's own settings: keep the folder private. An existing folder
    // or a failure leaves things as they are; the file then simply fails to open.
    mkdir(dir.c_str(), 0700);
}

void extend_file::read_block(void* buffer, std::size_t length) const {
    if (name.empty()) return;
    std::ifstream in(dir + name, std::ios::binary);
    if (in) in.read(static_cast<char*>(buffer), static_cast<std::streamsize>(length));
}

void extend_file::write_block(const void* buffer, std::size_t length) const {
    if (name.empty()) return;
    std::ofstream out(dir + name, std::ios::binary | std::ios::trunc);
    if (out) out.write(static_cast<const char*>(buffer), static_cast<std::streamsize>(length));
}
