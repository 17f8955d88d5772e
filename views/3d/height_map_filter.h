// Cleans a batch's height map before it is shown in 3D: removes outliers along each column,
// then removes stray short runs and fills narrow gaps along each row and then each column.
// Every point of the result is an input height, a height interpolated between (or copied from)
// two valid neighbours of its row or column, or the invalid value.
#pragma once

#include <Eigen/Core>

#include <vector>

#include "views/3d/work_progress.h"

// heights: rows = profiles (Y), columns = points (X), column-major, changed in place. xCoords
// holds one coordinate per column, yCoords one per row (millimetres; only differences count).
// A height within 1e-6 of invalid is invalid.
//  - winSize: window of the moving average the outlier test compares with (at most rows).
//  - k, dz: a point deviating from the average by at least mean + k sigma of its column's
//    deviations and by at least dz mm is an outlier; removeRadius rows on each side go with it.
//  - maxOutlierRun: a run of at most this many valid points inside or before a gap is stray.
//  - maxGap: gaps whose anchors lie at most this many indices apart are filled: linearly when
//    the slope between the anchors is below slopeLimit (mm per mm), else with the higher anchor.
// Blocks of columns and of rows run on the machine's cores. When `progress` is given, the filter
// fills `range` of it and stops early once it is cancelled, leaving the heights partly filtered.
void filterHeightMap(Eigen::MatrixXf& heights, const std::vector<float>& xCoords,
                     const std::vector<float>& yCoords, int winSize, double k, double dz,
                     int removeRadius, int maxOutlierRun, int maxGap, float slopeLimit,
                     float invalid, WorkProgress* progress = nullptr,
                     WorkProgress::Range range = {});
