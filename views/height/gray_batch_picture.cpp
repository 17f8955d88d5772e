// Before Qt's headers, whose emit macro would rename a member of TBB's.
#include <tbb/blocked_range2d.h>
#include <tbb/parallel_for.h>

#include "views/height/gray_batch_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/client/linelaser_client.h"

namespace {

// Output columns per part of a chunk's work over the cores.
constexpr int columnsPerPart = 512;

// One output pixel's cover of the source along one direction: cells [first, first + weights)
// with the share of the pixel that each of them takes.
struct Cover {
    int first = 0;
    std::vector<float> weights;

    int last() const { return first + static_cast<int>(weights.size()) - 1; }
};

std::vector<Cover> covers(double start, double length, int count, int limit) {
    std::vector<Cover> result(static_cast<std::size_t>(count));
    const double step = length / count;
    for (int i = 0; i < count; ++i) {
        const double from = start + i * step;
        const double to = std::min(from + step, static_cast<double>(limit));
        Cover& cover = result[static_cast<std::size_t>(i)];
        cover.first = std::clamp(static_cast<int>(std::floor(from)), 0, limit - 1);
        double total = 0.0;
        for (int cell = cover.first; cell < to || cell == cover.first; ++cell) {
            const double part =
                std::max(std::min(cell + 1.0, to) - std::max<double>(cell, from), 0.0);
            cover.weights.push_back(static_cast<float>(part));
            total += part;
            if (cell + 1 >= limit) break;
        }
        if (total <= 0.0) {  // a pixel thinner than rounding: the cell under it
            cover.weights.assign(1, 1.0f);
            total = 1.0;
        }
        for (float& weight : cover.weights) weight = static_cast<float>(weight / total);
    }
    return result;
}

// The output columns' covers laid out for loops across the columns: the j-th cell of column x
// and its share at [j * columns + x]. A column with fewer cells than the widest repeats its first
// cell with no share: adding nothing to a sum of shares of intensities (0 or more) leaves its
// bits as they are.
struct ColumnCells {
    int columns = 0;
    int perColumn = 0;
    std::vector<int> cells;
    std::vector<float> weights;
    std::vector<int> lastCells;  // of each column, rising
    // Each column covers two whole cells, the x-th from cells[0] + 2x on.
    bool halving = false;
};

ColumnCells columnCells(const std::vector<Cover>& across) {
    ColumnCells laid;
    laid.columns = static_cast<int>(across.size());
    for (const Cover& cover : across)
        laid.perColumn = std::max(laid.perColumn, static_cast<int>(cover.weights.size()));
    const std::size_t entries = static_cast<std::size_t>(laid.perColumn) * across.size();
    laid.cells.resize(entries);
    laid.weights.resize(entries);
    laid.halving = true;
    for (std::size_t x = 0; x < across.size(); ++x) {
        const Cover& cover = across[x];
        for (std::size_t j = 0; j < static_cast<std::size_t>(laid.perColumn); ++j) {
            const bool covered = j < cover.weights.size();
            laid.cells[j * across.size() + x] = cover.first + (covered ? static_cast<int>(j) : 0);
            laid.weights[j * across.size() + x] = covered ? cover.weights[j] : 0.0f;
        }
        laid.lastCells.push_back(cover.last());
        const int halvedFirst = across.front().first + 2 * static_cast<int>(x);
        laid.halving = laid.halving && cover.first == halvedFirst && cover.weights.size() == 2;
    }
    return laid;
}

// Room for the sums of one part of an output row, and for a source row under it.
struct PartRoom {
    explicit PartRoom(std::size_t columns) : sums(columns), rowSums(columns) {}

    std::vector<float> sums;     // of the source rows added so far
    std::vector<float> rowSums;  // of one source row, across each output column's cells
    std::vector<float> levels;   // one source row's intensities under the part
};

// The mean intensities under a part of the batch, added up a chunk of source rows at a time in
// the order a single pass over all of them adds them: each output row's sums take its rows one
// after the other, whichever chunk each comes in, and carry over to the next chunk while its
// cover goes on beyond the last.
class ChunkedAverage {
  public:
    ChunkedAverage(int rows, int width, const QRectF& source, QSize size)
        : out(size, QImage::Format_Grayscale8),
          down(covers(source.y(), source.height(), size.height(), rows)),
          columnsAsTheyAre(size.width() == width && source.x() == 0.0 &&
                           source.width() == width),
          across(columnsAsTheyAre
                     ? ColumnCells{size.width(), 0, {}, {}, {}}
                     : columnCells(covers(source.x(), source.width(), size.width(), width))) {}

