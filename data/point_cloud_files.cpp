/*
 * Moves height maps between kvCloud grids and PCD or PLY files. Writing converts the grid to the
 * channel's PCL point type and hands it to the loaded module. Reading checks the extension and
 * header, probes the declared size and prepares a rows x cols grid of invalid. The module then
 * reads a blob, which is converted only when its sizes match its data, and z is filled along with
 * intensity or colour for the channel. A module that cannot be loaded makes every read and write
 * return -1.
 */
#include "data/point_cloud_files.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>

#include <pcl/common/io.h>
#include <pcl/conversions.h>
#include <pcl/point_types.h>

#include "corvane/cloud_conversion.h"
#include "data/cloud_fill.h"
#include "data/cloud_header_check.h"
#include "data/cloud_path.h"
#include "data/point_cloud_file_io.h"

namespace kv {
namespace common {

namespace {

// Converts the cloud to the channel's point type and hands the points to write.
template <typename Write>
int convertAndWrite(const kvCloud& cloud, cloudChannelType channel, cloudOrganizeType organize,
                    Write write) {
    // Only organizeDropInvalid drops cells; any other value keeps the grid layout.
    const bool dropInvalid = organize == organizeDropInvalid;
    switch (channel) {
        case channelZ: {
            pcl::PointCloud<pcl::PointXYZ> points;
            if (kvCloudToPointCloud(cloud, points, dropInvalid, 0) != 0) return -1;
            return write(points);
        }
        case channelZIntensity: {
            pcl::PointCloud<pcl::PointXYZI> points;
            if (kvCloudToPointCloudI(cloud, points, dropInvalid) != 0) return -1;
            return write(points);
        }
        case channelZRgba: {
            pcl::PointCloud<pcl::PointXYZRGBA> points;
            if (kvCloudToPointCloudRGBA(cloud, points, dropInvalid) != 0) return -1;
            return write(points);
        }
    }
    // Reached for a channel value outside the three known ones.
    return -1;
}

// The installed PCL converts the points it read trusting the file's declared sizes: data
// shorter than width x height points, or a field beyond its point, makes it copy past its
// buffers. A blob is converted only when its sizes agree with its data.
bool blobIsConsistent(const pcl::PCLPointCloud2& blob) {
    if (blob.fields.empty() || blob.point_step == 0 || blob.width == 0 || blob.height == 0)
        return false;
    for (const pcl::PCLPointField& field : blob.fields) {
        const std::uint64_t size = pcl::getFieldSize(field.datatype);
        // A count of 0 is measured as one element. A FLOAT32 field (4 bytes) at offset 12 with
        // count 1 needs a point_step of at least 16; the sums run in 64 bits so large offsets
        // cannot wrap.
        const std::uint64_t count = std::max<std::uint32_t>(field.count, 1);
        if (size == 0 || field.offset + size * count > blob.point_step) return false;
    }
    // With width 640, point_step 16 and height 480, row_step must be 10240 and data exactly
    // 4915200 bytes.
    const std::uint64_t rowBytes = std::uint64_t(blob.width) * blob.point_step;
    const std::uint64_t points = std::uint64_t(blob.width) * blob.height;
    return blob.row_step == rowBytes && points <= std::numeric_limits<std::uint32_t>::max() &&
           blob.data.size() == rowBytes * blob.height;
}

// Converts a blob the module read once its sizes agree with its data.
template <typename Point>
int convertBlob(int readResult, const pcl::PCLPointCloud2& blob, pcl::PointCloud<Point>& points) {
    // On either failure points are left unconverted.
    if (readResult != 0 || !blobIsConsistent(blob)) return -1;
    pcl::fromPCLPointCloud2(blob, points);
    return 0;
}

enum class PointFile { pcd, ply };

// The installed PCL sizes its buffer from one part of a PCD header and parses the body by
// another: a header without fields (any text file named .pcd) or with repeated or damaged
// lines makes it write past that buffer. The header is checked before the body is read.
template <typename Point>
int readPoints(PointFile file, const std::string& path, pcl::PointCloud<Point>& points) {
    const PointCloudFileIo* io = pointCloudFileIo();
    if (io == nullptr) return -1;
    pcl::PCLPointCloud2 blob;
    if (file == PointFile::ply) return convertBlob(io->readPly(path, blob), blob, points);
    // The header must pass the same checks before the body is read; the body goes into a fresh
    // blob so nothing from the header read carries over.
    if (io->readPcdHeader(path, blob) != 0 || !blobIsConsistent(blob)) return -1;
    pcl::PCLPointCloud2 body;
    return convertBlob(io->readPcd(path, body), body, points);
}

// Reads the channel's point type from the file and fills the cloud's grids from it.
int readAndFill(PointFile file, const std::string& path, cloudChannelType channel, kvCloud& cloud) {
    // Intensity or colour is filled before z, and only the z fill's result is returned.
    if (channel == channelZIntensity) {
        pcl::PointCloud<pcl::PointXYZI> points;
        if (readPoints(file, path, points) != 0) return -1;
        fillIntensityFromCloud(points, cloud);
        return fillZFromCloud(points, cloud);
    }
    if (channel == channelZRgba) {
        pcl::PointCloud<pcl::PointXYZRGBA> points;
        if (readPoints(file, path, points) != 0) return -1;
        fillRgbFromCloud(points, cloud);
        return fillZFromCloud(points, cloud);
    }
    // Any other channel value reads plain points and fills z only.
    pcl::PointCloud<pcl::PointXYZ> points;
    if (readPoints(file, path, points) != 0) return -1;
    return fillZFromCloud(points, cloud);
}

// Sets the scalars and makes z a rows x cols grid of invalid, then fills it from the file.
int readIntoGrid(PointFile file, const std::string& path, kvCloud& cloud, int cols, int rows,
                 float xpitch, float ypitch, float zmin, float zmax, float invalid,
                 cloudChannelType channel) {
    cloud.xpitch = xpitch;
    cloud.ypitch = ypitch;
    cloud.zmax = zmax;
    cloud.zmin = zmin;
    cloud.invalid = invalid;
    // Cells that no point lands in keep the invalid value.
    cloud.z = cv::Mat(rows, cols, CV_32F, cv::Scalar(invalid));
    return readAndFill(file, path, channel, cloud);
}

// a is released too, so no intensity or alpha grid from an earlier cloud survives a read.
void releaseGrids(kvCloud& cloud) {
    cloud.z.release();
    cloud.rgb.release();
    cloud.a.release();
}

// The leading integer after the first `skip` characters of text, blanks removed.
int numberAfter(std::string text, std::size_t skip) {
    // A skip past the end leaves nothing and yields 0. For "WIDTH 640" with skip 5, " 640" loses
    // its blank and atoi gives 640; atoi stops at the first non-digit and gives 0 for text it
    // cannot parse.
    text.erase(0, std::min(skip, text.size()));
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; }),
        text.end());
    return std::atoi(text.c_str());
}

}  // namespace

