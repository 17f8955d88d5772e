// The IO-status thread against an emulated sensor: the IO word's bits, the encoder and the
// trigger counter, and what a failed poll keeps. Addresses 127.0.21.40 to 127.0.21.49.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <mutex>

#include "acquisition_support.h"
#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "app/client/io_word.h"
#include "sdk/net/sensor_registers.h"
#include "support/client_fixture.h"

namespace {

IoStatus io_status(LinelaserClient& client) { return client.copyIoStatus(); }

// The IO thread under test, with a marker in the encoder register to tell its polls apart.
class io_fixture : public client_fixture {
  public:
    explicit io_fixture(const char* address, int timeout_ms = answer_timeout_ms)
        : client_fixture(address) {
        EXPECT_EQ(connect(), 0);
        set_command_timeout(timeout_ms);
        EXPECT_EQ(client.startIoStatusThread(), 1);
    }

    // Returns once a whole poll has begun after this call: the poll that read the second
    // marker started after the one that read the first had ended.
    bool wait_fresh_poll() {
        for (int round = 0; round < 2; ++round) {
            const int marker = ++marker_;
            sensor.state().set_register(clientRegisters::encoderCount, marker);
            if (!pump_until([&] { return io_status(client).encoderValue == marker; })) return false;
        }
        return true;
    }

  private:
    int marker_ = 1000;
};

struct word_case {
    std::uint16_t word;
    std::uint8_t start;
    std::uint8_t stop;
    std::array<std::uint8_t, 3> pins;  // A, B, Z
};

TEST(IoStatusThread, DecodesTheIoWordAndReadsEncoderAndTriggerCounter) {
    io_fixture fixture("127.0.21.40");
    fixture.sensor.state().set_register(clientRegisters::batchCounter, 77);
    // An input is active while its bit is clear: start bit 14, stop 13, A 8, B 9, Z 10.
    const word_case cases[] = {
        {0xFF00, 0, 0, {0, 0, 0}},
        {0x0000, 1, 1, {1, 1, 1}},
        {0xBF00, 1, 0, {0, 0, 0}},
        {0xDF00, 0, 1, {0, 0, 0}},
        {0xFE00, 0, 0, {1, 0, 0}},
        {0xFD00, 0, 0, {0, 1, 0}},
        {0xFB00, 0, 0, {0, 0, 1}},
        {0xA0FF, 1, 0, {1, 1, 1}},
        // The other bits mean nothing.
        {0x6700, 0, 0, {0, 0, 0}},
        {0x98FF, 1, 1, {1, 1, 1}},
    };
    for (const word_case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word);
        fixture.sensor.state().set_io_status(c.word, 0x12345678);
        ASSERT_TRUE(fixture.wait_fresh_poll());
        const IoStatus status = io_status(fixture.client);
        EXPECT_EQ(status.measureStart, c.start);
        EXPECT_EQ(status.measureStop, c.stop);
        for (int pin = 0; pin < 3; ++pin) EXPECT_EQ(status.pins[pin], c.pins[pin]) << pin;
        for (int pin = 3; pin < IoStatus::pinCount; ++pin) EXPECT_EQ(status.pins[pin], 0) << pin;
        EXPECT_EQ(status.batchCount, 77);
    }
}

TEST(IoStatusThread, AFailedReadEndsThePollAndKeepsWhatWasStored) {
    io_fixture fixture("127.0.21.41", client_fixture::silent_timeout_ms);
    emulator::sensor_emulator& sensor = fixture.sensor;
    sensor.state().set_io_status(0xBF00, 0);  // measure start
    sensor.state().set_register(clientRegisters::batchCounter, 5);
    ASSERT_TRUE(fixture.wait_fresh_poll());
    const int encoder = io_status(fixture.client).encoderValue;

    // The encoder read fails: the word of the same poll is stored, the counter after it not.
    emulator::fault no_encoder{emulator::fault_kind::wrong_register, read_command,
                               clientRegisters::encoderCount};
    no_encoder.times = -1;
    sensor.inject(no_encoder);
    // A poll already past its encoder read still reads the counter; two encoder reads later
    // that poll is over, and the new values can only meet polls whose encoder read fails.
    sensor.clear_traffic();
    ASSERT_TRUE(wait_frames(sensor, read_command, clientRegisters::encoderCount, 2));
    sensor.state().set_io_status(0xDF00, 0);  // measure stop
    sensor.state().set_register(clientRegisters::encoderCount, 9999);
    sensor.state().set_register(clientRegisters::batchCounter, 6);
    ASSERT_TRUE(pump_until([&] { return io_status(fixture.client).measureStop == 1; }));
    sensor.clear_traffic();
    ASSERT_TRUE(wait_frames(sensor, read_command, clientRegisters::encoderCount, 2));
    IoStatus status = io_status(fixture.client);
    EXPECT_EQ(status.measureStart, 0);
    EXPECT_EQ(status.encoderValue, encoder);
    EXPECT_EQ(status.batchCount, 5);
    EXPECT_EQ(count_frames(sensor, read_command, clientRegisters::batchCounter), 0);

    // The word's read fails as well: nothing of the poll is stored.
    emulator::fault short_word{emulator::fault_kind::short_reply, read_command,
                               sensor_registers::io_status};
    short_word.value = 10;
    short_word.times = -1;
    sensor.inject(short_word);
    sensor.state().set_io_status(0x0000, 0);
    sensor.clear_traffic();
    ASSERT_TRUE(wait_frames(sensor, read_command, sensor_registers::io_status, 3));
    status = io_status(fixture.client);
    EXPECT_EQ(status.measureStart, 0);
    EXPECT_EQ(status.measureStop, 1);
    EXPECT_EQ(status.pins[0], 0);
    EXPECT_EQ(status.encoderValue, encoder);
    EXPECT_EQ(count_frames(sensor, read_command, clientRegisters::encoderCount), 0);
}

TEST(IoStatusThread, ItsStartClearsTheCountersAndPinsButNotTheMeasureFlags) {
    client_fixture fixture("127.0.21.42");
    ASSERT_EQ(fixture.connect(), 0);
    fixture.set_command_timeout(client_fixture::silent_timeout_ms);
    LinelaserClient& client = fixture.client;
    {
        IoStatus status;
        status.encoderValue = 5;
        status.batchCount = 6;
        status.measureStart = 1;
        status.measureStop = 1;
        for (std::uint8_t& pin : status.pins) pin = 1;
        ClientTestAccess(client).setIoStatus(status);
    }
    // No poll succeeds, so what the start left stays.
    emulator::fault no_word{emulator::fault_kind::short_reply, read_command,
                            sensor_registers::io_status};
    no_word.value = 10;
    no_word.times = -1;
    fixture.sensor.inject(no_word);
    fixture.sensor.clear_traffic();
    ASSERT_EQ(client.startIoStatusThread(), 1);
    ASSERT_TRUE(wait_frames(fixture.sensor, read_command, sensor_registers::io_status, 1));
    const IoStatus status = io_status(client);
    EXPECT_EQ(status.encoderValue, 0);
    EXPECT_EQ(status.batchCount, 0);
    for (int pin = 0; pin < IoStatus::pinCount; ++pin) EXPECT_EQ(status.pins[pin], 0) << pin;
    EXPECT_EQ(status.measureStart, 1);
    EXPECT_EQ(status.measureStop, 1);
}

}  // namespace
