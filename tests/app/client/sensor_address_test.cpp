// The kit's address record from the connection dialog's address text and port: the edges of
// each number, and what is refused instead of being cut to its low bits.
#include "app/client/sensor_address.h"

#include <gtest/gtest.h>

#include <QString>
#include <array>
#include <cstdint>

namespace {

using address_bytes = std::array<std::uint8_t, 4>;

TEST(SensorAddress, TakesFourDecimalNumbersUpTo255AndAPortFrom1To65535) {
    const struct {
        const char* ip;
        int port;
        address_bytes address;
        std::uint16_t wirePort;
    } cases[] = {
        {"192.168.1.10", 24691, {192, 168, 1, 10}, 24691},
        {"255.255.255.255", 65535, {255, 255, 255, 255}, 65535},
        {"0.0.0.0", 1, {0, 0, 0, 0}, 1},
        {"10.254.255.1", 80, {10, 254, 255, 1}, 80},
        {"255.0.0.0", 2, {255, 0, 0, 0}, 2},
        {"0.0.0.255", 65534, {0, 0, 0, 255}, 65534},
        // Decimal, not octal: a leading zero changes nothing.
        {"010.001.000.0255", 9, {10, 1, 0, 255}, 9},
    };
    for (const auto& c : cases) {
        TRQ5_ETHERNET_CONFIG out{};
        ASSERT_TRUE(parseSensorAddress(QString::fromUtf8(c.ip), c.port, &out))
            << c.ip << " " << c.port;
        EXPECT_EQ((address_bytes{out.address[0], out.address[1], out.address[2], out.address[3]}),
                  c.address)
            << c.ip;
        EXPECT_EQ(out.port, c.wirePort) << c.ip;
    }
}

TEST(SensorAddress, RefusesWhatWouldReachAnotherAddressAndLeavesTheRecordAlone) {
    const struct {
        const char* ip;
        int port;
    } cases[] = {
        // One above the highest number, in every place.
        {"256.0.0.1", 24691},
        {"1.256.0.1", 24691},
        {"1.0.256.1", 24691},
        {"1.0.0.256", 24691},
        {"1.0.0.00256", 24691},
        // Numbers that wrap: to 1 in 8 bits, to 255 in 32 bits.
        {"1.0.0.257", 24691},
        {"1.0.0.4294967551", 24691},
        {"1.0.0.99999999999999999999", 24691},
        // Not four plain decimal numbers.
        {"1.0.0", 24691},
        {"1.0.0.1.", 24691},
        {"1.0..1", 24691},
        {"", 24691},
        {"1.0.0.-1", 24691},
        {"1.0.0.+1", 24691},
        {"1.0.0. 1", 24691},
        {"1.0.0.1 ", 24691},
        {"1.0.0.0x1", 24691},
        {"1.0.0.1e2", 24691},
        {"1.0.0.١", 24691},  // an Arabic-Indic digit one
        // Ports beside the range.
        {"1.0.0.1", 0},
        {"1.0.0.1", -1},
        {"1.0.0.1", 65536},
        {"1.0.0.1", 65536 + 24691},
    };
    for (const auto& c : cases) {
        TRQ5_ETHERNET_CONFIG out{{7, 7, 7, 7}, 7};
        EXPECT_FALSE(parseSensorAddress(QString::fromUtf8(c.ip), c.port, &out))
            << c.ip << " " << c.port;
        EXPECT_EQ((address_bytes{out.address[0], out.address[1], out.address[2], out.address[3]}),
                  (address_bytes{7, 7, 7, 7}))
            << c.ip << " " << c.port;
        EXPECT_EQ(out.port, 7) << c.ip << " " << c.port;
    }
}

}  // namespace
