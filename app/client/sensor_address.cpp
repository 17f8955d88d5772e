/*
 * Builds the kit's address record from the dialog's dotted address text and port. Every number is
 * checked before anything reaches the output record.
 */
#include "app/client/sensor_address.h"

#include <QStringList>
#include <cstdint>

namespace {

constexpr int addressParts = 4;
constexpr unsigned highestPart = 255;
constexpr int highestPort = 65535;

bool parsePart(const QString& text, std::uint8_t* value) {
    if (text.isEmpty()) return false;
    // Only ASCII digits pass, so text such as "+1" or " 1" is refused before conversion.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    bool ok = false;
    const unsigned number = text.toUInt(&ok, 10);
    if (!ok || number > highestPart) return false;
    *value = static_cast<std::uint8_t>(number);
    return true;
}

}  // namespace

bool parseSensorAddress(const QString& ip, int port, TRQ5_ETHERNET_CONFIG* out) {
    const QStringList parts = ip.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != addressParts || port < 1 || port > highestPort) return false;
    // The record is built locally so that a failure at a later part leaves `out` untouched. For
    // example, "10.0.0.x" fails at part 4 after parts 1 to 3 were already parsed.
    TRQ5_ETHERNET_CONFIG parsed{};
    for (int i = 0; i < addressParts; ++i)
        if (!parsePart(parts[i], &parsed.address[i])) return false;
    parsed.port = static_cast<std::uint16_t>(port);
    *out = parsed;
    return true;
}
