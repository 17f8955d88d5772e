/*
 * Finds and loads the point cloud module once and caches its interface, or null when it cannot be
 * loaded.
 */
#include "data/point_cloud_file_io.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>

#include "platform/paths.h"

namespace kv {
namespace common {

namespace {

const PointCloudFileIo* loadModule() {
    // The kit's own file: the shared kit, or the program that carries the kit's objects.
    const std::filesystem::path kit =
        platform::module_path(reinterpret_cast<const void*>(&pointCloudFileIo));
    const std::string besideKit = (kit.parent_path() / CORVANE_CLOUD_MODULE).string();
    std::string reason;
    // The path beside the kit is tried first, then the bare name, which dlopen looks up through
    // the library search path; each failure adds a line to reason.
    for (const std::string& candidate : {besideKit, std::string(CORVANE_CLOUD_MODULE)}) {
        void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            reason += std::string("\n  ") + dlerror();
            continue;
        }
        const auto entry =
            reinterpret_cast<PointCloudModuleEntry>(dlsym(module, pointCloudModuleEntry));
        // The module stays loaded because the returned interface lives in it; a module without the
        // entry is closed.
        if (entry != nullptr) return entry();
        reason += "\n  " + candidate + ": no entry " + pointCloudModuleEntry;
        dlclose(module);
    }
    std::cerr << "PCD and PLY files are not available, the module " << CORVANE_CLOUD_MODULE
              << " cannot be loaded:" << reason << std::endl;
    return nullptr;
}

}  // namespace

const PointCloudFileIo* pointCloudFileIo() {
    // A function-local static, so the load and its message happen on the first call only, and a
    // null result is cached too.
    static const PointCloudFileIo* const io = loadModule();
    return io;
}

}  // namespace common
}  // namespace kv
