#include "views/height/height_image_feed.h"

#include <mutex>

#include "app/client/linelaser_client.h"
#include "views/height/height_gray.h"

namespace {

HeightGrayMapping currentMapping(LinelaserClient& client) {
    std::lock_guard<std::mutex> lock(client.deviceMutex);
    return HeightGrayMapping{client.heightRange.fixedRange, client.heightRange.low,
                             client.heightRange.high, client.deviceInfo.zMin,
                             client.deviceInfo.zMax};
}

}  // namespace

void HeightImageFeed::reset(int lines, int width) {
    gray = cv::Mat::zeros(lines, width, CV_8UC1);
    convertedRows = 0;
}

bool HeightImageFeed::convertNewRows(LinelaserClient& client, int batchPoints, int width) {
    // Not redrawn before the image has been rebuilt for the current batch size.
    if (batchPoints > gray.rows) return false;
    const HeightGrayMapping mapping = currentMapping(client);
    std::lock_guard<std::mutex> lock(client.batchMutex);
    const BatchStore& store = client.batchStore;
    const int stored = store.storedRows;
    if (stored == 0) return false;
    // Fewer than 2 rows: a new batch began, drawn again from row 0.
    if (stored < 2 || stored > batchPoints) {
        convertedRows = 0;
        return false;
    }
    if (static_cast<int>(store.heights.size()) < stored || convertedRows >= stored) return false;
    convertHeightRows(store.heights, convertedRows, stored, width, mapping, gray);
    convertedRows = stored;
    return true;
}
