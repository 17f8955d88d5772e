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
    gray.reset(lines, width);
    convertedRows = 0;
}

bool HeightImageFeed::convertNewRows(LinelaserClient& client, int batchPoints, int width) {
    cv::Mat& image = gray.image();
    // Not redrawn before the image has been rebuilt for the current batch size.
    if (batchPoints > image.rows) return false;
    const HeightGrayMapping mapping = currentMapping(client);
    const int stored = client.batchCounts().storedRows;
    if (stored == 0) return false;
    // Fewer than 2 rows: a new batch began, drawn again from row 0.
    if (stored < 2 || stored > batchPoints) {
        convertedRows = 0;
        return false;
    }
    if (convertedRows >= stored) return false;
    // Read where the rows are stored, a chunk at a time, so the batch thread never waits long.
    int convertedEnd = convertedRows;
    const bool whole = client.readBatchRows(
        convertedRows, stored, [&](const BatchStore& store, int first, int end) {
            gray.markWritten(end);
            convertHeightRows(store.heights, first, end, width, mapping, image);
            convertedEnd = end;
        });
    if (!whole) {
        // A new batch began since the count was taken: what this pass drew of the old one, which
        // was never shown, goes, and the next tick draws the new batch from its first row.
        image.rowRange(convertedRows, convertedEnd).setTo(0);
        convertedRows = 0;
        return false;
    }
    convertedRows = stored;
    return true;
}
