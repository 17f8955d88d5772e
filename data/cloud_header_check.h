// Plausibility of a point-cloud file's header before the installed PCL reads it: PCL sizes its
// buffers and loops by the declared counts, so a small damaged file can make it allocate
// gigabytes or loop for ever.
#pragma once

#include <string>

namespace kv {
namespace common {

// A PCD header whose declared points x point size could come from a file of this size
// (compressed data expands at most a few hundred times); no negative or unreadable size.
bool pcdHeaderIsPlausible(const std::string& path);

// A PLY header whose element counts are readable and each no larger than the file.
bool plyHeaderIsPlausible(const std::string& path);

}  // namespace common
}  // namespace kv
