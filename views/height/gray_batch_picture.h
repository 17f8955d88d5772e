// The gray page's picture of the last batch's intensities, one row per stored profile: an
// overview of at most overviewSide x overviewSide pixels made at each page switch, and sharper
// pictures of any part of it on request, read again from the client's batch while it still
// holds those rows. Both read the stored rows a chunk at a time, so the batch thread waits for
// one chunk at most. Plain class: tests drive it without the page.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <cstdint>
#include <optional>

class LinelaserClient;

class GrayBatchPicture {
  public:
    static constexpr int overviewSide = 2048;

    // Reads the stored intensity rows into the overview: R rows (at least 3) of `width`
    // points, each overview pixel the mean of the intensities it covers (a row shorter than
    // width is black beyond its end). An image of up to overviewSide squared pixels is the
    // overview as it is; a larger one is brought within overviewSide rows and columns. False,
    // changing nothing, with fewer than 3 rows, or when a new batch begins while it reads.
    bool rebuild(LinelaserClient& client, int width);

    // The image the overview stands for: width x R; empty before the first rebuild.
    QSize fullSize() const { return full; }
    const QImage& overview() const { return picture; }

    // The part `source` of the full image (its pixels, clipped to it) as `size` pixels, each the
    // mean of the intensities it covers; null once the client's batch is no longer the one of
    // the last rebuild.
    QImage detail(LinelaserClient& client, const QRectF& source, QSize size) const;

  private:
    // Tells a batch from a later one, also from one that began again under the same number.
    struct BatchMark {
        int batchNo = 0;
        std::int32_t firstFrame = 0;
        bool operator==(const BatchMark& other) const {
            return batchNo == other.batchNo && firstFrame == other.firstFrame;
        }
    };

    // The intensities of a batch of `rows` rows of `width` points under `source` as `size`
    // gray pixels, read a chunk of rows at a time. Null unless every chunk finds the store
    // holding `rows` rows of the batch `batch`; an unset `batch` becomes the first chunk's.
    static QImage averaged(LinelaserClient& client, int rows, int width, const QRectF& source,
                           QSize size, std::optional<BatchMark>& batch);

    QSize full;
    QImage picture;
    // The batch of the last rebuild.
    BatchMark batch;
};
