// The records the worker threads and the connect thread write, handed to the views as copies,
// each under its own mutex.
#include <algorithm>
#include <iterator>

#include "app/client/client_direction.h"
#include "app/client/client_registers.h"
#include "app/client/linelaser_client.h"
#include "corvane/trq5_result_codes.h"

namespace {

constexpr double invalidHeight = -9999.0;
constexpr float noPeak = -9999.0f;
constexpr int fullRows = 1024;
constexpr int fullColumns = 2048;
// Rows of 4,096 heights a pass reads under one hold of the batch lock: a few milliseconds of
// conversion on one core.
constexpr int rowsPerChunk = 256;
// Camera rows for Z ranges 0, 1 and 2; any other range has the last.
constexpr int rowsOfZRange[] = {1024, 512, 256, 128};

// How many of `count` values fit the client's arrays; none for a count below 1.
int valuesToCopy(int count) { return std::clamp(count, 0, LinelaserClient::profilePoints); }

int rowsOf(int zRange) {
    constexpr int lastRange = static_cast<int>(std::size(rowsOfZRange)) - 1;
    return rowsOfZRange[zRange >= 0 && zRange < lastRange ? zRange : lastRange];
}

// The rows [first, end) of the store that a copy takes.
struct RowSpan {
    int first;
    int end;
};

RowSpan storedSpan(const BatchStore& store, int firstRow, int endRow) {
    const int stored = std::clamp(store.storedRows, 0, BatchStore::maxRows);
    const int end = std::clamp(endRow, 0, stored);
    return {std::clamp(firstRow, 0, end), end};
}

}  // namespace

QString LinelaserClient::addressText() {
    std::lock_guard<std::mutex> lock(deviceMutex);
    return ipText;
}

DeviceInfo LinelaserClient::copyDeviceInfo() {
    std::lock_guard<std::mutex> lock(deviceMutex);
    return deviceInfo;
}

IoStatus LinelaserClient::copyIoStatus() {
    std::lock_guard<std::mutex> lock(ioStatusMutex);
    return ioStatus;
}

bool LinelaserClient::copyProfile(double* x, double* z, int count) {
    const int n = valuesToCopy(count);
    const bool batchMode = readRegister(clientRegisters::batchMode) == 1;
    std::lock_guard<std::mutex> lock(profileMutex);
    std::copy_n(profileX, n, x);
    if (batchMode)
        std::fill_n(z, n, invalidHeight);
    else
        std::copy_n(profileZ, n, z);
    return true;
}

void LinelaserClient::copyImage(cv::Mat* image, float* centres, int n) {
    std::lock_guard<std::mutex> lock(imageMutex);
    if (cameraImage.empty()) cameraImage = cv::Mat::zeros(fullRows, fullColumns, CV_8UC1);
    *image = cameraImage.clone();
    std::copy_n(centreLine.get(), valuesToCopy(n), centres);
}

void LinelaserClient::resetImage() {
    int zRange = 0;
    if (cmosZRange(clientDirection::read, &zRange) != TRQ5_OK) return;
    const int columns = imageWidth();
    std::lock_guard<std::mutex> lock(imageMutex);
    cameraImage = cv::Mat::zeros(rowsOf(zRange), columns, CV_8UC1);
    std::fill_n(centreLine.get(), profilePoints, noPeak);
}

HeightDisplayRange LinelaserClient::copyHeightRange() {
    std::lock_guard<std::mutex> lock(deviceMutex);
    return heightRange;
}

void LinelaserClient::setFixedHeightRange(double low, double high) {
    std::lock_guard<std::mutex> lock(deviceMutex);
    heightRange.low = low;
    heightRange.high = high;
    heightRange.fixedRange = true;
}

void LinelaserClient::set3dHeightRange(double low3d, double high3d, std::uint16_t rowFirst,
                                       std::uint16_t rowLast) {
    std::lock_guard<std::mutex> lock(deviceMutex);
    heightRange.low3d = low3d;
    heightRange.high3d = high3d;
    heightRange.rowFirst = rowFirst;
    heightRange.rowLast = rowLast;
}

BatchCounts LinelaserClient::batchCounts() {
    std::lock_guard<TurnTakingMutex> lock(batchMutex);
    return {batchStore.storedRows, batchStore.lastFrameNumber};
}

BatchRows LinelaserClient::copyBatchRows(int firstRow, int endRow) {
    BatchRows copy;
    // Allocating a full batch takes several times as long as copying it: the rows' room is
    // made first, outside the lock, from the sizes the rows have now. It is filled, not only
    // reserved, since the kernel hands out the pages only when they are first written.
    {
        std::vector<std::size_t> heightSizes, intensitySizes;
        {
            std::lock_guard<TurnTakingMutex> lock(batchMutex);
            const RowSpan span = storedSpan(batchStore, firstRow, endRow);
            const bool withIntensity = batchStore.intensityPresent == 1;
            for (int r = span.first; r < span.end; ++r) {
                heightSizes.push_back(batchStore.heights[r].size());
                intensitySizes.push_back(withIntensity ? batchStore.intensities[r].size() : 0);
            }
        }
        copy.heights.resize(heightSizes.size());
        copy.intensities.resize(intensitySizes.size());
        for (std::size_t i = 0; i < heightSizes.size(); ++i) {
            copy.heights[i].resize(heightSizes[i]);
            copy.intensities[i].resize(intensitySizes[i]);
        }
    }
    std::lock_guard<TurnTakingMutex> lock(batchMutex);
    const RowSpan span = storedSpan(batchStore, firstRow, endRow);
    const bool withIntensity = batchStore.intensityPresent == 1;
    const std::size_t count = static_cast<std::size_t>(span.end - span.first);
    // Within the room made above, assign reuses it; rows stored meanwhile get their own.
    copy.heights.resize(count);
    copy.intensities.resize(count);
    copy.rowInfo.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t row = static_cast<std::size_t>(span.first) + i;
        copy.heights[i].assign(batchStore.heights[row].begin(), batchStore.heights[row].end());
        if (withIntensity)
            copy.intensities[i].assign(batchStore.intensities[row].begin(),
                                       batchStore.intensities[row].end());
        else
            copy.intensities[i].clear();
        copy.rowInfo[i] = batchStore.rowInfo[row];
    }
    copy.firstRow = span.first;
    copy.storedRows = batchStore.storedRows;
    copy.intensityPresent = batchStore.intensityPresent;
    return copy;
}

bool LinelaserClient::readBatchRows(
    int firstRow, int endRow,
    const std::function<void(const BatchStore&, int first, int end)>& reader) {
    const int end = std::clamp(endRow, 0, BatchStore::maxRows);
    const int start = std::clamp(firstRow, 0, end);
    int batchNo = 0;
    for (int first = start; first < end; first += rowsPerChunk) {
        std::lock_guard<TurnTakingMutex> lock(batchMutex);
        if (first == start) batchNo = batchStore.batchNo;
        if (batchStore.batchNo != batchNo || batchStore.storedRows < end) return false;
        reader(batchStore, first, std::min(first + rowsPerChunk, end));
    }
    return true;
}

void LinelaserClient::clearBatchRows() {
    std::lock_guard<TurnTakingMutex> lock(batchMutex);
    batchStore.storedRows = 0;
}

void LinelaserClient::readBatchStore(const std::function<void(const BatchStore&)>& reader) {
    std::lock_guard<TurnTakingMutex> lock(batchMutex);
    reader(batchStore);
}