int writePcdCloud(const kvCloud& cloud, const std::string& path, cloudFileType type,
                  cloudChannelType channel, cloudOrganizeType organize) {
    // The extension is compared exactly, so ".PCD" is refused.
    if (fileExtension(path) != ".pcd") return -1;
    return convertAndWrite(cloud, channel, organize,
                           [&](const auto& points) { return savePcdFile(points, path, type); });
}

int writePlyCloud(const kvCloud& cloud, const std::string& path, cloudFileType type,
                  cloudChannelType channel, cloudOrganizeType organize) {
    if (fileExtension(path) != ".ply") return -1;
    return convertAndWrite(cloud, channel, organize,
                           [&](const auto& points) { return savePlyFile(points, path, type); });
}

int readPcdCloud(const std::string& path, kvCloud& cloud, int cols, int rows, float xpitch,
                 float ypitch, float zmin, float zmax, float invalid, cloudChannelType channel) {
    if (fileExtension(path) != ".pcd") return -1;
    // Released before any check, so a file refused from here on leaves the cloud without its old
    // grids.
    releaseGrids(cloud);
    if (!pcdHeaderIsPlausible(path)) return -1;
    int height = -1;
    int width = -1;
    // Its result is not checked: a size it cannot find stays -1.
    probeCloudSize(path, height, width);
    // An organised file fills a missing size: WIDTH 640 HEIGHT 480 with cols 0 gives a 640 x 480
    // grid.
    if (height > 1 && (cols < 1 || rows < 1)) {
        cols = width;
        rows = height;
    }
    // An unorganised file (height 1 or none found) needs the size and both pitches from the
    // caller.
    if (height <= 1 && (cols < 1 || rows < 1 || xpitch <= 0.0f || ypitch <= 0.0f)) return -1;
    // Catches an organised file whose probed width is below 1.
    if (cols < 1 || rows < 1) return -1;
    return readIntoGrid(PointFile::pcd, path, cloud, cols, rows, xpitch, ypitch, zmin, zmax,
                        invalid, channel);
}