    // The source rows [firstRow, endRow) that the part covers.
    int firstRow() const { return down.front().first; }
    int endRow() const { return down.back().last() + 1; }

    // Adds rows [first, end) of the store, the next after those added before: the output rows
    // whose covers end within them become pixels, the others' sums go on to the next chunk.
    // Parts of output rows on the cores.
    void add(const BatchStore& store, int first, int end) {
        const int outRows = static_cast<int>(down.size());
        int touched = nextRow;  // rows [nextRow, touched) cover some of the chunk
        while (touched < outRows && down[static_cast<std::size_t>(touched)].first < end) ++touched;
        int finished = nextRow;  // rows [nextRow, finished) end within it
        while (finished < touched && down[static_cast<std::size_t>(finished)].last() < end)
            ++finished;
        const std::size_t columns = static_cast<std::size_t>(across.columns);
        const int carriedRows = static_cast<int>(carried.size() / columns);
        std::vector<float> goingOn(static_cast<std::size_t>(touched - finished) * columns);
        // Taken once: each call of the non-const scanLine() counts a detach.
        std::uint8_t* const pixels = out.bits();
        const std::size_t pixelRow = static_cast<std::size_t>(out.bytesPerLine());
        tbb::parallel_for(
            tbb::blocked_range2d<int>(nextRow, touched, 1, 0, across.columns, columnsPerPart),
            [&](const tbb::blocked_range2d<int>& part) {
                const std::size_t begin = static_cast<std::size_t>(part.cols().begin());
                PartRoom room(part.cols().size());
                for (int y = part.rows().begin(); y < part.rows().end(); ++y) {
                    if (y - nextRow < carriedRows)
                        std::copy_n(carried.begin() + static_cast<std::ptrdiff_t>(
                                                          (y - nextRow) * columns + begin),
                                    room.sums.size(), room.sums.begin());
                    else
                        std::fill(room.sums.begin(), room.sums.end(), 0.0f);
                    const Cover& cover = down[static_cast<std::size_t>(y)];
                    const int lastHere = std::min(end - 1, cover.last());
                    for (int r = std::max(first, cover.first); r <= lastHere; ++r)
                        addRow(store.intensities[static_cast<std::size_t>(r)],
                               cover.weights[static_cast<std::size_t>(r - cover.first)],
                               static_cast<int>(begin), room);
                    if (y < finished)
                        writePixels(room.sums,
                                    pixels + static_cast<std::size_t>(y) * pixelRow + begin);
                    else
                        std::copy(room.sums.begin(), room.sums.end(),
                                  goingOn.begin() + static_cast<std::ptrdiff_t>(
                                                        (y - finished) * columns + begin));
                }
            });
        carried.swap(goingOn);
        nextRow = finished;
    }

    // Once every row of the part has been added.
    QImage image() const { return out; }

