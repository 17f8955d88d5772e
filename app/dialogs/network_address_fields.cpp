/*
 * Converts the sensor's three network values between four-byte arrays and dotted texts, reading or
 * writing them through LinelaserClient::netAddress with selectors 0, 1 and 2 in order.
 */
#include "app/dialogs/network_address_fields.h"
#include "app/client/client_direction.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "app/client/linelaser_client.h"

namespace {

using AddressBytes = std::array<std::uint8_t, 4>;

// Each byte is widened to unsigned so that it prints as a decimal number.
QString dottedText(const AddressBytes& bytes) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(unsigned{bytes[0]})
        .arg(unsigned{bytes[1]})
        .arg(unsigned{bytes[2]})
        .arg(unsigned{bytes[3]});
}

// Missing parts stay 0, extra parts are ignored, a part that is not a number gives 0, and a larger
// number keeps its low eight bits: "10.0.300" gives 10, 0, 44, 0.
AddressBytes bytesOf(const QString& text) {
    AddressBytes bytes{};
    const QStringList parts = text.split(QLatin1Char('.'));
    for (std::size_t i = 0; i < bytes.size() && static_cast<int>(i) < parts.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(parts[static_cast<int>(i)].toInt(nullptr, 10));
    return bytes;
}

}  // namespace

bool readNetworkTexts(LinelaserClient& client, NetworkTexts& texts) {
    for (std::size_t selector = 0; selector < texts.size(); ++selector) {
        AddressBytes bytes{};
        // A nonzero result counts as failure.
        if (client.netAddress(clientDirection::read, static_cast<int>(selector), bytes.data()) != 0)
            return false;
        texts[selector] = dottedText(bytes);
    }
    return true;
}

bool writeNetworkTexts(LinelaserClient& client, const NetworkTexts& texts) {
    for (std::size_t selector = 0; selector < texts.size(); ++selector) {
        AddressBytes bytes = bytesOf(texts[selector]);
        if (client.netAddress(clientDirection::write, static_cast<int>(selector), bytes.data()) !=
            0)
            return false;
    }
    return true;
}
