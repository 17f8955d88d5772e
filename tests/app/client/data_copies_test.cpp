// What the views copy out of the client: the latest profile, the camera image with its peak
// line, and the image reset to the sensor's Z range. Addresses 127.0.22.180 to 127.0.22.199.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "client_traffic.h"
#include "own_client.h"
#include "support/client_fixture.h"
#include "support/setting_exchange.h"

namespace {

constexpr int points = 4096;
constexpr double invalid_height = -9999.0;
constexpr float no_peak = -9999.0f;
constexpr double pitch_mm = 0.01;  // the emulator's X pitch register, 285 = 1000 units
constexpr double filler = 42.0;

void set_profile_z(LinelaserClient& client, double (*height)(int point)) {
    std::lock_guard<std::mutex> lock(client.profileMutex);
    for (int i = 0; i < points; ++i) client.profileZ[i] = height(i);
}

double height_of(int point) { return point * 0.001; }

// The X grid: points 0.01 mm apart, centred on 0.
void expect_x_grid(const std::vector<double>& x, int count) {
    for (int i = 0; i < count; ++i)
        ASSERT_NEAR(x[i], (i - (points - 1) / 2.0) * pitch_mm, 1e-9) << "point " << i;
}

TEST(CopyProfile, InBatchModeTheXGridAndOnlyInvalidHeights) {
    client_fixture fixture("127.0.22.180", {{287, 1}});
    ASSERT_EQ(fixture.connect(), 0);
    set_profile_z(fixture.client, height_of);
    std::vector<double> x(points, filler);
    std::vector<double> z(points, filler);
    EXPECT_TRUE(fixture.client.copyProfile(x.data(), z.data(), points));
    expect_x_grid(x, points);
    EXPECT_EQ(std::count(z.begin(), z.end(), invalid_height), points);
}

TEST(CopyProfile, InProfileModeTheHeightsAtMost4096) {
    client_fixture fixture("127.0.22.181");
    ASSERT_EQ(fixture.connect(), 0);
    set_profile_z(fixture.client, height_of);
    std::vector<double> x(points + 10, filler);
    std::vector<double> z(points + 10, filler);
    EXPECT_TRUE(fixture.client.copyProfile(x.data(), z.data(), points + 10));
    expect_x_grid(x, points);
    for (int i = 0; i < points; ++i) ASSERT_EQ(z[i], height_of(i)) << "point " << i;
    for (int i = points; i < points + 10; ++i) {
        EXPECT_EQ(x[i], filler) << "written beyond 4096 points";
        EXPECT_EQ(z[i], filler) << "written beyond 4096 points";
    }
}

TEST(CopyProfile, CountsBelow1CopyNothingAndNoDeviceCountsAsProfileMode) {
    own_client client;
    set_profile_z(client, height_of);
    std::vector<double> x(3, filler);
    std::vector<double> z(3, filler);
    for (const int count : {0, -5}) {
        EXPECT_TRUE(client.copyProfile(x.data(), z.data(), count));
        EXPECT_EQ(x, std::vector<double>(3, filler)) << count;
        EXPECT_EQ(z, std::vector<double>(3, filler)) << count;
    }
    EXPECT_TRUE(client.copyProfile(x.data(), z.data(), 3));
    EXPECT_EQ(z, (std::vector<double>{height_of(0), height_of(1), height_of(2)}));
}

TEST(CopyImage, BeforeAnyImageABlack1024By2048ImageAndNoPeaks) {
    own_client client;
    cv::Mat image;
    std::vector<float> centres(points + 4, 1.0f);
    client.copyImage(&image, centres.data(), points + 4);

    EXPECT_EQ(image.rows, 1024);
    EXPECT_EQ(image.cols, 2048);
    EXPECT_EQ(image.type(), CV_8UC1);
    EXPECT_EQ(cv::countNonZero(image), 0);
    EXPECT_EQ(std::count(centres.begin(), centres.begin() + points, no_peak), points);
    EXPECT_EQ(std::count(centres.begin() + points, centres.end(), 1.0f), 4)
        << "written beyond 4096 peaks";

    // A copy: drawing on it leaves the client's image black.
    image.setTo(255);
    cv::Mat again;
    client.copyImage(&again, centres.data(), 0);
    EXPECT_EQ(cv::countNonZero(again), 0);
}

// A camera image and peak line that no reset would leave.
void store_marked_image(LinelaserClient& client) {
    std::lock_guard<std::mutex> lock(client.imageMutex);
    client.cameraImage = cv::Mat(7, 9, CV_8UC1, cv::Scalar(5));
    std::fill_n(client.centreLine.get(), points, 3.5f);
}

TEST(ResetImage, ABlackImageOfTheZRangesRowsAndNoPeaks) {
    struct reset_case {
        std::uint32_t sensor_rows;  // register 11; the Z range is its position in 1024..128
        int rows;
    };
    const std::vector<reset_case> cases = {
        {1024, 1024}, {512, 512}, {256, 256}, {128, 128}, {100, 128}};
    int last_part = 182;
    for (const reset_case& c : cases) {
        SCOPED_TRACE("register 11 = " + std::to_string(c.sensor_rows));
        const std::string address = accessor_test_address(last_part++);
        client_fixture fixture(address.c_str(), {{11, c.sensor_rows}});
        ASSERT_EQ(fixture.connect(), 0);
        store_marked_image(fixture.client);

        fixture.client.resetImage();
        cv::Mat image;
        std::vector<float> centres(points);
        fixture.client.copyImage(&image, centres.data(), points);
        EXPECT_EQ(image.rows, c.rows);
        EXPECT_EQ(image.cols, 2048);
        EXPECT_EQ(cv::countNonZero(image), 0);
        EXPECT_EQ(std::count(centres.begin(), centres.end(), no_peak), points);
    }
}

TEST(ResetImage, AnUnreadableZRangeChangesNothing) {
    client_fixture fixture("127.0.22.187");
    ASSERT_EQ(fixture.connect(), 0);
    store_marked_image(fixture.client);
    fixture.sensor.inject(setting_exchange::failing(setting_exchange::read_command, 11));

    fixture.client.resetImage();
    cv::Mat image;
    std::vector<float> centres(points);
    fixture.client.copyImage(&image, centres.data(), points);
    EXPECT_EQ(image.size(), cv::Size(9, 7));
    EXPECT_EQ(cv::countNonZero(image == 5), 7 * 9);
    EXPECT_EQ(std::count(centres.begin(), centres.end(), 3.5f), points);
}

}  // namespace
