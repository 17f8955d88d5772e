// The latest profile and camera image handed to the views as copies.
#include <algorithm>
#include <iterator>

#include "app/client/acquisition_registers.h"
#include "app/client/linelaser_client.h"
#include "corvane/trq5_result_codes.h"

namespace {

constexpr double invalidHeight = -9999.0;
constexpr float noPeak = -9999.0f;
constexpr int readSet = 0;
constexpr int fullRows = 1024;
constexpr int fullColumns = 2048;
// Camera rows for Z ranges 0, 1 and 2; any other range has the last.
constexpr int rowsOfZRange[] = {1024, 512, 256, 128};

// How many of `count` values fit the client's arrays; none for a count below 1.
int valuesToCopy(int count) { return std::clamp(count, 0, LinelaserClient::profilePoints); }

int rowsOf(int zRange) {
    constexpr int lastRange = static_cast<int>(std::size(rowsOfZRange)) - 1;
    return rowsOfZRange[zRange >= 0 && zRange < lastRange ? zRange : lastRange];
}

}  // namespace

bool LinelaserClient::copyProfile(double* x, double* z, int count) {
    const int n = valuesToCopy(count);
    const bool batchMode = readRegister(acquisitionRegisters::batchMode) == 1;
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
    if (cmosZRange(readSet, &zRange) != TRQ5_OK) return;
    const int columns = imageWidth();
    std::lock_guard<std::mutex> lock(imageMutex);
    cameraImage = cv::Mat::zeros(rowsOf(zRange), columns, CV_8UC1);
    std::fill_n(centreLine.get(), profilePoints, noPeak);
}

void LinelaserClient::readBatchStore(const std::function<void(const BatchStore&)>& reader) {
    std::lock_guard<std::mutex> lock(batchMutex);
    reader(batchStore);
}
