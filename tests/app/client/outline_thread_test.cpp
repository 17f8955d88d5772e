// The outline thread against an emulated sensor: profiles in profile mode, camera images with
// their peak line in camera-image mode. Addresses 127.0.21.1 to 127.0.21.19.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <opencv2/core.hpp>
#include <vector>

#include "acquisition_support.h"
#include "algo/fusion/img_merge_simple.h"
#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "app/client/peak_row.h"
#include "emitted_signals.h"
#include "emulator/camera_frame.h"
#include "sdk/api/trq5_private.h"
#include "sdk/net/sensor_registers.h"
#include "support/client_fixture.h"

namespace {
constexpr int columns = 2048;

emulator::camera_frame sensor_frame(client_fixture& fixture, int rows) {
    emulator::sensor_state& state = fixture.sensor.state();
    return emulator::render_camera_frame(state.raw_peaks(), state.calibration(), rows);
}

// Where the camera view draws a peak at `row`.
float drawn_row(double row, int rows) {
    const auto value = static_cast<float>(row);
    return value == 0.0f || value >= static_cast<float>(rows) ? static_cast<float>(rows - 1)
                                                              : value;
}

cv::Mat camera_image(LinelaserClient& client) { return ClientTestAccess(client).cameraImage(); }

std::vector<float> centre_line(LinelaserClient& client) {
    return ClientTestAccess(client).centreLine(columns);
}

TEST(OutlineThread, ProfileModeStoresEachProfileInMmAndAnnouncesIt) {
    client_fixture fixture("127.0.21.1");
    emulator::scene step;
    step.kind = emulator::scene_kind::step;
    step.height_um = -2000.0;
    step.step_um = 5000.0;
    fixture.sensor.state().set_scene(step);
    ASSERT_EQ(fixture.connect(), 0);
    LinelaserClient& client = fixture.client;
    const int frames_before = client.framesReceived();

    emitted_signals log(client);
    ASSERT_EQ(client.startOutlineThread(), 1);
    ASSERT_TRUE(pump_until([&] { return log.has("recv_type_datas(0)"); }))
        << "no profile announced";
    ASSERT_TRUE(client.stopAcquisition());
    EXPECT_GT(client.framesReceived(), frames_before);

    // The static scene gives the same profile on every read: the kit's own, in 0.00001 mm.
    std::vector<std::int32_t> kit_profile(4096);
    {
        const auto kit = ClientTestAccess::holdKitCalls();
        ASSERT_EQ(
            trq5_pri_get_outline(ClientTestAccess(client).deviceId(), kit_profile.data(), 4096), 0);
    }
    const std::vector<double> z = ClientTestAccess(client).profileZ();
    for (int i = 0; i < 4096; ++i)
        ASSERT_DOUBLE_EQ(z[i], kit_profile[i] / 100000.0) << "point " << i;
    // Well left and right of the edge, the scene's heights.
    EXPECT_NEAR(z[1000], -2.0, 2e-5);
    EXPECT_NEAR(z[3000], 3.0, 2e-5);
}

TEST(OutlineThread, ReadsNothingWhileRegister149IsSet) {
    client_fixture fixture("127.0.21.2");
    ASSERT_EQ(fixture.connect(), 0);
    LinelaserClient& client = fixture.client;
    fixture.set_device_register(clientRegisters::batchBusy, 1);
    fixture.take_events();  // "open"
    fixture.sensor.clear_traffic();
    const int frames_before = client.framesReceived();

    emitted_signals log(client);
    const int passes_before = client.acquisitionPasses();
    ASSERT_EQ(client.startOutlineThread(), 1);
    ASSERT_TRUE(pump_until([&] { return client.acquisitionPasses() >= passes_before + 2; }))
        << "the thread made no passes";
    EXPECT_EQ(count_frames(fixture.sensor, read_command, sensor_registers::data_request), 0);
    EXPECT_EQ(client.framesReceived(), frames_before);
    // Whatever those passes queued has been announced by now: nothing.
    EXPECT_TRUE(fixture.take_events().empty());
    EXPECT_TRUE(log.seen.empty()) << log.seen.front();

    // The thread kept going: once the register clears, profiles come.
    fixture.set_device_register(clientRegisters::batchBusy, 0);
    EXPECT_TRUE(pump_until([&] { return log.has("recv_type_datas(0)"); }))
        << "no profile after register 149 cleared";
}

TEST(OutlineThread, CameraModeStoresTheImageAndPeakLineAndKeepsThemWhenTheKitRefuses) {
    client_fixture fixture("127.0.21.3");
    emulator::scene flat;
    flat.height_um = 3000.0;
    fixture.sensor.state().set_scene(flat);
    ASSERT_EQ(fixture.connect(), 0);
    LinelaserClient& client = fixture.client;
    const int rows = 1024;  // the line of this scene lies beyond smaller images
    fixture.set_device_register(clientRegisters::cameraRows, rows);
    fixture.set_device_register(clientRegisters::imagingMode, 0);
    fixture.set_device_register(clientRegisters::imageOutput, 1);

    emitted_signals log(client);
    ASSERT_EQ(client.startOutlineThread(), 1);
    ASSERT_TRUE(pump_until([&] { return log.has("recv_type_datas(1)"); }))
        << "no camera image announced";

    const emulator::camera_frame frame = sensor_frame(fixture, rows);
    const cv::Mat image = camera_image(client);
    ASSERT_EQ(image.type(), CV_8UC1);
    ASSERT_EQ(image.rows, rows);
    ASSERT_EQ(image.cols, columns);
    EXPECT_TRUE(std::equal(frame.image.begin(), frame.image.end(), image.data));
    const std::vector<float> line = centre_line(client);
    int with_peak = 0;
    for (int column = 0; column < columns; ++column) {
        if (frame.centres[column] == emulator::no_centre) continue;
        ++with_peak;
        // The sensor's 1/65536 row as the kit passes it on, in 1/100 row.
        const int kit_value = static_cast<int>(frame.centres[column] / 65536.0 * 100.0);
        ASSERT_FLOAT_EQ(line[column], drawn_row(kit_value / 100.0, rows)) << "column " << column;
    }
    EXPECT_GT(with_peak, 1000);

    // A row count the kit refuses: the passes fail and the image stays.
    fixture.sensor.state().set_register(clientRegisters::cameraRows, 100);
    fixture.sensor.clear_traffic();
    // Passes are made whole under the kit's mutex: once a pass asked for the new row count,
    // every earlier one has stored what it read.
    ASSERT_TRUE(wait_frames(fixture.sensor, read_command, clientRegisters::cameraRows, 1));
    const int frames_then = client.framesReceived();
    ASSERT_TRUE(wait_frames(fixture.sensor, read_command, clientRegisters::cameraRows, 3));
    EXPECT_EQ(client.framesReceived(), frames_then);
    const cv::Mat kept = camera_image(client);
    ASSERT_EQ(kept.rows, rows);
    EXPECT_TRUE(std::equal(frame.image.begin(), frame.image.end(), kept.data));
    EXPECT_EQ(centre_line(client), line);
}

TEST(OutlineThread, MultipleExposureMergesTheFramesAndKeepsTheCombinedPeakLine) {
    client_fixture fixture("127.0.21.4");
    emulator::scene slope;
    slope.kind = emulator::scene_kind::slope;
    slope.height_um = 1000.0;
    slope.slope = 0.1;
    fixture.sensor.state().set_scene(slope);
    ASSERT_EQ(fixture.connect(), 0);
    LinelaserClient& client = fixture.client;
    const int rows = 128;
    fixture.set_device_register(clientRegisters::cameraRows, rows);
    fixture.set_device_register(sensor_registers::exposure_count, 2);  // three frames
    fixture.set_device_register(clientRegisters::imagingMode, 1);
    fixture.set_device_register(clientRegisters::imageOutput, 1);

    emitted_signals log(client);
    ASSERT_EQ(client.startOutlineThread(), 1);
    ASSERT_TRUE(pump_until([&] { return log.has("recv_type_datas(1)"); }))
        << "no merged image announced";

    // The sensor sends the same frame three times: the first two are merged, the last one's
    // centres are the combined line.
    const emulator::camera_frame frame = sensor_frame(fixture, rows);
    std::vector<unsigned char> first = frame.image;
    std::vector<unsigned char> second = frame.image;
    std::vector<cv::Mat> inputs{cv::Mat(rows, columns, CV_8UC1, first.data()),
                                cv::Mat(rows, columns, CV_8UC1, second.data())};
    cv::Mat peaks(2, columns, CV_32F);
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < columns; ++k)
            peaks.at<float>(j, k) = static_cast<float>(frame.centres[k] / 65535.0);
    cv::Mat expected;
    line_laser::createMergeSimple(5, 180, 10, "merge_simple3")->process(inputs, peaks, expected);

