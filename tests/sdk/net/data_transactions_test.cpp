/*
 * Drives the kit's profile, camera-image and multi-exposure data requests against either the
 * sensor emulator or a scripted peer. Each test checks what lands in the caller's buffers, which
 * frames go out and which code comes back. prepared_sensor runs the register, model and
 * calibration reads and then clears the traffic log, so traffic() afterwards holds only the test's
 * own frames. data_sensor stands in for the emulator where a test needs a block the emulator will
 * not build: it answers 161 reads from a table and a 161 frame for register 319 with the given
 * bytes. On each refusal the tests check that the buffers keep their fill bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "emulator/data_blocks.h"
#include "sdk/net/emulated_sensor.h"
#include "sdk/net/laserclient_cmd.h"
#include "sdk/net/scripted_peer.h"
#include "support/profile_size.h"

namespace {

using emulator::fault;
using emulator::fault_kind;
using bytes = std::vector<unsigned char>;

// Height the kit writes for a profile point without a measurement; the tests skip such points
// rather than check their height.
constexpr std::int32_t invalid_height = -999900000;

// A connection prepared as the kit's open prepares it: user registers, model record and
// calibration table read from the sensor.
struct prepared_sensor : emulated_sensor {
    using emulated_sensor::emulated_sensor;
    // Any set_scene or set_register meant to shape these reads must come first; clear_traffic at
    // the end is what lets later traffic checks see only the frames the test's own calls send.
    void prepare() {
        EXPECT_EQ(cmd.read_user_regs(), 0);
        EXPECT_EQ(cmd.refresh_laser_model(), 0);
        EXPECT_EQ(cmd.refresh_calibration(), 0);
        sensor.clear_traffic();
    }
};

TEST(ProfileTransaction, FlatSceneComesBackAtItsHeight) {
    prepared_sensor link("127.0.4.30");
    emulator::scene flat;
    // 1234.5 µm comes back as 123450, so profile heights are in hundredths of a micrometre.
    flat.height_um = 1234.5;
    link.sensor.state().set_scene(flat);
    link.prepare();

    std::vector<int> profile(4096, 7);
    bytes intensity(columns, 0xAB);
    ASSERT_EQ(link.cmd.get_outline(profile.data(), intensity.data(), 4096), 0);
    int valid = 0;
    for (int point = 0; point < 4096; ++point) {
        if (profile[point] == invalid_height) continue;
        ++valid;
        EXPECT_NEAR(profile[point], 123450, 2) << point;
    }
    // Points can come back without a height, so only a lower bound on the valid count is checked.
    EXPECT_GT(valid, 3000);
    // Without intensity in the block the caller's buffer stays as it was.
    EXPECT_EQ(intensity, bytes(columns, 0xAB));

    // Exactly two frames, in this order, make up one profile transaction; the 161 frame on
    // register 319 is the one answered with the data block.
    const std::vector<emulator::traffic_entry> traffic = link.sensor.traffic();
    ASSERT_EQ(traffic.size(), 2u);
    EXPECT_EQ(traffic[0].command, 160);
    EXPECT_EQ(traffic[0].reg, 2u);
    EXPECT_EQ(traffic[0].value, 1u);
    EXPECT_EQ(traffic[1].command, 161);
    EXPECT_EQ(traffic[1].reg, 319u);
    EXPECT_EQ(traffic[1].value, 1u);
}

TEST(ProfileTransaction, StepSceneKeepsItsEdge) {
    prepared_sensor link("127.0.4.31");
    emulator::scene step;
    step.kind = emulator::scene_kind::step;
    // With -2000 µm on the left and a 5000 µm step, the right side sits at 3000 µm, which is
    // 300000 in the profile's hundredths of a micrometre.
    step.height_um = -2000.0;
    step.step_um = 5000.0;
    step.edge_x_um = 0.0;
    link.sensor.state().set_scene(step);
    link.prepare();

    std::vector<int> profile(4096, 0);
    ASSERT_EQ(link.cmd.get_outline(profile.data(), nullptr, 4096), 0);
    // Well left and right of the edge, away from the smoothing around it.
    EXPECT_NEAR(profile[1000], -200000, 2);
    EXPECT_NEAR(profile[3000], 300000, 2);
}

TEST(ProfileTransaction, IntensityIsCopiedOnlyWhenTheBlockCarriesIt) {
    prepared_sensor link("127.0.4.32");
    link.prepare();
    std::vector<int> profile(4096, 0);
    bytes intensity(columns, 0xAB);
    // With register 233 at 1 the block carries intensity, and the buffer then holds the emulator's
    // per-column intensities in place of the 0xAB fill.
    link.sensor.state().set_register(233, 1);
    ASSERT_EQ(link.cmd.get_outline(profile.data(), intensity.data(), 4096), 0);
    EXPECT_EQ(intensity, emulator::column_intensities());
}

TEST(ProfileTransaction, WritesOnlyTheCountItIsGiven) {
    prepared_sensor link("127.0.4.33");
    link.prepare();
    struct count_case {
        std::uint32_t count;
        std::size_t written;
    };
    // Each case pairs the count passed with the entries expected to change: 5000 is capped at the
    // 4096 points of a profile, and 0 writes nothing.
    const count_case cases[] = {{100, 100}, {4096, 4096}, {5000, 4096}, {0, 0}};
    for (const count_case& c : cases) {
        // Five thousand entries leave room past 4096, so a write beyond the given count shows up
        // as a lost sentinel.
        std::vector<int> profile(5000, 0x5A5A5A5A);
        ASSERT_EQ(link.cmd.get_outline(profile.data(), nullptr, c.count), 0) << c.count;
        // Counts the leading entries that lost the sentinel, which assumes no written height
        // equals 0x5A5A5A5A.
        std::size_t touched = 0;
        while (touched < profile.size() && profile[touched] != 0x5A5A5A5A) ++touched;
        EXPECT_EQ(touched, c.written) << c.count;
        for (std::size_t i = c.written; i < profile.size(); ++i)
            ASSERT_EQ(profile[i], 0x5A5A5A5A) << c.count << " at " << i;
    }
}

TEST(ProfileTransaction, TokenRules) {
    prepared_sensor link("127.0.4.34");
    link.prepare();
    std::vector<int> profile(4096, 0);
    // A block tagged algdat2 is still accepted as a profile.
    link.sensor.state().set_profile_token("algdat2");
    EXPECT_EQ(link.cmd.get_outline(profile.data(), nullptr, 4096), 0);

    std::vector<int> untouched(4096, 0x11);
    // A wrong token in the block yields 4099 and leaves the buffer with its 0x11 fill.
    link.sensor.inject({fault_kind::wrong_token, 161, 319});
    EXPECT_EQ(link.cmd.get_outline(untouched.data(), nullptr, 4096), 4099);
    EXPECT_EQ(untouched, std::vector<int>(4096, 0x11));
}

TEST(ProfileTransaction, UnterminatedBlockTimesOutAndReconnects) {
    prepared_sensor link("127.0.4.35");
    link.prepare();
    // Short from here on, for the block that never ends; flush_recv gives it to the socket.
    link.cmd.set_timeout(short_timeout_ms);
    link.cmd.flush_recv();
    // The block never ends, so get_outline gives up after short_timeout_ms with 4100 and opens a
    // new command connection, which the emulator counts as its second.
    link.sensor.inject({fault_kind::unterminated_block, 161, 319});
    std::vector<int> profile(4096, 0);
    EXPECT_EQ(link.cmd.get_outline(profile.data(), nullptr, 4096), 4100);
    EXPECT_TRUE(link.sensor.wait_command_connections(2, answer_timeout_ms));
    // The sensor answers again: waited for as long as a real one would be.
    link.cmd.set_timeout(answer_timeout_ms);
    // The request on the new connection succeeds, so the reconnect left it usable.
    EXPECT_EQ(link.cmd.get_outline(profile.data(), nullptr, 4096), 0);
}

// A scripted sensor that answers register reads from a table, echoes writes and sends
// `block` for the data request.
test_peer::scripted_peer::script data_sensor(std::map<std::uint32_t, std::uint32_t> registers,
                                             bytes block) {
    // The table and block are captured by value, so the script keeps its own copies after
    // data_sensor returns.
    return [registers, block](int fd) {
        for (;;) {
            // Each frame is 11 bytes: command in byte 0, a big-endian register in bytes 1 to 4 and
            // a value from byte 5 on. A short read, when the client closes or 1000 ms pass, ends
            // the script.
            const bytes frame = test_peer::read_exact(fd, 11, 1000);
            if (frame.size() < 11) return;
            // Example: bytes 0x00 0x00 0x01 0x3F give register 319.
            const std::uint32_t reg = std::uint32_t{frame[1]} << 24 |
                                      std::uint32_t{frame[2]} << 16 | std::uint32_t{frame[3]} << 8 |
                                      frame[4];
            // The data request gets the whole block with no echo, and the loop goes on reading so
            // later frames on the connection are still answered.
            if (frame[0] == 161 && reg == 319) {
                test_peer::write_all(fd, block);
                continue;
            }
            bytes reply(frame);
            // For a 161 read the value bytes are overwritten big-endian with the table's entry, or
            // 0 for a register not in it; every other command comes back unchanged.
            if (frame[0] == 161) {
                const auto found = registers.find(reg);
                const std::uint32_t value = found == registers.end() ? 0 : found->second;
                for (int i = 0; i < 4; ++i)
                    reply[5 + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
            }
            test_peer::write_all(fd, reply);
        }
    };
}

TEST(ProfileTransaction, BlockShorterThanItsSectionsIsMalformed) {
    // The head names an algdat3 block, but only 9000 zero bytes come before the end marker, fewer
    // than the sections it announces. get_outline returns 4099 and writes nothing.
    bytes block(9000, 0);
    const std::string head = "MESSTA,OK,beg\r\nalgdat3,";
    std::memcpy(block.data(), head.data(), head.size());
    const std::string end = "MESSTP,OK,end\r\n";
    block.insert(block.end(), end.begin(), end.end());
    test_peer::scripted_peer peer("127.0.4.36", data_sensor({}, block));
    laserclient_cmd cmd;
    cmd.set_timeout(answer_timeout_ms);
    // The peer answers reads of registers missing from its empty table with 0.
    ASSERT_TRUE(cmd.connect(1, peer.address(), peer.port()));
    std::vector<int> profile(4096, 0x11);
    EXPECT_EQ(cmd.get_outline(profile.data(), nullptr, 4096), 4099);
    EXPECT_EQ(profile, std::vector<int>(4096, 0x11));
}

// Renders what the emulator should send from its current raw peaks and calibration, so the
// expected frame follows any scene or register set before the call.
emulator::camera_frame expected_frame(emulator::sensor_emulator& sensor, int rows) {
    return emulator::render_camera_frame(sensor.state().raw_peaks(), sensor.state().calibration(),
                                         rows);
}

TEST(CameraTransaction, ImageAndConvertedCentreLine) {
    prepared_sensor link("127.0.4.40");
    emulator::scene flat;
    flat.height_um = 3000.0;
    link.sensor.state().set_scene(flat);
    link.sensor.state().set_register(296, 1);
    link.prepare();

    const int rows = 1024;
    const emulator::camera_frame frame = expected_frame(link.sensor, rows);
    bytes image(std::size_t{rows} * columns, 0);
    std::vector<int> centre(columns, 0);
    int rows_out = 0;
    ASSERT_EQ(link.cmd.get_img_and_center(image.data(), static_cast<std::uint32_t>(image.size()),
                                          centre.data(), columns, &rows_out),
              0);
    EXPECT_EQ(rows_out, rows);
    EXPECT_EQ(image, frame.image);
    int with_peak = 0;
    for (int column = 0; column < columns; ++column) {
        if (frame.centres[column] == emulator::no_centre) continue;
        ++with_peak;
        // 1/65536 row in, 1/100 row out.
        const int expected = static_cast<int>(frame.centres[column] / 65536.0 * 100.0);
        EXPECT_EQ(centre[column], expected) << column;
    }
    // Columns without a peak are skipped, but at least 1000 must carry one.
    EXPECT_GT(with_peak, 1000);
}

TEST(CameraTransaction, NullCentreBufferTakesTheImageAlone) {
    prepared_sensor link("127.0.4.41");
    link.sensor.state().set_register(296, 1);
    // Register 11 sets the row count, so the image is 256 rows of columns bytes each.
    link.sensor.state().set_register(11, 256);
    link.prepare();
    bytes image(256 * columns, 0);
    int rows_out = 0;
    // With a null centre buffer the image still arrives in full and the row count is still
    // reported.
    ASSERT_EQ(link.cmd.get_img_and_center(image.data(), static_cast<std::uint32_t>(image.size()),
                                          nullptr, columns, &rows_out),
              0);
    EXPECT_EQ(rows_out, 256);
    EXPECT_EQ(image, expected_frame(link.sensor, 256).image);
}

TEST(CameraTransaction, ImageLargerThanTheBufferIsRefusedAndDiscarded) {
    prepared_sensor link("127.0.4.42");
    link.sensor.state().set_register(296, 1);
    link.sensor.state().set_register(11, 512);
    link.prepare();
    bytes image(512 * columns, 0x33);
    std::vector<int> centre(columns, 0);
    int rows_out = 0;
    // 1048575 is refused while 1048576 in the next call is enough, so the 512-row image needs
    // exactly 1048576 bytes. A buffer one byte short gets 4108 and none of the image.
    EXPECT_EQ(link.cmd.get_img_and_center(image.data(), 1048575, centre.data(), columns, &rows_out),
              4108);
    EXPECT_EQ(image, bytes(512 * columns, 0x33));
    // Nothing of the refused block is left on the connection.
    EXPECT_EQ(link.cmd.get_img_and_center(image.data(), 1048576, centre.data(), columns, &rows_out),
              0);
    EXPECT_EQ(image, expected_frame(link.sensor, 512).image);
}

TEST(CameraTransaction, RegisterValuesThatCannotSizeABlockAreRefused) {
    prepared_sensor link("127.0.4.43");
    link.sensor.state().set_register(296, 1);
    link.prepare();
    bytes image(1024 * columns, 0);
    std::vector<int> centre(4096, 0);
    int rows_out = 0;
    // A centre count of 2049 is refused with 4102 before anything is requested.
    EXPECT_EQ(link.cmd.get_img_and_center(image.data(), static_cast<std::uint32_t>(image.size()),
                                          centre.data(), 2049, &rows_out),
              4102);
    // Each of these row counts is refused with 4099, while 128, 256, 512 and 1024 are accepted
    // elsewhere in this file.
    for (const std::uint32_t bad_rows : {0u, 100u, 2048u, 0x80000000u}) {
        link.sensor.state().set_register(11, bad_rows);
        EXPECT_EQ(
            link.cmd.get_img_and_center(image.data(), static_cast<std::uint32_t>(image.size()),
                                        centre.data(), columns, &rows_out),
            4099)
            << bad_rows;
    }
    // No refused call may reach the data request on register 319.
    for (const emulator::traffic_entry& entry : link.sensor.traffic())
        EXPECT_NE(entry.reg, 319u) << to_string(entry);
}

TEST(CameraTransaction, BlockShorterThanTheImageLeavesTheBufferAlone) {
    prepared_sensor link("127.0.4.44");
    link.sensor.state().set_register(296, 1);
    link.sensor.state().set_register(11, 128);
    link.prepare();
    // The kit is told 1024 rows while the sensor sends 128.
    link.sensor.state().script_reads(11, {1024});
    bytes image(1024 * columns, 0x77);
    std::vector<int> centre(columns, 0);
    int rows_out = 0;
    EXPECT_EQ(link.cmd.get_img_and_center(image.data(), static_cast<std::uint32_t>(image.size()),
                                          centre.data(), columns, &rows_out),
              4103);
    EXPECT_EQ(image, bytes(1024 * columns, 0x77));
}

// Row 50 everywhere except a narrow gap and a wide one; every column's peak in 1/65536 row.
emulator::camera_frame gapped_frame(int rows) {
    // Image bytes cycle through 50 to 249, so a misplaced byte shows in the comparison. Columns
    // 1000 to 1002 form a three-column gap and 1500 to 1599 a hundred-column one.
    emulator::camera_frame frame;
    frame.rows = rows;
    frame.image.resize(std::size_t(rows) * columns);
    for (std::size_t i = 0; i < frame.image.size(); ++i)
        frame.image[i] = static_cast<unsigned char>(i % 200 + 50);
    frame.centres.assign(columns, 50 * 65536);
    for (int column = 1000; column < 1003; ++column) frame.centres[column] = emulator::no_centre;
    for (int column = 1500; column < 1600; ++column) frame.centres[column] = emulator::no_centre;
    return frame;
}

// Calibration, model and gap registers under the test's control: row r lies at 100 r + 40000 µm.
void prepare_processor(laserclient_cmd& cmd) {
    // Model fields are set directly on cmd, so nothing has to be read from the scripted peer.
    cmd.model.x_c = 20.0;
    cmd.model.gap_slope = 10.0;
    cmd.model.z_max = 20000;
    cmd.model.z_ref = 60000;
    cmd.settings.set_regvals(285, 1000);
    cmd.settings.set_regvals(183, 10);  // largest gap filled
    cmd.settings.set_regvals(185, 1);   // interpolate
    // Indices 8 and 9 carry the 100 and 40000 of the formula above, and every column gets the same
    // row.
    std::vector<double> row(10, 0.0);
    row[8] = 100.0;
    row[9] = 40000.0;
    ASSERT_TRUE(
        cmd.processor.load_calibration_table(std::vector<std::vector<double>>(columns, row)));
}

TEST(CameraTransaction, ShortGapsOfThePeakLineAreFilled) {
    const int rows = 128;
    const emulator::camera_frame frame = gapped_frame(rows);
    test_peer::scripted_peer peer(
        "127.0.4.45", data_sensor({{11, rows}, {233, 0}}, emulator::camera_block(frame, {}, {})));
    laserclient_cmd cmd;
    cmd.set_timeout(answer_timeout_ms);
    ASSERT_TRUE(cmd.connect(1, peer.address(), peer.port()));
    prepare_processor(cmd);

    bytes image(rows * columns, 0);
    std::vector<int> centre(columns, 0);
    int rows_out = 0;
    ASSERT_EQ(cmd.get_img_and_center(image.data(), static_cast<std::uint32_t>(image.size()),
                                     centre.data(), columns, &rows_out),
              0);
    EXPECT_EQ(image, frame.image);
    // Row 50, in hundredths of a row, is 5000.
    EXPECT_EQ(centre[10], 5000);
    EXPECT_EQ(centre[999], 5000);
    // Three columns are within the largest gap of 10 in register 183, so interpolation fills them
    // with the neighbours' 5000.
    for (int column = 1000; column < 1003; ++column) EXPECT_EQ(centre[column], 5000) << column;
    EXPECT_EQ(centre[1550], -100);  // too wide to fill: still no peak (row -1)
}

TEST(CameraTransaction, CentreSectionWithoutItsCommaIsRefusedAfterTheImage) {
    const int rows = 128;
    const emulator::camera_frame frame = gapped_frame(rows);
    bytes block = emulator::camera_block(frame, {}, {});
    // w is the offset where camera_block ends the image section and what follows it. The byte 22
    // past it is the centre section's comma, checked before it is replaced.
    const std::size_t w = 7 + std::size_t(rows) * columns + 6;
    ASSERT_EQ(block[w + 22], ',');
    block[w + 22] = ';';
    test_peer::scripted_peer peer("127.0.4.46", data_sensor({{11, rows}, {233, 0}}, block));
    laserclient_cmd cmd;
    cmd.set_timeout(answer_timeout_ms);
    ASSERT_TRUE(cmd.connect(1, peer.address(), peer.port()));
    prepare_processor(cmd);

    bytes image(rows * columns, 0);
    std::vector<int> centre(columns, 0x11);
    int rows_out = 0;
    EXPECT_EQ(cmd.get_img_and_center(image.data(), static_cast<std::uint32_t>(image.size()),
                                     centre.data(), columns, &rows_out),
              4103);
    // The image was copied before the centre section was refused, so the image matches while the
    // centre buffer keeps its 0x11 fill.
    EXPECT_EQ(image, frame.image);
    EXPECT_EQ(centre, std::vector<int>(columns, 0x11));
}

// Sets the registers before prepare: 128 rows and 2 in register 238, which recv_to_end answers
// with three frames.
class multi_exposure_link : public prepared_sensor {
  public:
    explicit multi_exposure_link(const char* address) : prepared_sensor(address) {
        sensor.state().set_register(296, 1);
        sensor.state().set_register(289, 1);
        sensor.state().set_register(11, 128);
        sensor.state().set_register(238, 2);
        prepare();
    }
    std::vector<bytes> images;
    std::vector<std::vector<int>> centres;
    // Starts with one stray entry, so the tests can see whether recv_to_end replaces or keeps what
    // the caller passed.
    std::vector<bytes> intensities = {bytes{1, 2, 3}};
    int rows = 0;
    // Fills images, centres, intensities and the row count from one transfer and returns 0 or a
    // code.
    int receive() { return cmd.recv_to_end(images, centres, intensities, &rows); }
};

TEST(MultiExposureTransaction, EveryFrameWithItsRawCentresAndIntensity) {
    // Each pass builds its own emulator on its own address, once without and once with intensity.
    for (const std::uint32_t intensity_flag : {0u, 1u}) {
        multi_exposure_link link(intensity_flag ? "127.0.4.50" : "127.0.4.51");
        link.sensor.state().set_register(233, intensity_flag);
        ASSERT_EQ(link.receive(), 0);
        EXPECT_EQ(link.rows, 128);
        const emulator::camera_frame frame = expected_frame(link.sensor, 128);
        ASSERT_EQ(link.images.size(), 3u);
        ASSERT_EQ(link.centres.size(), 3u);
        for (std::size_t f = 0; f < 3; ++f) {
            EXPECT_EQ(link.images[f], frame.image) << f;
            // Centres come back raw in 1/65536 row, not converted to 1/100 row as
            // get_img_and_center does.
            EXPECT_EQ(link.centres[f], std::vector<int>(frame.centres.begin(), frame.centres.end()))
                << f;
        }
        if (intensity_flag) {
            EXPECT_EQ(link.intensities, std::vector<bytes>(3, emulator::column_intensities()));
        } else {
            // Without intensity the caller's vector keeps its stray entry and is not cleared.
            EXPECT_EQ(link.intensities, std::vector<bytes>{bytes({1, 2, 3})});
        }
    }
}

TEST(MultiExposureTransaction, ExposureCountOutsideItsRangeRequestsNothing) {
    multi_exposure_link link("127.0.4.52");
    // Exposure counts of 0, 17 and 0xFFFFFFFF are each refused with 4102, while 2 is accepted.
    for (const std::uint32_t exposures : {0u, 17u, 0xFFFFFFFFu}) {
        link.sensor.state().set_register(238, exposures);
        EXPECT_EQ(link.receive(), 4102) << exposures;
    }
    link.sensor.state().set_register(238, 2);
    // With a valid count, 300 rows is refused with 4099.
    link.sensor.state().set_register(11, 300);
    EXPECT_EQ(link.receive(), 4099);
    // None of the refused calls sends the data request.
    for (const emulator::traffic_entry& entry : link.sensor.traffic())
        EXPECT_NE(entry.reg, 319u) << to_string(entry);
    EXPECT_TRUE(link.images.empty());
}

TEST(MultiExposureTransaction, BlockWithFewerFramesThanAnnouncedIsMalformed) {
    multi_exposure_link link("127.0.4.53");
    // The kit is told 3 further exposures while the sensor sends 2.
    link.sensor.state().script_reads(238, {3});
    EXPECT_EQ(link.receive(), 4099);
    EXPECT_TRUE(link.images.empty());
    // Only that one read was scripted, so the next transfer reads 2 again and gets all three
    // frames.
    EXPECT_EQ(link.receive(), 0);
    EXPECT_EQ(link.images.size(), 3u);
}

}  // namespace
