// The kit's PCD and PLY module: PCL's readers and writers behind the kit's interface.
#include <pcl/io/pcd_io.h>
#include <pcl/io/ply_io.h>

#include "data/point_cloud_file_io.h"

namespace kv {
namespace common {

namespace {

// Stateless, so one shared instance serves every caller; the three write overloads forward to one
// template, so every point type takes the same format choice.
class PclFileIo final : public PointCloudFileIo {
  public:
    int write(const pcl::PointCloud<pcl::PointXYZ>& points, const std::string& path,
              cloudFileType type) const override {
        return writePoints(points, path, type);
    }
    int write(const pcl::PointCloud<pcl::PointXYZI>& points, const std::string& path,
              cloudFileType type) const override {
        return writePoints(points, path, type);
    }
    int write(const pcl::PointCloud<pcl::PointXYZRGBA>& points, const std::string& path,
              cloudFileType type) const override {
        return writePoints(points, path, type);
    }

    // Reads the header only and discards the origin, orientation, version, data type and data
    // offset that PCDReader also fills; a negative PCL result maps to -1, anything else to 0.
    int readPcdHeader(const std::string& path, pcl::PCLPointCloud2& header) const override {
        Eigen::Vector4f origin;
        Eigen::Quaternionf orientation;
        int version = 0;
        int dataType = 0;
        unsigned int dataStart = 0;
        return pcl::PCDReader().readHeader(path, header, origin, orientation, version, dataType,
                                           dataStart, 0) < 0
                   ? -1
                   : 0;
    }
    // Offset 0 reads the file from its start, with the same negative-means-failure mapping.
    int readPcd(const std::string& path, pcl::PCLPointCloud2& blob) const override {
        return pcl::PCDReader().read(path, blob, 0) < 0 ? -1 : 0;
    }
    int readPly(const std::string& path, pcl::PCLPointCloud2& blob) const override {
        return pcl::PLYReader().read(path, blob, 0) < 0 ? -1 : 0;
    }

  private:
    template <typename Point>
    static int writePoints(const pcl::PointCloud<Point>& points, const std::string& path,
                           cloudFileType type) {
        int result = -1;
        if (type == filePlyBinary || type == filePlyAscii) {
            // The third argument is true only for filePlyBinary, so filePlyAscii writes text.
            result = pcl::PLYWriter().write(path, points, type == filePlyBinary, true);
        } else if (type == filePcdAscii) {
            result = pcl::io::savePCDFileASCII(path, points);
        } else if (type == filePcdBinary) {
            result = pcl::io::savePCDFileBinary(path, points);
        }
        // A type outside the four point formats leaves result at -1, and any nonzero library
        // result also becomes -1.
        return result == 0 ? 0 : -1;
    }
};

}  // namespace

}  // namespace common
}  // namespace kv

// C linkage and default visibility export this under an unmangled name; every call returns the
// same function-local static, built once on first use.
extern "C" __attribute__((visibility("default"))) const kv::common::PointCloudFileIo*
corvane_point_cloud_file_io() {
    static const kv::common::PclFileIo io;
    return &io;
}
