/*
 * Turns the client's stored batch of height profiles into a 3D display, either a point cloud or a
 * mesh. batchDisplayRequest copies the client's settings into a request. buildBatchDisplay then
 * reads the batch store inside readBatchStore, straight into a DisplayBuild when the filter is
 * off; otherwise it copies into a matrix, filters it and reads that. finish makes the display from
 * what read gathered. Progress is split into ranges along the way, and a cancel gives null display
 * data.
 */
#include "views/3d/batch_display.h"

#include <opencv2/core/utility.hpp>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/client/client_registers.h"
#include "app/client/linelaser_client.h"
#include "views/3d/height_cloud_builder.h"
#include "views/3d/height_map_filter.h"
#include "views/3d/height_mesh_builder.h"

namespace {

// The spacing of the profiles: the Y interval register when its switch is on.
float profileSpacing(LinelaserClient& client) {
    // The register value is taken as unsigned and divided by 100000, so 250000 gives a spacing of
    // 2.5.
    if (client.readRegister(clientRegisters::yIntervalOn) == 1)
        return static_cast<float>(
            static_cast<std::uint32_t>(client.readRegister(clientRegisters::yInterval)) / 100000.0);
    return static_cast<float>(client.yPitch());
}

// The part of a build that reads the map, then the rest, which no longer needs it.
class DisplayBuild {
  public:
    // Only references are kept, so the request and the progress must outlive the build.
    DisplayBuild(const BatchDisplayRequest& request, WorkProgress& progress)
        : request_(request), progress_(progress) {}

    void read(const HeightRows& map, WorkProgress::Range range) {
        // Any kind other than points builds a mesh, and its start tick is kept so finish can
        // report the mesh time.
        if (request_.kind == HeightDisplay::Kind::points) {
            points_ = collectHeightPoints(map, request_.frame, request_.scale, progress_, range);
        } else {
            meshStart_ = cv::getTickCount();
            mesh_ = meshHeights(map, request_.frame, request_.scale, progress_, range);
        }
    }

    HeightDisplay finish(WorkProgress::Range range) {
        // If read never ran, for example on an empty batch, the data stays null.
        HeightDisplay display{request_.kind, nullptr};
        if (points_) {
            display.data = coloredHeightPoints(std::move(*points_), progress_, range);
        } else if (mesh_) {
            display.data = meshOfHeights(*mesh_, request_.meshEdgeThreshold, progress_, range);
            reportMeshTime(meshStart_);
        }
        // Data already built is dropped when the work was cancelled.
        if (progress_.cancelled()) display.data = nullptr;
        return display;
    }

  private:
    const BatchDisplayRequest& request_;
    WorkProgress& progress_;
    std::optional<HeightPoints> points_;
    std::optional<MeshHeights> mesh_;
    std::int64_t meshStart_ = 0;
};

}  // namespace

void filterBatchHeights(Eigen::MatrixXf& heights, const BatchDisplayRequest& request,
                        WorkProgress& progress, WorkProgress::Range range) {
    const int rows = static_cast<int>(heights.rows());
    const int cols = static_cast<int>(heights.cols());
    const float xPitch = request.frame.xPitch;
    std::vector<float> x(static_cast<std::size_t>(cols));
    // X is centred on zero: with 5 columns at a pitch of 2 it gives -4, -2, 0, 2, 4. Y runs from 0
    // by one yPitch per row.
    for (int c = 0; c < cols; ++c)
        x[static_cast<std::size_t>(c)] = c * xPitch - (cols - 1) * xPitch / 2;
    std::vector<float> y(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) y[static_cast<std::size_t>(r)] = r * request.frame.yPitch;
    const D3dyParams& filter = request.filter;
    filterHeightMap(heights, x, y, static_cast<int>(filter.win_size), filter.k, filter.dz,
                    static_cast<int>(filter.remove_r), static_cast<int>(filter.n_outlier),
                    static_cast<int>(filter.n_interp), static_cast<float>(filter.slope_limit),
                    request.frame.invalid, &progress, range);
}

BatchDisplayRequest batchDisplayRequest(LinelaserClient& client, HeightDisplay::Kind kind,
                                        float scale, int zRate, const D3dyParams& filter) {
    BatchDisplayRequest request;
    request.kind = kind;
    request.scale = scale;
    request.zRate = zRate;
    request.filter = filter;
    request.meshEdgeThreshold = meshEdgeThreshold();
    request.cols = client.profileWidth();
    request.frame.yPitch = profileSpacing(client);
    request.frame.xPitch = static_cast<float>(client.copyDeviceInfo().xPitch);
    const HeightDisplayRange range = client.copyHeightRange();
    // The height range is scaled by the same zRate that is applied to the rows.
    request.frame.zmax = static_cast<float>(range.high * zRate);
    request.frame.zmin = static_cast<float>(range.low * zRate);
    request.frame.invalid = static_cast<float>(client.zNullValue());
    return request;
}

HeightDisplay buildBatchDisplay(LinelaserClient& client, const BatchDisplayRequest& request,
                                WorkProgress& progress) {
    DisplayBuild build(request, progress);
    const float invalid = request.frame.invalid;
    // Without the filter, the rows are read with zRate straight from the store, taking 0..700 of
    // the progress. Finish takes the rest.
    if (!request.filter.open) {
        client.readBatchStore([&](const BatchStore& store) {
            const StoredBatchRows rows(store, store.storedRows, request.cols, request.zRate,
                                       invalid);
            // Nothing is read from an empty store.
            if (rows.rows() > 0) build.read(rows, {0, 700});
        });
        return build.finish({700, WorkProgress::whole});
    }
    Eigen::MatrixXf heights;
    client.readBatchStore([&](const BatchStore& store) {
        // The rows are copied with a rate of 1 so the filter works on unscaled heights. zRate is
        // applied afterwards when the matrix is read.
        const StoredBatchRows rows(store, store.storedRows, request.cols, 1, invalid);
        WorkProgress::Stage copying(progress, {0, 100}, rows.rows());
        copyIntoMatrix(rows, heights, copying);
    });
    // Progress runs 0..100 for the copy, 100..600 for the filter, 600..850 for the read and 850
    // onwards for finish.
    if (heights.size() == 0 || progress.cancelled()) return {request.kind, nullptr};
    filterBatchHeights(heights, request, progress, {100, 600});
    if (progress.cancelled()) return {request.kind, nullptr};
    build.read(MatrixRows(heights, request.zRate), {600, 850});
    heights.resize(0, 0);  // the display's own arrays hold the heights from here on
    return build.finish({850, WorkProgress::whole});
}