int readPlyCloud(const std::string& path, kvCloud& cloud, int cols, int rows, float xpitch,
                 float ypitch, float zmin, float zmax, float invalid, cloudChannelType channel) {
    if (fileExtension(path) != ".ply") return -1;
    // Checked before the grids are released, so a bad size leaves them as they were.
    if (cols < 1 || rows < 1) return -1;
    releaseGrids(cloud);
    if (!plyHeaderIsPlausible(path)) return -1;
    int height = -1;
    int vertices = -1;
    probeCloudSize(path, height, vertices);
    // Pitches may be non-positive only when the grid holds exactly the vertex count, e.g. 100 x 50
    // for 5000 vertices; the product is taken in long long so it cannot overflow int.
    if (static_cast<long long>(cols) * rows != vertices && (xpitch <= 0.0f || ypitch <= 0.0f))
        return -1;
    return readIntoGrid(PointFile::ply, path, cloud, cols, rows, xpitch, ypitch, zmin, zmax,
                        invalid, channel);
}

int probeCloudSize(const std::string& path, int& height, int& width) {
    const std::string extension = fileExtension(path);
    const bool pcd = extension == ".pcd";
    // Another extension returns before height and width are reset, so they keep the caller's
    // values.
    if (!pcd && extension != ".ply") return -1;
    height = -1;
    width = -1;
    std::ifstream in(path);
    if (!in) return -1;
    std::string line;
    // Stops once both are found or the file ends; the result is 0 whenever the file opened, even
    // if nothing was found.
    while ((height == -1 || width == -1) && std::getline(in, line)) {
        if (pcd) {
            // The keyword may sit anywhere in a line, and one line can set both values.
            std::string::size_type at = line.find("WIDTH");
            if (at != std::string::npos) {
                std::cout << "str_W: " << line.substr(at) << std::endl;
                width = numberAfter(line.substr(at), 5);
            }
            at = line.find("HEIGHT");
            if (at != std::string::npos) {
                std::cout << "str_H: " << line.substr(at) << std::endl;
                height = numberAfter(line.substr(at), 6);
            }
        } else {
            // The first line containing vertex sets both values, with the height fixed at 1.
            const std::string::size_type at = line.find("vertex");
            if (at != std::string::npos) {
                width = numberAfter(line.substr(at), 6);
                height = 1;
                std::cout << "cloud_height: " << height << std::endl;
                std::cout << "cloud_width: " << width << std::endl;
            }
        }
    }
    return 0;
}

template <typename Point>
int savePcdFile(const pcl::PointCloud<Point>& points, const std::string& path, cloudFileType type) {
    // An empty cloud is refused before the module is loaded.
    if (points.empty()) return -1;
    const PointCloudFileIo* io = pointCloudFileIo();
    if (io == nullptr) return -1;
    // Any type other than the ASCII one, a PLY type included, writes binary PCD.
    return io->write(points, path, type == filePcdAscii ? filePcdAscii : filePcdBinary);
}

template <typename Point>
int savePlyFile(const pcl::PointCloud<Point>& points, const std::string& path, cloudFileType type) {
    if (points.empty()) return -1;
    const PointCloudFileIo* io = pointCloudFileIo();
    if (io == nullptr) return -1;
    return io->write(points, path, type == filePlyAscii ? filePlyAscii : filePlyBinary);
}

// Explicit instantiations for the three point types, since the template bodies live only in this
// file; other point types do not link.
template int savePcdFile(const pcl::PointCloud<pcl::PointXYZ>&, const std::string&, cloudFileType);
template int savePcdFile(const pcl::PointCloud<pcl::PointXYZI>&, const std::string&, cloudFileType);
template int savePcdFile(const pcl::PointCloud<pcl::PointXYZRGBA>&, const std::string&,
                         cloudFileType);
template int savePlyFile(const pcl::PointCloud<pcl::PointXYZ>&, const std::string&, cloudFileType);
template int savePlyFile(const pcl::PointCloud<pcl::PointXYZI>&, const std::string&, cloudFileType);
template int savePlyFile(const pcl::PointCloud<pcl::PointXYZRGBA>&, const std::string&,
                         cloudFileType);

}  // namespace common
}  // namespace kv
