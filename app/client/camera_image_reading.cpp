// The outline thread's camera-image reads: one image with the kit's processed peak line, or
// the frames of a multiple exposure merged into one image with the sensor's combined line.
#include <algorithm>
#include <cstddef>
#include <opencv2/core.hpp>
#include <vector>

#include "app/client/client_registers.h"
#include "app/client/event_words.h"
#include "app/client/kit_call_mutex.h"
#include "app/client/linelaser_client.h"
#include "app/client/peak_row.h"
#include "app/log_helper.h"
#include "sdk/api/trq5_private.h"

namespace {

constexpr double processedUnitsPerRow = 100.0;  // the kit's peak line
constexpr double rawUnitsPerRow = 65535.0;      // the sensor's own centre values
constexpr int rowMultiple = 32;
// No camera delivers more rows; a larger register value would only buy a larger buffer.
constexpr int maxCameraRows = 1024;

bool storableRows(int rows) { return rows > 0 && rows % rowMultiple == 0; }

// Every frame as large as `rows` x `width` and every peak line `width` long.
bool wholeFrames(const std::vector<std::vector<unsigned char>>& images,
                 const std::vector<std::vector<int>>& peaks, int rows, int width) {
    const std::size_t imageBytes = static_cast<std::size_t>(rows) * width;
    const std::size_t columns = static_cast<std::size_t>(width);
    return peaks.size() == images.size() &&
           std::all_of(images.begin(), images.end(),
                       [&](const auto& image) { return image.size() >= imageBytes; }) &&
           std::all_of(peaks.begin(), peaks.end(),
                       [&](const auto& line) { return line.size() >= columns; });
}

}  // namespace

void LinelaserClient::readImageAndCenter() {
    std::lock_guard<std::mutex> kit(kitCallMutex);
    const int width = std::clamp(imageWidth(), 0, profilePoints);
    std::int32_t capacityRows = 0;
    if (trq5_pri_get_cached_reg(deviceId, clientRegisters::cameraRows, &capacityRows) != TRQ5_OK)
        return;
    capacityRows = std::clamp(capacityRows, 0, maxCameraRows);
    std::vector<unsigned char> image(static_cast<std::size_t>(width) * capacityRows);
    std::vector<std::int32_t> peaks(width);
    std::int32_t rows = 0;
    const int code =
        trq5_pri_get_img_and_center(deviceId, image.data(), static_cast<std::int32_t>(image.size()),
                                    peaks.data(), width, &rows);
    LogHelper::logPrintf(CLOG_LEVEL::DEBUG, __FILE__, __FUNCTION__, __LINE__,
                         "trq5_pri_get_img_and_center code = %d", code);
    if (code != TRQ5_OK || !storableRows(rows) || rows > capacityRows) return;
    storeCameraImage(cv::Mat(rows, width, CV_8UC1, image.data()), peaks.data(), width, rows,
                     processedUnitsPerRow);
}

void LinelaserClient::readMergedImages() {
    std::lock_guard<std::mutex> kit(kitCallMutex);
    std::vector<std::vector<unsigned char>> images;
    std::vector<std::vector<int>> peaks;
    std::vector<std::vector<unsigned char>> unusedInfo;
    std::int32_t rows = 0;
    if (trq5_pri_get_multi_exposure_images(deviceId, &images, &peaks, &unusedInfo, &rows) !=
        TRQ5_OK)
        return;
    const int width = std::clamp(imageWidth(), 0, profilePoints);
    const int exposures = static_cast<int>(images.size());
    if (!storableRows(rows) || exposures < 2 || !wholeFrames(images, peaks, rows, width)) return;

    // The last frame carries the combined peak line; the others are merged.
    const cv::Mat& merged = exposureMerge.merge(images, peaks, rows, width, rawUnitsPerRow);
    // Inputs the merger refuses give no image, as a failed read gives none.
    if (merged.empty()) return;
    storeCameraImage(merged, peaks.back().data(), width, rows, rawUnitsPerRow);
}

void LinelaserClient::storeCameraImage(const cv::Mat& image, const std::int32_t* peaks, int width,
                                       int rows, double unitsPerRow) {
    {
        std::lock_guard<std::mutex> lock(imageMutex);
        cameraImage = image.clone();
        for (int column = 0; column < width; ++column)
            centreLine[column] = peakRow(peaks[column], unitsPerRow, rows);
    }
    ++frameCount;
    events.pushEvent(eventWords::oneImage);
}
