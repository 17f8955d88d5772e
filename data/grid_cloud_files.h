// Height maps as grids: the z grid as a 32-bit float TIFF image or a CSV table, with the
// intensity grid as a .bmp image (channel type 1) or the colour grid as a .jpg image (channel
// type 2) beside it. Each returns 0 or -1.
#pragma once

#include <string>

#include <opencv2/core.hpp>

#include "corvane/kv_cloud.h"

namespace kv {
namespace common {

int writeTiffCloud(const kvCloud& cloud, const std::string& path, cloudChannelType channel);
int writeCsvCloud(const kvCloud& cloud, const std::string& path, cloudChannelType channel);

// Both need positive pitches and zmin below zmax; the grid size comes from the file.
int readTiffCloud(const std::string& path, kvCloud& cloud, float xpitch, float ypitch, float zmin,
                  float zmax, float invalid, cloudChannelType channel);
int readCsvCloud(const std::string& path, kvCloud& cloud, float xpitch, float ypitch, float zmin,
                 float zmax, float invalid, cloudChannelType channel);

int writeCompanionImages(const kvCloud& cloud, const std::string& path, cloudChannelType channel);
// Missing companions leave the grids as they are.
int readCompanionImages(const std::string& path, cloudChannelType channel, kvCloud& cloud);

// z becomes the image as 32-bit floats, unless the cloud's pitches or z range are unusable.
int setZFromImage(const cv::Mat& image, kvCloud& cloud);

}  // namespace common
}  // namespace kv
