#include "views/height/height_image_feed.h"

#include "app/client/linelaser_client.h"
#include "views/height/height_gray.h"

namespace {

HeightGrayMapping currentMapping(LinelaserClient& client) {
    const HeightDisplayRange range = client.copyHeightRange();
    const DeviceInfo device = client.copyDeviceInfo();
    return HeightGrayMapping{range.fixedRange, range.low, range.high, device.zMin, device.zMax};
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
    const int stored = client.batchCounts().storedRows;
    if (stored == 0) return false;
    // Fewer than 2 rows: a new batch began, drawn again from row 0.
    if (stored < 2 || stored > batchPoints) {
        convertedRows = 0;
        return false;
    }
    if (convertedRows >= stored) return false;
    const BatchRows rows = client.copyBatchRows(convertedRows, stored);
    // A new batch began since the count was taken: the next tick starts it afresh.
    if (rows.storedRows < stored || rows.count() != stored - convertedRows) return false;
    cv::Mat newRows = gray.rowRange(convertedRows, stored);
    convertHeightRows(rows.heights, 0, rows.count(), width, mapping, newRows);
    convertedRows = stored;
    return true;
}
