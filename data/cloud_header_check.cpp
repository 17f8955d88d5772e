#include "data/cloud_header_check.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kv {
namespace common {

namespace {

constexpr std::size_t max_header_lines = 1000;
// LZF, the only compression a PCD file may use, expands data by a few hundred at most.
constexpr std::uint64_t max_expansion = 256;
constexpr std::uint64_t slack_bytes = 1 << 20;

std::optional<std::uint64_t> fileSize(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    return size;
}

// A whole non-negative decimal number below 2^40, else nothing.
std::optional<std::uint64_t> count(const std::string& text) {
    if (text.empty() || text.size() > 12) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> out;
    for (std::string word; stream >> word;) out.push_back(word);
    return out;
}

// The header keyword a line's first word stands for, or an empty text. PCL takes a line by the
// keyword its first word starts with ("POINTS\x16" is POINTS).
std::string pcdKeyword(const std::string& word) {
    for (const char* keyword : {"VERSION", "FIELDS", "COLUMNS", "SIZE", "TYPE", "COUNT", "WIDTH",
                                "HEIGHT", "VIEWPOINT", "POINTS", "DATA"})
        if (word.rfind(keyword, 0) == 0) return keyword;
    return {};
}

}  // namespace

bool pcdHeaderIsPlausible(const std::string& path) {
    const std::optional<std::uint64_t> size = fileSize(path);
    std::ifstream in(path, std::ios::binary);
    if (!size || !in) return false;
    std::uint64_t width = 0, height = 1, points = 0;
    std::vector<std::uint64_t> sizes, counts;
    std::string line;
    for (std::size_t n = 0; n < max_header_lines && std::getline(in, line); ++n) {
        const std::vector<std::string> w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        const std::string keyword = pcdKeyword(w[0]);
        // PCL goes on reading header lines after DATA until a line it does not know, so a
        // body that looks like a header is read as one.
        if (keyword == "DATA") continue;
        if (keyword.empty()) break;
        std::vector<std::uint64_t>* list = keyword == "SIZE"    ? &sizes
                                           : keyword == "COUNT" ? &counts
                                                                : nullptr;
        if (list) {
            list->clear();
            for (std::size_t i = 1; i < w.size(); ++i) {
                const std::optional<std::uint64_t> value = count(w[i]);
                if (!value) return false;
                list->push_back(*value);
            }
            continue;
        }
        std::uint64_t* field = keyword == "WIDTH"    ? &width
                               : keyword == "HEIGHT" ? &height
                               : keyword == "POINTS" ? &points
                                                     : nullptr;
        if (field) {
            const std::optional<std::uint64_t> value = w.size() > 1 ? count(w[1]) : std::nullopt;
            if (!value) return false;
            *field = *value;
        }
    }
    std::uint64_t point_size = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        point_size += sizes[i] * (i < counts.size() ? counts[i] : 1);
    const std::uint64_t declared = std::max(width * height, points);
    const std::uint64_t limit = *size * max_expansion + slack_bytes;
    return declared <= limit && declared * std::max<std::uint64_t>(point_size, 1) <= limit;
}

bool plyHeaderIsPlausible(const std::string& path) {
    const std::optional<std::uint64_t> size = fileSize(path);
    std::ifstream in(path, std::ios::binary);
    if (!size || !in) return false;
    std::string line;
    for (std::size_t n = 0; n < max_header_lines && std::getline(in, line); ++n) {
        const std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        if (w[0] == "end_header") return true;
        if (w[0] == "element") {
            const std::optional<std::uint64_t> value = w.size() > 2 ? count(w[2]) : std::nullopt;
            // Every element takes at least one byte of the file.
            if (!value || *value > *size) return false;
        }
    }
    return false;
}

}  // namespace common
}  // namespace kv
