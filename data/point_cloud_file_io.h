// The PCD and PLY reading and writing that needs PCL's I/O library. That library brings VTK,
// one of whose libraries crashes a program that loads it with immediate binding before libm is
// relocated, so it stays out of the kit: it lives in a module of its own, loaded on first use.
#pragma once

#include <string>

#include <pcl/PCLPointCloud2.h>
#include <pcl/point_cloud.h>
#include <pcl/point_types.h>

#include "corvane/kv_cloud.h"

namespace kv {
namespace common {

// Each returns 0 or -1. Neither side checks what the other one does: the kit checks headers
// and blobs before it trusts them.
class PointCloudFileIo {
  public:
    // type is one of filePcdBinary, filePcdAscii, filePlyBinary and filePlyAscii.
    virtual int write(const pcl::PointCloud<pcl::PointXYZ>& points, const std::string& path,
                      cloudFileType type) const = 0;
    virtual int write(const pcl::PointCloud<pcl::PointXYZI>& points, const std::string& path,
                      cloudFileType type) const = 0;
    virtual int write(const pcl::PointCloud<pcl::PointXYZRGBA>& points, const std::string& path,
                      cloudFileType type) const = 0;
    // The fields and sizes a PCD header declares; no point is read.
    virtual int readPcdHeader(const std::string& path, pcl::PCLPointCloud2& header) const = 0;
    virtual int readPcd(const std::string& path, pcl::PCLPointCloud2& blob) const = 0;
    virtual int readPly(const std::string& path, pcl::PCLPointCloud2& blob) const = 0;

  protected:
    ~PointCloudFileIo() = default;
};

// The name of the module's only entry point, a C function that returns its PointCloudFileIo.
constexpr const char* pointCloudModuleEntry = "corvane_point_cloud_file_io";
using PointCloudModuleEntry = const PointCloudFileIo* (*)();

// The module, loaded on the first call from the kit's own directory (or, for a program that
// carries the kit inside, by its file name through the program's library path). Null when it
// cannot be loaded; the reason is written to the standard error stream once.
const PointCloudFileIo* pointCloudFileIo();

}  // namespace common
}  // namespace kv
