/*
 * Turns the client's stored batch into a CloudBuffer. It checks that rows are stored, then gathers
 * the profile width, the pitches, the display range scaled by zRate and the invalid height from
 * the client, and copies the rows under the batch lock through copyStoredRows. Without the filter,
 * each height is multiplied by zRate as it is copied. With the filter, the raw heights go into an
 * Eigen matrix and are filtered on an X grid centred on the middle column and a Y grid starting at
 * 0, and only then multiplied. buffer.invalid itself is never multiplied.
 */
#include "views/3d/cloud_buffer.h"

#include <Eigen/Core>

#include <algorithm>
#include <cstdint>

#include "app/client/client_registers.h"
#include "app/client/linelaser_client.h"
#include "views/3d/height_map_filter.h"

namespace {

// The spacing of the profiles: the Y interval register when its switch is on.
float profileSpacing(LinelaserClient& client) {
    // Only a register value of exactly 1 counts as on. The raw interval is read as unsigned and
    // divided by 100000, so a raw 250000 gives 2.5.
    if (client.readRegister(clientRegisters::yIntervalOn) == 1)
        return static_cast<float>(
            static_cast<std::uint32_t>(client.readRegister(clientRegisters::yInterval)) / 100000.0);
    return static_cast<float>(client.yPitch());
}

// Hands row r, point c of the stored rows to put(r, c, height), under the batch lock and after
// prepare(rows); a row shorter than cols (stored before a binning change) ends with invalid
// heights. The row count, 0 without calls when nothing is stored.
template <typename Prepare, typename Put>
int copyStoredRows(LinelaserClient& client, int cols, double invalid, Prepare prepare, Put put) {
    int rows = 0;
    client.readBatchStore([&](const BatchStore& store) {
        rows = store.storedRows;
        // A zero or negative count returns before prepare, so the caller's storage is never sized;
        // the return below turns a negative count into 0.
        if (rows < 1) return;
        prepare(rows);
        for (int r = 0; r < rows; ++r) {
            const std::vector<double>& row = store.heights[static_cast<std::size_t>(r)];
            // A row of 800 points with cols 1024 copies 800 heights and pads 224 invalid ones,
            // while a row longer than cols is cut to cols.
            const int present = std::min(static_cast<int>(row.size()), cols);
            for (int c = 0; c < present; ++c) put(r, c, row[static_cast<std::size_t>(c)]);
            for (int c = present; c < cols; ++c) put(r, c, invalid);
        }
    });
    return std::max(rows, 0);
}

}  // namespace

std::optional<CloudBuffer> cloudBufferFromBatch(LinelaserClient& client, int zRate,
                                                const D3dyParams& filter) {
    // This read, under its own lock, only decides the early return. copyStoredRows reads the count
    // again, and that second read sizes the buffer.
    int stored = 0;
    client.readBatchStore([&](const BatchStore& store) { stored = store.storedRows; });
    if (stored < 1) return std::nullopt;
    CloudBuffer buffer;
    const int cols = buffer.cols = client.profileWidth();
    buffer.yPitch = profileSpacing(client);
    buffer.xPitch = static_cast<float>(client.copyDeviceInfo().xPitch);
    const HeightDisplayRange range = client.copyHeightRange();
    // For example, a high of 10 with zRate 3 gives a zMax of 30.
    buffer.zMax = static_cast<float>(range.high * zRate);
    buffer.zMin = static_cast<float>(range.low * zRate);
    buffer.invalid = static_cast<float>(client.zNullValue());

    if (!filter.open) {
        buffer.rows = copyStoredRows(
            client, cols, buffer.invalid,
            [&](int rows) { buffer.heights.resize(static_cast<std::size_t>(rows) * cols); },
            [&](int r, int c, double height) {
                buffer.heights[static_cast<std::size_t>(r) * cols + c] =
                    static_cast<float>(height * zRate);
            });
        // The store can have emptied between the two reads.
        if (buffer.rows < 1) return std::nullopt;
        return buffer;
    }

    // The filtered path keeps the heights unscaled, so the filter's tolerances apply before zRate.
    Eigen::MatrixXf map;
    const int rows = copyStoredRows(
        client, cols, buffer.invalid, [&](int count) { map.resize(count, cols); },
        [&](int r, int c, double height) { map(r, c) = static_cast<float>(height); });
    if (rows < 1) return std::nullopt;
    std::vector<float> x(static_cast<std::size_t>(cols));
    // The columns are centred: with cols 5 and a pitch of 0.1 they sit at -0.2, -0.1, 0, 0.1 and
    // 0.2.
    for (int c = 0; c < cols; ++c)
        x[static_cast<std::size_t>(c)] = c * buffer.xPitch - (cols - 1) * buffer.xPitch / 2;
    std::vector<float> y(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) y[static_cast<std::size_t>(r)] = r * buffer.yPitch;
    // The double settings are truncated to int where the filter takes counts. The filter changes
    // map in place and is given the invalid height.
    filterHeightMap(map, x, y, static_cast<int>(filter.win_size), filter.k, filter.dz,
                    static_cast<int>(filter.remove_r), static_cast<int>(filter.n_outlier),
                    static_cast<int>(filter.n_interp), static_cast<float>(filter.slope_limit),
                    buffer.invalid);
    buffer.heights.resize(static_cast<std::size_t>(rows) * cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            buffer.heights[static_cast<std::size_t>(r) * cols + c] = map(r, c) * zRate;
    buffer.rows = rows;
    return buffer;
}
