/*
 * Reads twelve imaging settings from the client in the panel's order through one generic lambda,
 * storing each in its optional field. The && chain stops at the first nonzero return, which sets
 * failed.
 */
#include "views/camera/imaging_settings_reading.h"

#include <type_traits>

#include "app/client/client_direction.h"
#include "app/client/linelaser_client.h"

namespace {


}  // namespace

ImagingSettingsReading readImagingSettings(LinelaserClient& client) {
    ImagingSettingsReading reading;
    // Stores the item and says whether the reading goes on.
    const auto read = [&client, &reading](auto& field, auto getter) {
        // The optional's value_type gives the type the client's pointer expects, for example
        // std::uint8_t for fillCount and bool for transparency, zero-initialised.
        typename std::remove_reference_t<decltype(field)>::value_type value{};
        if ((client.*getter)(clientDirection::read, &value) != 0) {
            reading.failed = true;
            return false;
        }
        field = value;
        return true;
    };
    using C = LinelaserClient;
    // Short-circuiting ends the chain early: if the gain read fails, exposureStep and every later
    // field stay empty.
    read(reading.zRange, &C::cmosZRange) && read(reading.hdrRange, &C::hdrRange) &&
        read(reading.gain, &C::cmosGain) && read(reading.exposureStep, &C::exposureTime) &&
        read(reading.laserExposureUs, &C::laserExposureTime) &&
        read(reading.laserPowerMode, &C::laserPowerControl) &&
        read(reading.peakThreshold, &C::cmosThreshold) &&
        read(reading.fillCount, &C::autoCompleteNum) &&
        read(reading.peakSelection, &C::peakSelection) &&
        read(reading.imagingMode, &C::imagingMode) && read(reading.exposureCount, &C::manyTimes) &&
        read(reading.transparency, &C::transparency);
    return reading;
}
