/*
 * Finds the extension's position within the last path component only, so points in directory names
 * never count, and both the getter and the replacer are built on that one position.
 */
#include "data/cloud_path.h"

namespace kv {
namespace common {

namespace {

// Position of the extension's point, or npos.
std::string::size_type extensionStart(const std::string& path) {
    // Only '/' separates components; a backslash stays part of the name.
    const std::string::size_type slash = path.find_last_of('/');
    const std::string::size_type nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = path.substr(nameStart);
    if (name == "." || name == "..") return std::string::npos;
    const std::string::size_type point = name.rfind('.');
    // Maps the offset back onto the whole path: for "a.b/c.tiff", slash is 3, name is "c.tiff",
    // point is 1, giving 5.
    return point == std::string::npos ? point : nameStart + point;
}

}  // namespace

std::string fileExtension(const std::string& path) {
    const std::string::size_type start = extensionStart(path);
    return start == std::string::npos ? std::string() : path.substr(start);
}

std::string withExtension(const std::string& path, const std::string& extension) {
    // With no extension, substr(0, npos) keeps the whole path: "dir/cloud" becomes
    // "dir/cloud.bmp", while "x.tiff" becomes "x.bmp".
    return path.substr(0, extensionStart(path)) + "." + extension;
}

}  // namespace common
}  // namespace kv