  private:
    // Adds `weight` times the source row, narrowed to the output columns from `begin` on that
    // room.sums holds, into room.sums.
    void addRow(const std::vector<std::uint8_t>& line, float weight, int begin,
                PartRoom& room) const {
        const int count = static_cast<int>(room.sums.size());
        const int present = static_cast<int>(line.size());
        const std::uint8_t* const points = line.data();
        float* const sums = room.sums.data();
        if (columnsAsTheyAre) {
            const int within = std::clamp(present - begin, 0, count);
#pragma omp simd
            for (int x = 0; x < within; ++x) sums[x] += weight * points[begin + x];
            return;
        }
        // The row's levels under these columns, none beyond a short row's end: a cell there
        // then adds nothing to a sum, as a cell left out would.
        const int base = across.cells[static_cast<std::size_t>(begin)];
        const int cellCount =
            across.lastCells[static_cast<std::size_t>(begin + count - 1)] + 1 - base;
        room.levels.resize(static_cast<std::size_t>(cellCount));
        float* const levels = room.levels.data();
        const int stored = std::clamp(present - base, 0, cellCount);
#pragma omp simd
        for (int c = 0; c < stored; ++c) levels[c] = points[base + c];
        std::fill(room.levels.begin() + stored, room.levels.end(), 0.0f);
        float* const rowSums = room.rowSums.data();
        std::fill(room.rowSums.begin(), room.rowSums.end(), 0.0f);
        const std::size_t columns = static_cast<std::size_t>(across.columns);
        for (std::size_t j = 0; j < static_cast<std::size_t>(across.perColumn); ++j) {
            const int* const cells = across.cells.data() + j * columns + begin;
            const float* const shares = across.weights.data() + j * columns + begin;
            // Where each column takes the next two cells, the loads need no indices: the
            // compiler makes them shuffles of whole vectors.
            if (across.halving) {
#pragma omp simd
                for (int x = 0; x < count; ++x) rowSums[x] += shares[x] * levels[2 * x + j];
            } else {
#pragma omp simd
                for (int x = 0; x < count; ++x) rowSums[x] += shares[x] * levels[cells[x] - base];
            }
        }
#pragma omp simd
        for (int x = 0; x < count; ++x) sums[x] += weight * rowSums[x];
    }

    // The sums, kept within 0..255 where they are, as pixels rounded half away from zero as
    // std::lround rounds them, in two loops that vectorise (one that did both would not): within
    // 0..255 a float plus 0.5 is exact in double, but below 2^-29, which gives 0 either way.
    static void writePixels(std::vector<float>& sums, std::uint8_t* pixels) {
        float* const kept = sums.data();
        const int count = static_cast<int>(sums.size());
#pragma omp simd
        for (int x = 0; x < count; ++x) {
            kept[x] = kept[x] < 0.0f ? 0.0f : kept[x];
            kept[x] = 255.0f < kept[x] ? 255.0f : kept[x];
        }
#pragma omp simd
        for (int x = 0; x < count; ++x)
            pixels[x] = static_cast<std::uint8_t>(static_cast<int>(kept[x] + 0.5));
    }

    QImage out;
    std::vector<Cover> down;
    bool columnsAsTheyAre;
    ColumnCells across;
    int nextRow = 0;  // output rows before it are in `out`
    // The sums of the output rows from nextRow on whose covers go on beyond the last chunk.
    std::vector<float> carried;
};

}  // namespace

QImage GrayBatchPicture::averaged(LinelaserClient& client, int rows, int width,
                                  const QRectF& source, QSize size,
                                  std::optional<BatchMark>& batch) {
    ChunkedAverage average(rows, width, source, size);
    bool sameBatch = true;
    const bool whole = client.readBatchRows(
        average.firstRow(), average.endRow(), [&](const BatchStore& store, int first, int end) {
            const BatchMark found{store.batchNo, store.rowInfo.front().frameNumber};
            if (!batch) batch = found;
            sameBatch = sameBatch && store.storedRows >= rows && found == *batch;
            if (sameBatch) average.add(store, first, end);
        });
    return whole && sameBatch ? average.image() : QImage();
}

bool GrayBatchPicture::rebuild(LinelaserClient& client, int width) {
    const int rows = std::min(client.batchCounts().storedRows, BatchStore::maxRows);
    if (rows <= 2 || width <= 0) return false;
    const QSize whole(width, rows);
    const bool small = static_cast<long long>(width) * rows <=
                       static_cast<long long>(overviewSide) * overviewSide;
    const QSize size =
        small ? whole : QSize(std::min(width, overviewSide), std::min(rows, overviewSide));
    std::optional<BatchMark> read;
    QImage built = averaged(client, rows, width, QRectF(QPointF(0, 0), QSizeF(whole)), size, read);
    if (built.isNull()) return false;
    full = whole;
    picture = std::move(built);
    batch = *read;
    return true;
}

QImage GrayBatchPicture::detail(LinelaserClient& client, const QRectF& source, QSize size) const {
    const QRectF part = source.intersected(QRectF(QPointF(0, 0), QSizeF(full)));
    if (part.isEmpty() || size.isEmpty()) return QImage();
    std::optional<BatchMark> lastRebuilt = batch;
    return averaged(client, full.height(), full.width(), part, size, lastRebuilt);
}
