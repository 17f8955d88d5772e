// What the client tells the pages about the connected sensor and the kit: versions, names,
// pitches, rates and widths.
#include <cstdio>

#include "app/client/client_direction.h"
#include "app/client/linelaser_client.h"
#include "app/client/setting_conversions.h"
#include "corvane/trq5_api.h"
#include "sdk/api/trq5_private.h"

namespace {

constexpr int firstFirmwareRegister = 0;   // selects register 134
constexpr int laterFirmwareRegisters = 1;  // selects registers 135 and 166
// Room for the kit's 16-character texts and their end.
constexpr int kitTextSize = 32;

// The value is cast to unsigned so a negative value prints as hex digits rather than with a minus
// sign. For example, 0x12 gives "12" and -1 gives "ffffffff". No leading zeros are added.
QString hexText(std::int32_t reg) { return QString::number(static_cast<std::uint32_t>(reg), 16); }

}  // namespace

// On a read, *mm is changed only when the kit returns TRQ5_OK, so a failed read leaves the
// caller's value as it was.
int LinelaserClient::xPitch(int set, double* mm) {
    if (set == clientDirection::write)
        return TRQ5_SetXpitch(deviceId, settingConversions::unitsOfMm(*mm));
    std::uint32_t units = 0;
    const int code = TRQ5_GetXpitch(deviceId, &units);
    if (code == TRQ5_OK) *mm = settingConversions::mmOfUnits(units);
    return code;
}

// The Y interval is used only when both reads succeed and the interval is on. Otherwise, for
// example with the interval off, the xPitch stored in deviceInfo is returned under deviceMutex.
double LinelaserClient::yPitch() {
    bool intervalOn = false;
    double interval = 0.0;
    if (yIntervalOn(clientDirection::read, &intervalOn) == TRQ5_OK && intervalOn &&
        yInterval(clientDirection::read, &interval) == TRQ5_OK)
        return interval;
    std::lock_guard<std::mutex> lock(deviceMutex);
    return deviceInfo.xPitch;
}

double LinelaserClient::zNullValue() { return TRQ5_GetZNullDataMM(); }

int LinelaserClient::realMaxHz() { return trq5_pri_get_real_max_hz(deviceId); }

int LinelaserClient::samplingFrequencies(std::vector<int>* rates) {
    return frequency_choices(deviceId, rates);
}

// Both calls write into register166, so the second value wins. Any nonzero code returns at once
// and leaves *text unchanged. Registers 0x1, 0x2 and 0xa give the text "1.2.a".
int LinelaserClient::firmwareVersion(QString* text) {
    std::int32_t register134 = 0;
    std::int32_t register135 = 0;
    std::int32_t register166 = 0;
    if (const int code = trq5_pri_get_firmware_versions(deviceId, firstFirmwareRegister,
                                                        &register134, &register166))
        return code;
    if (const int code = trq5_pri_get_firmware_versions(deviceId, laterFirmwareRegisters,
                                                        &register135, &register166))
        return code;
    *text = hexText(register134) + '.' + hexText(register135) + '.' + hexText(register166);
    return TRQ5_OK;
}

// Besides filling *text, this prints the version to standard output and always returns TRQ5_OK.
int LinelaserClient::sdkVersion(QString* text) {
    const TRQ5_VERSION_INFO version = TRQ5_GetVersion();
    std::printf("test_TRQ5_GetVersion = %d.%d.%d.%d \n", version.major_number, version.minor_number,
                version.revision_number, version.build_number);
    *text = QString("%1.%2.%3.%4")
                .arg(version.major_number)
                .arg(version.minor_number)
                .arg(version.revision_number)
                .arg(version.build_number);
    return TRQ5_OK;
}

// The outputs are swapped relative to the kit's arguments: first receives the head serial and
// second the controller serial. The zeroed buffers keep shorter texts terminated.
int LinelaserClient::serialNumber(QString* first, QString* second) {
    char controller[kitTextSize] = {};
    char head[kitTextSize] = {};
    if (const int code = TRQ5_GetSerialNumber(deviceId, controller, head)) return code;
    *first = QString::fromLatin1(head);
    *second = QString::fromLatin1(controller);
    return TRQ5_OK;
}

int LinelaserClient::headModel(QString* text) {
    char model[kitTextSize] = {};
    if (const int code = TRQ5_GetHeadModel(deviceId, model)) return code;
    *text = QString::fromLatin1(model);
    return TRQ5_OK;
}

int LinelaserClient::takeWarning() { return trq5_pri_take_warning(deviceId); }

// Each call asks the kit again, and readProfile calls it once for every profile it stores.
int LinelaserClient::profileWidth() { return trq5_pri_get_point_counts(deviceId).profile_points; }

int LinelaserClient::imageWidth() { return trq5_pri_get_point_counts(deviceId).camera_columns; }
