// Before Qt's headers, whose emit macro would rename a member of TBB's.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "views/height/gray_batch_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/client/linelaser_client.h"

namespace {

// One output pixel's cover of the source along one direction: cells [first, first + weights)
// with the share of the pixel that each of them takes.
struct Cover {
    int first = 0;
    std::vector<float> weights;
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

// Adds `weight` times the row, narrowed to the output's columns, into sums.
void addRow(const std::vector<std::uint8_t>& line, int width, const std::vector<Cover>& across,
            bool columnsAsTheyAre, float weight, std::vector<float>& sums) {
    const int present = std::min(static_cast<int>(line.size()), width);
    if (columnsAsTheyAre) {
        for (int x = 0; x < present; ++x) sums[static_cast<std::size_t>(x)] += weight * line[x];
        return;
    }
    for (std::size_t x = 0; x < across.size(); ++x) {
        const Cover& cells = across[x];
        float sum = 0.0f;
        for (std::size_t j = 0; j < cells.weights.size(); ++j) {
            const int cell = cells.first + static_cast<int>(j);
            if (cell < present) sum += cells.weights[j] * line[static_cast<std::size_t>(cell)];
        }
        sums[x] += weight * sum;
    }
}

// The intensities of the first `rows` rows, `width` points each, under `source` as `size` gray
// pixels, each the mean of what it covers; blocks of output rows on the machine's cores.
QImage averaged(const BatchStore& store, int rows, int width, const QRectF& source, QSize size) {
    QImage out(size, QImage::Format_Grayscale8);
    const std::vector<Cover> across = covers(source.x(), source.width(), size.width(), width);
    const std::vector<Cover> down = covers(source.y(), source.height(), size.height(), rows);
    const bool columnsAsTheyAre =
        size.width() == width && source.x() == 0.0 && source.width() == width;
    tbb::parallel_for(
        tbb::blocked_range<int>(0, size.height(), 16), [&](const tbb::blocked_range<int>& range) {
            std::vector<float> sums(static_cast<std::size_t>(size.width()));
            for (int y = range.begin(); y < range.end(); ++y) {
                std::fill(sums.begin(), sums.end(), 0.0f);
                const Cover& cover = down[static_cast<std::size_t>(y)];
                for (std::size_t k = 0; k < cover.weights.size(); ++k)
                    addRow(store.intensities[static_cast<std::size_t>(cover.first) + k], width,
                           across, columnsAsTheyAre, cover.weights[k], sums);
                std::uint8_t* pixels = out.scanLine(y);
                for (int x = 0; x < size.width(); ++x)
                    pixels[x] = static_cast<std::uint8_t>(
                        std::lround(std::clamp(sums[static_cast<std::size_t>(x)], 0.0f, 255.0f)));
            }
        });
    return out;
}

}  // namespace

bool GrayBatchPicture::rebuild(LinelaserClient& client, int width) {
    bool built = false;
    client.readBatchStore([&](const BatchStore& store) {
        const int rows = std::min(store.storedRows, static_cast<int>(store.intensities.size()));
        if (rows <= 2 || width <= 0) return;
        full = QSize(width, rows);
        const bool small = static_cast<long long>(width) * rows <=
                           static_cast<long long>(overviewSide) * overviewSide;
        const QSize size =
            small ? full : QSize(std::min(width, overviewSide), std::min(rows, overviewSide));
        picture = averaged(store, rows, width, QRectF(QPointF(0, 0), QSizeF(full)), size);
        batchNo = store.batchNo;
        firstFrame = store.rowInfo.front().frameNumber;
        built = true;
    });
    return built;
}

QImage GrayBatchPicture::detail(LinelaserClient& client, const QRectF& source, QSize size) const {
    const QRectF part = source.intersected(QRectF(QPointF(0, 0), QSizeF(full)));
    if (part.isEmpty() || size.isEmpty()) return QImage();
    QImage result;
    client.readBatchStore([&](const BatchStore& store) {
        const bool sameBatch = store.storedRows >= full.height() && store.batchNo == batchNo &&
                               store.rowInfo.front().frameNumber == firstFrame;
        if (sameBatch) result = averaged(store, full.height(), full.width(), part, size);
    });
    return result;
}
