/*
 * Stores a cloud's z grid through OpenCV, as an image with imwrite and imread or as CSV with
 * cv::format and ml::TrainData. The a and rgb grids go to companion images named by swapping the
 * main path's extension. Writers check the exact extension, write z, then the companions. Readers
 * check the extension, drop all three grids and load z; takeGrid then copies the caller's pitches,
 * range and invalid value into the cloud, and setZFromImage validates them before the companions
 * are read.
 */
#include "data/grid_cloud_files.h"

#include <fstream>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/ml.hpp>

#include "data/cloud_path.h"

namespace kv {
namespace common {

namespace {

// Dropping every grid first means a failed read leaves no stale grid from an earlier load.
void releaseGrids(kvCloud& cloud) {
    cloud.z.release();
    cloud.rgb.release();
    cloud.a.release();
}

// The steps after the grid has been loaded, shared by both formats.
int takeGrid(const std::string& path, const cv::Mat& grid, kvCloud& cloud, float xpitch,
             float ypitch, float zmin, float zmax, float invalid, cloudChannelType channel) {
    // The scalars are stored before setZFromImage checks them, so a rejected read still leaves
    // them set, with z empty.
    cloud.xpitch = xpitch;
    cloud.ypitch = ypitch;
    cloud.zmax = zmax;
    cloud.zmin = zmin;
    cloud.invalid = invalid;
    if (setZFromImage(grid, cloud) != 0) return -1;
    // Companion reads always return 0, so once z is accepted the read succeeds.
    return readCompanionImages(path, channel, cloud);
}

}  // namespace

int writeTiffCloud(const kvCloud& cloud, const std::string& path, cloudChannelType channel) {
    // The match is exact and case-sensitive: ".tif" and ".TIFF" fail.
    if (fileExtension(path) != ".tiff") return -1;
    if (!cv::imwrite(path, cloud.z)) return -1;
    return writeCompanionImages(cloud, path, channel);
}

int writeCsvCloud(const kvCloud& cloud, const std::string& path, cloudChannelType channel) {
    if (fileExtension(path) != ".csv") return -1;
    std::ofstream out(path, std::ios::trunc);
    // The stream state is tested only after close, which flushes, so a failed write or close is
    // still reported.
    out << cv::format(cloud.z, cv::Formatter::FMT_CSV) << "\n";
    out.close();
    if (!out) return -1;
    return writeCompanionImages(cloud, path, channel);
}

int readTiffCloud(const std::string& path, kvCloud& cloud, float xpitch, float ypitch, float zmin,
                  float zmax, float invalid, cloudChannelType channel) {
    if (fileExtension(path) != ".tiff") return -1;
    releaseGrids(cloud);
    const cv::Mat image = cv::imread(path, cv::IMREAD_UNCHANGED);
    if (image.empty()) return -1;
    return takeGrid(path, image, cloud, xpitch, ypitch, zmin, zmax, invalid, channel);
}

int readCsvCloud(const std::string& path, kvCloud& cloud, float xpitch, float ypitch, float zmin,
                 float zmax, float invalid, cloudChannelType channel) {
    if (fileExtension(path) != ".csv") return -1;
    releaseGrids(cloud);
    // Every column is a variable and none a response.
    const cv::Ptr<cv::ml::TrainData> table =
        cv::ml::TrainData::loadFromCSV(path, 0, -2, 0, "", ',', '?');
    if (!table) return -1;
    // ROW_SAMPLE gives one matrix row per CSV line, so the grid keeps the file's rows and columns.
    const cv::Mat samples = table->getTrainSamples(cv::ml::ROW_SAMPLE, true, true);
    if (samples.empty()) return -1;
    return takeGrid(path, samples, cloud, xpitch, ypitch, zmin, zmax, invalid, channel);
}

int writeCompanionImages(const kvCloud& cloud, const std::string& path, cloudChannelType channel) {
    // A companion is written only for its own channel and only when that grid holds data; an empty
    // grid is skipped and still counts as success.
    if (channel == channelZIntensity && !cloud.a.empty() &&
        !cv::imwrite(withExtension(path, "bmp"), cloud.a))
        return -1;
    if (channel == channelZRgba && !cloud.rgb.empty() &&
        !cv::imwrite(withExtension(path, "jpg"), cloud.rgb,
                     std::vector<int>{cv::IMWRITE_JPEG_QUALITY, 100}))
        return -1;
    return 0;
}

int readCompanionImages(const std::string& path, cloudChannelType channel, kvCloud& cloud) {
    // The .bmp is loaded as a for both the intensity and the colour channel.
    if (channel == channelZIntensity || channel == channelZRgba) {
        const cv::Mat intensity = cv::imread(withExtension(path, "bmp"), cv::IMREAD_UNCHANGED);
        if (!intensity.empty()) cloud.a = intensity;
    }
    if (channel == channelZRgba) {
        const cv::Mat colour = cv::imread(withExtension(path, "jpg"), cv::IMREAD_UNCHANGED);
        if (!colour.empty()) cloud.rgb = colour;
    }
    return 0;
}

int setZFromImage(const cv::Mat& image, kvCloud& cloud) {
    cv::Mat heights = image;
    // Any other type is converted with scale 1 and no shift; a multi-channel image keeps its
    // channel count.
    if (image.type() != CV_32FC1) image.convertTo(heights, CV_32F, 1.0, 0.0);
    // Equal bounds fail, as with a default cloud's 0 and 0, and a NaN bound also fails because the
    // comparison is false.
    if (cloud.xpitch <= 0.0f || cloud.ypitch <= 0.0f || !(cloud.zmin < cloud.zmax)) return -1;
    // z shares data with heights, and therefore with the caller's image when no conversion
    // happened.
    cloud.z = heights;
    return 0;
}

}  // namespace common
}  // namespace kv
