// Height maps as files: TIFF or CSV grids (with a .bmp intensity or .jpg colour image beside
// them), PCD and PLY point clouds. Extensions are compared exactly, case included: ".tiff",
// ".csv", ".pcd", ".ply". Both return 0 on success and -1 on any failure, library errors
// included.
#pragma once

#include <string>

#include "corvane/export.h"
#include "corvane/kv_cloud.h"

namespace kv {
namespace common {

// The path's directory must exist. fileNone writes nothing and succeeds. organize only
// matters for PCD and PLY files; a cloud that leaves no point to write is a failure.
TRQ5_EXPORT int writeCloud(const kvCloud& cloud, const std::string& path, const cloudFileType& type,
                           const cloudChannelType& channel, const cloudOrganizeType& organize);

// The five floats become the cloud's scalars. TIFF and CSV grids need positive pitches and
// zmin below zmax; PCD and PLY files fill a rows x cols grid of `invalid` (an organised PCD
// file supplies its own size when cols or rows is below 1, and missing pitches are inferred
// from organised clouds), and take the z range from the data when zmin equals zmax.
TRQ5_EXPORT int readCloud(const std::string& path, const cloudFileType& type, kvCloud& cloud,
                          float xpitch, float ypitch, int cols, int rows, float zmin, float zmax,
                          float invalid, const cloudChannelType& channel);

}  // namespace common
}  // namespace kv
