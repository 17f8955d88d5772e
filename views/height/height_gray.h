// How the height image maps a height in mm to a gray level: a fixed display range chosen by the
// user, or the device's Z range around 0 mm. Levels below 20 never occur, so that a measured
// point stays apart from the black of no data.
#pragma once

#include <cstdint>
#include <vector>

namespace cv {
class Mat;
}

struct HeightGrayMapping {
    bool fixedRange = false;
    double low = 0.0;   // display range, fixed mapping
    double high = 0.0;  // display range, fixed mapping
    double zMin = 0.0;  // device's Z range
    double zMax = 0.0;  // device's Z range
};

// 20..255. A NaN height, and in the fixed mapping any height at or below the device's Z
// minimum, gives 20; an empty display range (high at or below low) gives 20 at or below low
// and 255 above it.
std::uint8_t heightToGray(double mm, const HeightGrayMapping& mapping);

// The conversion loops are compiled for several instruction sets and the widest the processor
// has runs; all give the same levels. For tests: how many this processor can run, and running
// one of them (0 the narrowest, the count less one the widest) from now on.
int runnableGrayLoopVariants();
void useGrayLoopVariant(int variant);

// Converts rows [first, last) of `heights` into the same rows of the 8-bit `image`, over
// min(width, image columns, row size) points; rows outside the image or the heights are skipped.
// The rows are split over the cores the process may run on.
void convertHeightRows(const std::vector<std::vector<double>>& heights, int first, int last,
                       int width, const HeightGrayMapping& mapping, cv::Mat& image);
