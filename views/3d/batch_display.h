// The 3D window's display of the client's batch: what it asks for, read from the client on the
// GUI thread, and the build itself, on a worker thread.
#pragma once

#include "views/3d/d3dy_params.h"
#include "views/3d/height_display.h"
#include "views/3d/height_rows.h"
#include "views/3d/work_progress.h"

class LinelaserClient;

struct BatchDisplayRequest {
    HeightDisplay::Kind kind = HeightDisplay::Kind::mesh;
    float scale = 0.5f;  // the window's xy scale
    int zRate = 1;       // every height is multiplied by it
    D3dyParams filter;   // runs first when open
    float meshEdgeThreshold = 0.05f;
    int cols = 0;          // points per row: the profile width
    HeightMapFrame frame;  // display range times zRate; the invalid height is not multiplied
};

// What a request needs from the client besides the rows: the profile width, the X pitch, the
// spacing of the profiles (the Y interval register when its switch is on), the display range
// and the invalid height, through the client's copies: GUI thread.
BatchDisplayRequest batchDisplayRequest(LinelaserClient& client, HeightDisplay::Kind kind,
                                        float scale, int zRate, const D3dyParams& filter);

// The window's height-map filter on the batch's heights (rows x profile width, in mm): the filter
// block's settings and the grid's coordinates, X centred on the middle column.
void filterBatchHeights(Eigen::MatrixXf& heights, const BatchDisplayRequest& request,
                        WorkProgress& progress, WorkProgress::Range range);

// The display of the stored rows [0, storedRows), built on the calling thread and the machine's
// cores. The rows are read once under the batch store's lock (see readBatchStore), which is
// released before the rest of the build: heights times zRate, or the filtered heights times
// zRate when the filter is open. Without rows, or once `progress` is cancelled, the display has
// no data.
HeightDisplay buildBatchDisplay(LinelaserClient& client, const BatchDisplayRequest& request,
                                WorkProgress& progress);
