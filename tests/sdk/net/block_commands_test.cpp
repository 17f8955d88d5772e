/*
 * Drives laserclient_cmd against an emulated sensor or a scripted TCP peer, then checks the frames
 * each command puts on the wire, the data that comes back and the integer code each call returns.
 * emulated_sensor pairs a sensor emulator with a connected cmd. Tests read the emulator's traffic
 * log, with one entry per frame (command, register, value, payload size), and its state, and
 * inject faults matched by command and an optional register. Bad arguments are expected to return
 * 4102 without sending anything, and transport failures pass their own codes through. Multi-step
 * operations stop at the first step that fails.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "sdk/net/emulated_sensor.h"
#include "sdk/net/laserclient_cmd.h"
#include "sdk/net/scripted_peer.h"

namespace {

using emulator::fault;
using emulator::fault_kind;
using bytes = std::vector<unsigned char>;

// Bytes run start, start+3, start+6 and so on, wrapping at 256; because 3 and 256 share no factor,
// all 256 bytes of a block are distinct.
bytes numbered(std::size_t size, unsigned char start) {
    bytes data(size);
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<unsigned char>(start + i * 3);
    return data;
}

// Fills two 7-byte text fields without a terminator and two numeric fields, so byte-for-byte
// comparisons have recognisable contents.
tr_laser_reg::laser_model test_model() {
    tr_laser_reg::laser_model record;
    std::memcpy(record.head_model, "HEAD-42", 7);
    std::memcpy(record.model_name, "MODEL-7", 7);
    record.x_b = 0.25;
    record.z_ref = 123456;
    return record;
}

// Gives the object's raw bytes, sizeof record long, so what was sent or stored can be compared
// with the struct as it lies in memory.
bytes record_bytes(const tr_laser_reg::laser_model& record) {
    const auto* raw = reinterpret_cast<const unsigned char*>(&record);
    return bytes(raw, raw + sizeof record);
}

// Renders the traffic log one entry per line for failure messages.
std::string describe(const std::vector<emulator::traffic_entry>& traffic) {
    std::string text;
    for (const emulator::traffic_entry& entry : traffic) text += to_string(entry) + "\n";
    return text;
}

// Each case is one command that must produce exactly one frame. The table lists the command byte,
// register, value and payload size expected for it.
TEST(BlockCommands, SendTheirFrameFieldsAndPayloads) {
    emulated_sensor link("127.0.4.1");
    const bytes mask = numbered(256, 1);
    bytes read_back(256, 0);
    std::uint8_t program = 0xFF;
    serial_info serial{};
    tr_laser_reg::laser_model model{};
    std::vector<std::vector<double>> table;
    struct frame_case {
        const char* name;
        std::function<int(laserclient_cmd&)> call;
        std::uint8_t command;
        std::uint32_t reg;
        std::uint32_t value;
        std::size_t payload;
    };
    // The user-block selector picks both the register and whether data travels: write (1) sends
    // register 0x00010100 with 256 bytes, restore (2) sends 0x00020000 with none, and read sends
    // 0x00000100. For the serial write, the value field 512 matches its 512-byte payload.
    const frame_case cases[] = {
        {"program change", [](laserclient_cmd& c) { return c.change_active_program(15); }, 173,
         0x00000001, 0, 1},
        {"rewrite", [](laserclient_cmd& c) { return c.rewrite_temporary_setting(); }, 173,
         0x00010000, 0, 0},
        {"reflect", [](laserclient_cmd& c) { return c.reflect_setting(); }, 174, 0x00010000, 0, 0},
        {"active program", [&](laserclient_cmd& c) { return c.get_active_program(&program); }, 174,
         0x00000001, 0, 0},
        {"mask write", [&](laserclient_cmd& c) { return c.write_user_block(1, mask.data(), 256); },
         178, 0x00010100, 0, 256},
        {"mask restore",
         [&](laserclient_cmd& c) { return c.write_user_block(2, mask.data(), 256); }, 178,
         0x00020000, 0, 0},
        {"mask read",
         [&](laserclient_cmd& c) { return c.read_user_block(7, read_back.data(), 256); }, 178,
         0x00000100, 0, 0},
        {"model write", [](laserclient_cmd& c) { return c.write_laser_model(test_model()); }, 175,
         0x00000100, 0, 256},
        {"model read", [&](laserclient_cmd& c) { return c.read_laser_model(&model); }, 176, 0, 0,
         0},
        {"serial write", [&](laserclient_cmd& c) { return c.write_serial_info(serial); }, 162, 0,
         512, 512},
        {"serial read", [&](laserclient_cmd& c) { return c.read_serial_info(&serial); }, 163, 0, 0,
         0},
        {"calibration table", [&](laserclient_cmd& c) { return c.read_calib_table(table); }, 177, 0,
         0, 0},
    };
    for (const frame_case& c : cases) {
        // Clearing the log before each call isolates that call's frames, so a command that sent
        // two frames would fail the size check.
        link.sensor.clear_traffic();
        EXPECT_EQ(c.call(link.cmd), 0) << c.name;
        const std::vector<emulator::traffic_entry> traffic = link.sensor.traffic();
        ASSERT_EQ(traffic.size(), 1u) << c.name << "\n" << describe(traffic);
        EXPECT_EQ(traffic[0].command, c.command) << c.name;
        EXPECT_EQ(traffic[0].reg, c.reg) << c.name;
        EXPECT_EQ(traffic[0].value, c.value) << c.name;
        EXPECT_EQ(traffic[0].payload_size, c.payload) << c.name;
    }
    // The active-program read comes after the program change in the table, so it must report 15,
    // as the emulator's state does.
    EXPECT_EQ(program, 15);
    EXPECT_EQ(link.sensor.state().active_program(), 15);
}

// Every case must be refused locally. They are program 16 (15 is accepted above), user blocks of
// other than 256 bytes, null buffers, a 511-byte identity block, an empty calibration, and 33
// values, which is not a whole number of 32-value blocks.
TEST(BlockCommands, RefuseBadArgumentsWithoutSending) {
    emulated_sensor link("127.0.4.2");
    bytes buffer(512, 0);
    struct refused_case {
        const char* name;
        std::function<int(laserclient_cmd&)> call;
    };
    const refused_case cases[] = {
        {"program 16", [](laserclient_cmd& c) { return c.change_active_program(16); }},
        {"mask write 255",
         [&](laserclient_cmd& c) { return c.write_user_block(1, buffer.data(), 255); }},
        {"mask restore 255",
         [&](laserclient_cmd& c) { return c.write_user_block(2, buffer.data(), 255); }},
        {"mask read 257",
         [&](laserclient_cmd& c) { return c.read_user_block(0, buffer.data(), 257); }},
        {"mask write without data",
         [](laserclient_cmd& c) { return c.write_user_block(1, nullptr, 256); }},
        {"identity 511",
         [&](laserclient_cmd& c) { return c.write_identity_block(0, buffer.data(), 511); }},
        {"identity read to null",
         [](laserclient_cmd& c) { return c.read_identity_block(0, nullptr); }},
        {"model read to null", [](laserclient_cmd& c) { return c.read_laser_model(nullptr); }},
        {"active program to null",
         [](laserclient_cmd& c) { return c.get_active_program(nullptr); }},
        {"empty calibration", [](laserclient_cmd& c) { return c.write_calib_table({}); }},
        {"partial calibration block",
         [](laserclient_cmd& c) { return c.write_calib_table(std::vector<double>(33, 1.0)); }},
    };
    // Every refused argument returns the same code, and the empty log afterwards shows that none
    // of the calls sent a frame before refusing.
    for (const refused_case& c : cases) EXPECT_EQ(c.call(link.cmd), 4102) << c.name;
    EXPECT_TRUE(link.sensor.traffic().empty()) << describe(link.sensor.traffic());
}

// Uses a raw scripted peer instead of the emulator, so the exact bytes, including the 11-byte
// header and the zero padding, can be compared.
TEST(BlockCommands, ModelAndSerialPayloadsArePaddedWithZeros) {
    bytes model_frame, serial_frame;
    // Replies with the first 11 bytes of the received frame, which echoes the header back; the
    // client treats this as success, since both calls below expect 0.
    const auto echo = [](int fd, const bytes& frame) {
        bytes reply(frame.begin(), frame.begin() + 11);
        test_peer::write_all(fd, reply);
    };
    const tr_laser_reg::laser_model record = test_model();
    serial_info serial;
    // Fills every byte of serial from the text.
    std::memcpy(&serial, "TR-CSERIAL-0123456789ND", sizeof serial);
    {
        // The peer reads each frame as exactly header plus payload, 256 bytes for the model and
        // 512 for the serial, so a payload of any other length would throw the script out of step.
        test_peer::scripted_peer peer("127.0.4.3", [&](int fd) {
            model_frame = test_peer::read_exact(fd, 11 + 256);
            echo(fd, model_frame);
            serial_frame = test_peer::read_exact(fd, 11 + 512);
            echo(fd, serial_frame);
        });
        laserclient_cmd cmd;
        cmd.set_timeout(answer_timeout_ms);
        ASSERT_TRUE(cmd.connect(1, peer.address(), peer.port()));
        EXPECT_EQ(cmd.write_laser_model(record), 0);
        EXPECT_EQ(cmd.write_serial_info(serial), 0);
    }  // the peer has finished its script once it is gone

    // Header layout: command byte, 4-byte big-endian register, 4-byte big-endian value, then CR
    // LF. Register 0x00000100 for the model write therefore puts 1 at index 3.
    bytes expected_model = {175, 0, 0, 1, 0, 0, 0, 0, 0, 0x0D, 0x0A};
    const bytes model_raw = record_bytes(record);
    expected_model.insert(expected_model.end(), model_raw.begin(), model_raw.end());
    // Zeros pad the record out to the 256-byte body.
    expected_model.resize(11 + 256, 0);
    EXPECT_EQ(model_frame, expected_model);

    // The value 512 (0x00000200) shows up as 0,0,2,0 in bytes 5 to 8, so 2 is at index 7.
    bytes expected_serial = {162, 0, 0, 0, 0, 0, 0, 2, 0, 0x0D, 0x0A};
    const auto* serial_raw = reinterpret_cast<const unsigned char*>(&serial);
    expected_serial.insert(expected_serial.end(), serial_raw, serial_raw + sizeof serial);
    expected_serial.resize(11 + 512, 0);
    EXPECT_EQ(serial_frame, expected_serial);
}

// Round trips through the emulator: what is written must land in its state unchanged and read back
// byte for byte. User-block selector 1 writes, and selector 0 reads the same block.
TEST(BlockCommands, RecordsAndMaskBlockTravelBothWays) {
    emulated_sensor link("127.0.4.4");
    const tr_laser_reg::laser_model written = test_model();
    ASSERT_EQ(link.cmd.write_laser_model(written), 0);
    EXPECT_EQ(link.sensor.state().model_record(), record_bytes(written));
    tr_laser_reg::laser_model read{};
    ASSERT_EQ(link.cmd.read_laser_model(&read), 0);
    EXPECT_EQ(record_bytes(read), record_bytes(written));

    const bytes mask = numbered(256, 9);
    ASSERT_EQ(link.cmd.write_user_block(1, mask.data(), 256), 0);
    EXPECT_EQ(link.sensor.state().mask_block(false), mask);
    bytes mask_back(256, 0);
    ASSERT_EQ(link.cmd.read_user_block(0, mask_back.data(), 256), 0);
    EXPECT_EQ(mask_back, mask);
}

// refresh_laser_model fills the cmd's own model member from the sensor rather than a caller's
// buffer.
TEST(BlockCommands, RefreshedModelComesFromTheSensor) {
    emulated_sensor link("127.0.4.5");
    emulator::laser_model model;
    model.head_model = "HEAD-REFRESH";
    model.z_ref = 77777;
    link.sensor.state().set_laser_model(model);
    ASSERT_EQ(link.cmd.refresh_laser_model(), 0);
    // The field is taken as 16 bytes, and STREQ stops at the first zero, so this passes only if
    // byte 12, just after the 12-character text, is zero.
    EXPECT_STREQ(std::string(link.cmd.model.head_model, 16).c_str(), "HEAD-REFRESH");
    EXPECT_EQ(link.cmd.model.z_ref, 77777);
}

// The serial is the first 22 bytes of the identity block with byte 19 forced to zero. Putting 'Z'
// at 19 proves the zero comes from the client, not from the sensor's data.
TEST(BlockCommands, SerialReadForcesTheTextsLastByteToZero) {
    emulated_sensor link("127.0.4.6");
    bytes identity = numbered(512, 'A');
    identity[19] = 'Z';
    link.sensor.state().set_identity_block(identity);

    serial_info serial{};
    ASSERT_EQ(link.cmd.read_serial_info(&serial), 0);
    bytes expected(identity.begin(), identity.begin() + 22);
    expected[19] = 0;
    const auto* raw = reinterpret_cast<const unsigned char*>(&serial);
    EXPECT_EQ(bytes(raw, raw + sizeof serial), expected);
    // A null destination still returns 0 here, whereas read_identity_block and read_laser_model
    // refuse null.
    EXPECT_EQ(link.cmd.read_serial_info(nullptr), 0);

    // Selector 0 of the identity read is expected to give the block's first 82 bytes.
    bytes head(82, 0);
    ASSERT_EQ(link.cmd.read_identity_block(0, head.data()), 0);
    EXPECT_EQ(head, bytes(identity.begin(), identity.begin() + 82));
}

// The 0xEE prefill shows that the write replaces the whole 512-byte block: everything after the
// serial becomes zero.
TEST(BlockCommands, SerialWriteLeavesTheRestOfTheIdentityBlockZero) {
    emulated_sensor link("127.0.4.7");
    link.sensor.state().set_identity_block(bytes(512, 0xEE));
    serial_info serial;
    std::memcpy(&serial, "TR-CABCDEFGHIJKLMNOPND", sizeof serial);
    ASSERT_EQ(link.cmd.write_serial_info(serial), 0);
    bytes expected(512, 0);
    std::memcpy(expected.data(), &serial, sizeof serial);
    EXPECT_EQ(link.sensor.state().identity_block(), expected);
}

// A reply whose body is cut short before the program byte must give 5002 rather than a stale
// value.
TEST(BlockCommands, ActiveProgramBodyMissingIsRefused) {
    emulated_sensor link("127.0.4.8", cut_reply_timeout_ms);
    link.sensor.inject({fault_kind::short_body, 174, 0x00000001});
    std::uint8_t program = 9;
    EXPECT_EQ(link.cmd.get_active_program(&program), 5002);
}

// A rewrite succeeds only when the reply's value confirms it; the scripted peer below confirms
// with value 1. The injected value 0 gives 4102, and the next call, sent without the fault,
// succeeds.
TEST(BlockCommands, RewriteNeedsTheSensorToConfirm) {
    emulated_sensor link("127.0.4.9");
    link.sensor.inject({fault_kind::reply_value, 173, 0x00010000, 0});
    EXPECT_EQ(link.cmd.rewrite_temporary_setting(), 4102);
    EXPECT_EQ(link.cmd.rewrite_temporary_setting(), 0);
}

// Each failure kind keeps its own code: no reply gives 4100, a wrong register echo gives 4099, and
// a command after close gives 1001.
TEST(BlockCommands, TransferFailuresPassThrough) {
    emulated_sensor link("127.0.4.10", cut_reply_timeout_ms);
    bytes mask(256, 0);
    link.sensor.inject({fault_kind::no_reply, 178, 0x00000100});
    EXPECT_EQ(link.cmd.read_user_block(0, mask.data(), 256), 4100);
    link.sensor.inject({fault_kind::wrong_register, 176, 0});
    tr_laser_reg::laser_model model{};
    EXPECT_EQ(link.cmd.read_laser_model(&model), 4099);
    link.cmd.close();
    EXPECT_EQ(link.cmd.reflect_setting(), 1001);
}

// The whole table arrives as 10 columns of 2048 values, and the client turns it into 2048 rows of
// 10. So table[k][j] is flat[j*2048+k]; for example, table[0][1] is flat[2048].
TEST(CalibrationTransfer, WholeTableIsTransposedIntoRowsPerColumn) {
    emulated_sensor link("127.0.4.11");
    std::vector<double> flat(emulator::calibration_table::values);
    for (std::size_t i = 0; i < flat.size(); ++i) flat[i] = static_cast<double>(i) * 0.5 - 3.0;
    link.sensor.state().set_calibration(emulator::calibration_table(flat));

    std::vector<std::vector<double>> table;
    ASSERT_EQ(link.cmd.read_calib_table(table), 0);
    ASSERT_EQ(table.size(), 2048u);
    EXPECT_EQ(table[1][0], flat[1]);
    EXPECT_EQ(table[0][1], flat[2048]);
    for (std::size_t k = 0; k < 2048; ++k)
        for (std::size_t j = 0; j < 10; ++j) ASSERT_EQ(table[k][j], flat[j * 2048 + k]);
}

// A whole-table body that is cut short must be refused with 5002 rather than partly decoded.
TEST(CalibrationTransfer, ShortWholeTableIsRefused) {
    emulated_sensor link("127.0.4.12", cut_reply_timeout_ms);
    link.sensor.inject({fault_kind::short_body, 177, std::nullopt});
    std::vector<std::vector<double>> table;
    EXPECT_EQ(link.cmd.read_calib_table(table), 5002);
}

// 96 values make three 32-value blocks, each sent as command 169 with its block number in the
// value field. The client also prints "set addr = n" for each block, which is captured and
// checked.
TEST(CalibrationTransfer, BlockWriteSendsNumberedBlocksTheSensorStores) {
    emulated_sensor link("127.0.4.13");
    std::vector<double> values(3 * 32);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = 1.0 / (static_cast<double>(i) + 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(link.cmd.write_calib_table(values), 0);
    const std::string printed = testing::internal::GetCapturedStdout();

    const std::vector<emulator::traffic_entry> traffic = link.sensor.traffic();
    ASSERT_EQ(traffic.size(), 3u);
    for (std::uint32_t b = 0; b < 3; ++b) {
        EXPECT_EQ(traffic[b].command, 169);
        EXPECT_EQ(traffic[b].reg, 0x00000100u);
        EXPECT_EQ(traffic[b].value, b);
        EXPECT_EQ(traffic[b].payload_size, 256u);
        EXPECT_NE(printed.find("set addr = " + std::to_string(b) + "\n"), std::string::npos);
    }
    // Block b is stored at flat positions b*32 onward, so blocks 0 to 2 fill the first 96 values.
    const std::vector<double> stored = link.sensor.state().calibration().flat();
    EXPECT_EQ(std::vector<double>(stored.begin(), stored.begin() + 96), values);
}

// Reads every block: 640 frames numbered 0 to 639, each carrying 32 values. That gives 20480
// values, the whole 10 x 2048 table, appended after the preloaded -1.
TEST(CalibrationTransfer, BlockReadReturnsTheTableInWireOrder) {
    emulated_sensor link("127.0.4.14");
    std::vector<double> flat(emulator::calibration_table::values);
    for (std::size_t i = 0; i < flat.size(); ++i) flat[i] = static_cast<double>(i) + 0.125;
    link.sensor.state().set_calibration(emulator::calibration_table(flat));
    std::vector<double> out = {-1.0};
    testing::internal::CaptureStdout();
    EXPECT_EQ(link.cmd.read_calib_blocks(out), 0);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(out.size(), 1 + flat.size());
    EXPECT_EQ(std::vector<double>(out.begin() + 1, out.end()), flat);
    const std::vector<emulator::traffic_entry> traffic = link.sensor.traffic();
    ASSERT_EQ(traffic.size(), 640u);
    EXPECT_EQ(traffic.front().value, 0u);
    EXPECT_EQ(traffic.back().value, 639u);
}

// The first block request gets no reply, so only one frame goes out and nothing is appended to
// out.
TEST(CalibrationTransfer, BlockReadStopsAtTheFirstFailure) {
    emulated_sensor link("127.0.4.15", short_timeout_ms);
    link.sensor.inject({fault_kind::no_reply, 170, std::nullopt});
    std::vector<double> out;
    testing::internal::CaptureStdout();
    EXPECT_EQ(link.cmd.read_calib_blocks(out), 4100);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(link.sensor.traffic().size(), 1u);
}

// Position i holds base+i, so every value shows which table position it came from.
emulator::register_store::program numbered_program(std::uint32_t base) {
    emulator::register_store::program values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = base + static_cast<std::uint32_t>(i);
    return values;
}

// A stored program p is read in two frames with values 2p and 2p+1, which are 6 and 7 for program
// 3. Its values fill the image by table position: register 301 sits at positions 70 and 71, so the
// later value wins, and register 12 is not in the table.
TEST(StoredPrograms, ProgramRegistersFillAnImageByTablePosition) {
    emulated_sensor link("127.0.4.16");
    const emulator::register_store::program stored = numbered_program(1000);
    link.sensor.state().set_stored_program(3, stored);

    std::vector<std::uint32_t> values;
    ASSERT_EQ(link.cmd.read_program_regs(values, 3), 0);
    EXPECT_EQ(values, std::vector<std::uint32_t>(stored.begin(), stored.end()));
    const std::vector<emulator::traffic_entry> traffic = link.sensor.traffic();
    ASSERT_EQ(traffic.size(), 2u);
    EXPECT_EQ(traffic[0].value, 6u);
    EXPECT_EQ(traffic[1].value, 7u);

    trq5_settings image;
    ASSERT_EQ(link.cmd.load_program_settings(image, 3), 0);
    EXPECT_EQ(image.get_vals(11), 1000u);   // position 0
    EXPECT_EQ(image.get_vals(301), 1071u);  // positions 70 and 71: the later wins
    EXPECT_EQ(image.get_vals(331), 1087u);  // the last table position
    EXPECT_EQ(image.get_vals(12), 0u);      // not a user register

    // load_own_program_settings fills the cmd's cache, which get_cached_reg reads.
    ASSERT_EQ(link.cmd.load_own_program_settings(3), 0);
    EXPECT_EQ(link.cmd.get_cached_reg(301), 1071u);
}

// The 88 table entries give 88 command-160 writes in table order, two of them to register 301. A
// fresh image writes only zeros.
TEST(StoredPrograms, UserRegistersAreWrittenInTableOrder) {
    emulated_sensor link("127.0.4.17");
    trq5_settings image;
    ASSERT_EQ(link.cmd.write_user_regs(image), 0);
    const std::vector<emulator::traffic_entry> traffic = link.sensor.traffic();
    const std::vector<tr_laser_reg::regvals> table = image.get_user_regvals();
    ASSERT_EQ(traffic.size(), 88u);
    int writes_of_301 = 0;
    for (std::size_t i = 0; i < traffic.size(); ++i) {
        EXPECT_EQ(traffic[i].command, 160);
        EXPECT_EQ(traffic[i].reg, table[i].reg);
        EXPECT_EQ(traffic[i].value, 0u);
        writes_of_301 += traffic[i].reg == 301;
    }
    EXPECT_EQ(writes_of_301, 2);
}

// Register 137 is the second table entry, after 11. Its injected wrong register aborts the loop
// with 4099, so no later write is sent.
TEST(StoredPrograms, UserRegisterWritesStopAtTheFirstFailure) {
    emulated_sensor link("127.0.4.18");
    link.sensor.inject({fault_kind::wrong_register, 160, 137});
    trq5_settings image;
    EXPECT_EQ(link.cmd.write_user_regs(image), 4099);
    EXPECT_EQ(link.sensor.traffic().size(), 2u);  // 11, then the refused 137
}

// Expected frames: two reads of program 15 (values 30 and 31), then 88 register writes carrying
// its values, then fifteen change-and-rewrite pairs, and finally a change leaving program 0
// active. That is 2 + 88 + 30 + 1 frames.
TEST(FactoryReset, WritesProgramFifteenThenRewritesEveryProgramInOrder) {
    emulated_sensor link("127.0.4.19");
    const emulator::register_store::program factory = numbered_program(500);
    link.sensor.state().set_stored_program(15, factory);
    ASSERT_EQ(link.cmd.return_to_factory_setting(), 0);

    const std::vector<emulator::traffic_entry> traffic = link.sensor.traffic();
    ASSERT_EQ(traffic.size(), 2u + 88u + 15u * 2u + 1u) << describe(traffic);
    EXPECT_EQ(traffic[0].command, 172);
    EXPECT_EQ(traffic[0].value, 30u);
    EXPECT_EQ(traffic[1].value, 31u);
    trq5_settings table_image;
    const std::vector<tr_laser_reg::regvals> table = table_image.get_user_regvals();
    for (std::size_t i = 0; i < 88; ++i) {
        const emulator::traffic_entry& write = traffic[2 + i];
        EXPECT_EQ(write.command, 160);
        EXPECT_EQ(write.reg, table[i].reg);
        // Register 301 carries its later table position's value both times.
        const std::size_t position = table[i].reg == 301 ? 71 : i;
        EXPECT_EQ(write.value, factory[position]) << i;
    }
    for (std::uint32_t p = 0; p < 15; ++p) {
        const emulator::traffic_entry& change = traffic[90 + 2 * p];
        const emulator::traffic_entry& rewrite = traffic[91 + 2 * p];
        EXPECT_EQ(change.command, 173);
        EXPECT_EQ(change.reg, 0x00000001u);
        EXPECT_EQ(change.payload_size, 1u);
        EXPECT_EQ(rewrite.command, 173);
        EXPECT_EQ(rewrite.reg, 0x00010000u);
    }
    EXPECT_EQ(traffic.back().command, 173);
    EXPECT_EQ(traffic.back().reg, 0x00000001u);
    EXPECT_EQ(link.sensor.state().active_program(), 0);
}

// The first rewrite is refused, so the run stops after 2 + 88 frames plus one change and one
// rewrite, and the final change to program 0 is never sent.
TEST(FactoryReset, StopsAtTheFirstFailingRewriteWithoutSelectingProgramZero) {
    emulated_sensor link("127.0.4.20");
    link.sensor.inject({fault_kind::reply_value, 173, 0x00010000, 0});
    EXPECT_EQ(link.cmd.return_to_factory_setting(), 4102);
    const std::vector<emulator::traffic_entry> traffic = link.sensor.traffic();
    ASSERT_EQ(traffic.size(), 2u + 88u + 2u) << describe(traffic);
    EXPECT_EQ(traffic.back().reg, 0x00010000u);
}

// No reply to the first program read gives 4100 after a single frame.
TEST(FactoryReset, StopsWhenStoredProgramCannotBeRead) {
    emulated_sensor link("127.0.4.21", short_timeout_ms);
    link.sensor.inject({fault_kind::no_reply, 172, std::nullopt});
    EXPECT_EQ(link.cmd.return_to_factory_setting(), 4100);
    EXPECT_EQ(link.sensor.traffic().size(), 1u);
}

// Program changes are command 173 with 1 in byte 4, the register's low byte. Their 1-byte payloads
// are read; the 16th change (fifteen pairs plus the final one) gets a different register byte
// back, which must surface as 4099.
TEST(FactoryReset, ReportsTheFinalProgramChange) {
    int changes = 0;
    {
        // Answers every step, but refuses the last program change with a wrong echo.
        test_peer::scripted_peer peer("127.0.4.23", [&](int fd) {
            for (;;) {
                bytes frame = test_peer::read_exact(fd, 11, 3000);
                // A header shorter than 11 bytes ends the script.
                if (frame.size() < 11) return;
                bytes body;
                // Program reads (command 172) get a 256-byte zero body after the echoed header.
                if (frame[0] == 172) body.assign(256, 0);
                if (frame[0] == 173 && frame[4] == 1) {
                    test_peer::read_exact(fd, 1);
                    if (++changes == 16) frame[4] = 2;
                }
                // Rewrite frames carry register 0x00010000, with 1 in byte 2. Setting byte 8 makes
                // the echoed value 1, which the client accepts as a confirmation.
                if (frame[0] == 173 && frame[2] == 1) frame[8] = 1;  // rewrite confirmed
                test_peer::write_all(fd, bytes(frame.begin(), frame.begin() + 11));
                test_peer::write_all(fd, body);
            }
        });
        laserclient_cmd cmd;
        cmd.set_timeout(answer_timeout_ms);
        ASSERT_TRUE(cmd.connect(1, peer.address(), peer.port()));
        EXPECT_EQ(cmd.return_to_factory_setting(), 4099);
    }
    EXPECT_EQ(changes, 16);
}

// Two threads share one cmd, making 30 user-block reads and 30 register reads. If a block body
// were taken as a register reply, or the reverse, a wrong value or a wrong block would show up.
TEST(BlockCommands, BodiesNeverMixWithConcurrentRegisterReads) {
    emulated_sensor link("127.0.4.22");
    const bytes mask = numbered(256, 40);
    link.sensor.state().set_mask_block(false, mask);
    link.sensor.state().set_register(500, 0xC0FFEE);
    int mask_failures = 0;
    int register_failures = 0;
    std::thread reader([&] {
        for (int i = 0; i < 30; ++i) {
            bytes got(256, 0);
            if (link.cmd.read_user_block(0, got.data(), 256) != 0 || got != mask) ++mask_failures;
        }
    });
    for (int i = 0; i < 30; ++i) {
        std::uint32_t value = 0;
        if (link.cmd.trtcp_get(500, value, 1, false, nullptr, 0) != 0 || value != 0xC0FFEE)
            ++register_failures;
    }
    reader.join();
    EXPECT_EQ(mask_failures, 0);
    EXPECT_EQ(register_failures, 0);
}

// The axis starts at -n*pitch/2 and steps by pitch. For n=3 and pitch 2 that gives -3, -1, 1, and
// a single point sits half a pitch below zero. An n of zero or less gives an empty axis.
TEST(SmallMembers, XAxisIsCentredOnZero) {
    struct axis_case {
        int n;
        double pitch;
        std::vector<double> expected;
    };
    const axis_case cases[] = {
        {4, 0.5, {-1.0, -0.5, 0.0, 0.5}},
        {3, 2.0, {-3.0, -1.0, 1.0}},
        {1, 0.25, {-0.125}},
        {0, 0.5, {}},
        {-2, 0.5, {}},
    };
    for (const axis_case& c : cases)
        EXPECT_EQ(laserclient_cmd::make_x_axis(c.n, c.pitch), c.expected) << c.n;
}

}  // namespace
