// Extensions of cloud file paths, taken from the file name alone: from its last point to its
// end, including a name that starts with its only point (".tiff"); empty for a name without a
// point and for "." and "..".
#pragma once

#include <string>

namespace kv {
namespace common {

std::string fileExtension(const std::string& path);

// The path with its extension replaced by "." and extension, or extended by them when it has
// none.
std::string withExtension(const std::string& path, const std::string& extension);

}  // namespace common
}  // namespace kv