    const cv::Mat image = camera_image(client);
    ASSERT_EQ(image.type(), CV_8UC1);
    ASSERT_EQ(image.size(), expected.size());
    EXPECT_EQ(cv::countNonZero(image != expected), 0);
    const std::vector<float> line = centre_line(client);
    for (int column = 0; column < columns; ++column)
        ASSERT_FLOAT_EQ(line[column], drawn_row(frame.centres[column] / 65535.0, rows))
            << "column " << column;
}

struct peak_case {
    std::int32_t value;
    double units_per_row;
    int rows;
    float row;
};

TEST(PeakRow, PeaksAtZeroOrBeyondTheImageGoToTheLastRowAndNegativeOnesStay) {
    const peak_case cases[] = {
        {0, 100.0, 256, 255.0f},        // exactly 0
        {25600, 100.0, 256, 255.0f},    // rows
        {26100, 100.0, 256, 255.0f},    // rows + 5
        {-300, 100.0, 256, -3.0f},      // no peak
        {12345, 100.0, 256, 123.45f},   // inside the image
        {25599, 100.0, 256, 255.99f},   // just inside
        {1, 100.0, 256, 0.01f},         // near 0 is not 0
        {655350, 65535.0, 128, 10.0f},  // the sensor's own units
        {65535 * 128, 65535.0, 128, 127.0f},
        {-65536, 65535.0, 128, -65536.0f / 65535.0f},
    };
    for (const peak_case& c : cases)
        EXPECT_FLOAT_EQ(peakRow(c.value, c.units_per_row, c.rows), c.row)
            << c.value << " / " << c.units_per_row << " in " << c.rows << " rows";
}

}  // namespace
