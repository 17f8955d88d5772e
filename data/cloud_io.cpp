/*
 * Routes whole-cloud reads and writes to one routine per format, chosen by cloudFileType.
 * writeCloud and readCloud first check what every format needs: a non-empty z grid and an existing
 * parent directory when writing, an existing file when reading, and in both a file name with an
 * extension. They then hand off to writeByType or readByType. Any exception thrown below them
 * comes back as -1, and fileNone succeeds without touching the disk or the cloud.
 */
#include "corvane/cloud_io.h"

#include <filesystem>
#include <system_error>

#include "data/cloud_path.h"
#include "data/grid_cloud_files.h"
#include "data/point_cloud_files.h"

namespace kv {
namespace common {

namespace {

// Only these three channel types are accepted for writing; any other value makes writeByType fail
// before a format is chosen.
bool knownChannel(cloudChannelType channel) {
    return channel == channelZ || channel == channelZIntensity || channel == channelZRgba;
}

int writeByType(const kvCloud& cloud, const std::string& path, cloudFileType type,
                cloudChannelType channel, cloudOrganizeType organize) {
    // Tested before the channel, so fileNone reports success even with an unknown channel.
    if (type == fileNone) return 0;
    if (!knownChannel(channel)) return -1;
    // Binary and ASCII variants share one routine, which gets type to pick the encoding.
    switch (type) {
        case fileTiff:
            return writeTiffCloud(cloud, path, channel);
        case fileCsv:
            return writeCsvCloud(cloud, path, channel);
        case filePcdBinary:
        case filePcdAscii:
            return writePcdCloud(cloud, path, type, channel, organize);
        case filePlyBinary:
        case filePlyAscii:
            return writePlyCloud(cloud, path, type, channel, organize);
        default:
            return -1;
    }
}

int readByType(const std::string& path, cloudFileType type, kvCloud& cloud, float xpitch,
               float ypitch, int cols, int rows, float zmin, float zmax, float invalid,
               cloudChannelType channel) {
    // Reading passes the channel on unchecked, and cols and rows reach only the PCD and PLY
    // readers.
    switch (type) {
        case fileNone:
            return 0;
        case fileTiff:
            return readTiffCloud(path, cloud, xpitch, ypitch, zmin, zmax, invalid, channel);
        case fileCsv:
            return readCsvCloud(path, cloud, xpitch, ypitch, zmin, zmax, invalid, channel);
        case filePcdBinary:
        case filePcdAscii:
            return readPcdCloud(path, cloud, cols, rows, xpitch, ypitch, zmin, zmax, invalid,
                                channel);
        case filePlyBinary:
        case filePlyAscii:
            return readPlyCloud(path, cloud, cols, rows, xpitch, ypitch, zmin, zmax, invalid,
                                channel);
        default:
            return -1;
    }
}

}  // namespace

int writeCloud(const kvCloud& cloud, const std::string& path, const cloudFileType& type,
               const cloudChannelType& channel, const cloudOrganizeType& organize) {
    // Library errors (OpenCV, PCL, allocation) are failures like any other.
    try {
        if (cloud.z.empty() || path.empty()) return -1;
        std::error_code error;
        // A bare name such as "cloud.tiff" has an empty parent path, for which is_directory
        // reports false, so it is rejected; the error_code overload keeps this from throwing.
        if (!std::filesystem::is_directory(std::filesystem::path(path).parent_path(), error))
            return -1;
        // Only checks that some extension exists; each format routine then demands its own.
        if (fileExtension(path).empty()) return -1;
        return writeByType(cloud, path, type, channel, organize);
    } catch (...) {
        return -1;
    }
}

int readCloud(const std::string& path, const cloudFileType& type, kvCloud& cloud, float xpitch,
              float ypitch, int cols, int rows, float zmin, float zmax, float invalid,
              const cloudChannelType& channel) {
    try {
        if (path.empty()) return -1;
        std::error_code error;
        // With error_code, a path that cannot be examined counts as missing instead of throwing.
        if (!std::filesystem::exists(path, error)) return -1;
        if (fileExtension(path).empty()) return -1;
        return readByType(path, type, cloud, xpitch, ypitch, cols, rows, zmin, zmax, invalid,
                          channel);
    } catch (...) {
        return -1;
    }
}

}  // namespace common
}  // namespace kv
