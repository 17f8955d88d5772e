// The gray page's picture of the last batch's intensities, one row per stored profile: an
// overview of at most overviewSide x overviewSide pixels made at each page switch, and sharper
// pictures of any part of it on request, read again from the client's batch while it still
// holds those rows. Plain class: tests drive it without the page.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <cstdint>

class LinelaserClient;

class GrayBatchPicture {
  public:
    static constexpr int overviewSide = 2048;

    // Reads the stored intensity rows into the overview: R rows (at least 3) of `width`
    // points, each overview pixel the mean of the intensities it covers (a row shorter than
    // width is black beyond its end). An image of up to overviewSide squared pixels is the
    // overview as it is; a larger one is brought within overviewSide rows and columns. False,
    // changing nothing, with fewer than 3 rows.
    bool rebuild(LinelaserClient& client, int width);

    // The image the overview stands for: width x R; empty before the first rebuild.
    QSize fullSize() const { return full; }
    const QImage& overview() const { return picture; }

    // The part `source` of the full image (its pixels, clipped to it) as `size` pixels, each the
    // mean of the intensities it covers; null once the client's batch is no longer the one of
    // the last rebuild.
    QImage detail(LinelaserClient& client, const QRectF& source, QSize size) const;

  private:
    QSize full;
    QImage picture;
    // Tells the batch of the last rebuild from a later one.
    int batchNo = 0;
    std::int32_t firstFrame = 0;
};
