// Start-up, finish and version of the kit's C interface.
#include <vector>

#include "corvane/trq5_api.h"
#include "sdk/api/device_lookup.h"
#include "sdk/api/sdk_log.h"
#include "sdk/net/sdk_tools.h"

namespace {

// Set until the first successful TRQ5_Initialize; never set again. Callers start the kit
// from one thread before they open devices, so a plain flag does.
bool kit_not_started = true;

int refuse_when_devices_open() {
    return get_client_manager().count() != 0 ? TRQ5_ERR_ALREADY_OPEN : TRQ5_OK;
}

}  // namespace

int TRQ5_Initialize(void) {
    if (!kit_not_started) return TRQ5_OK;
    // Cleared only once the socket library runs, so that a failed start is tried again.
    get_client_manager().init_winsock();
    kit_not_started = false;
    return refuse_when_devices_open();
}

int TRQ5_Initialize_NoSock(void) { return refuse_when_devices_open(); }

int TRQ5_Initialize_Config(uint8_t no_socket, uint8_t log) {
    if (no_socket != 0)
        TRQ5_Initialize_NoSock();
    else
        TRQ5_Initialize();
    set_sdk_log(get_sdk_tools(), log != 0);
    return TRQ5_OK;
}

int TRQ5_2_Initialize(void) { return TRQ5_Initialize_Config(0, 0); }

int TRQ5_Finalize(void) {
    get_client_manager().clear();
    return TRQ5_OK;
}

TRQ5_VERSION_INFO TRQ5_GetVersion(void) {
    const std::vector<int> numbers = sdk_tools::get_version(sdk_tools::get_exe_dir());
    return TRQ5_VERSION_INFO{numbers.at(0), numbers.at(1), numbers.at(2), numbers.at(3)};
}

const uint8_t* TRQ5_2_GetVersion(void) {
    static uint8_t version_bytes[4];
    const TRQ5_VERSION_INFO version = TRQ5_GetVersion();
    version_bytes[0] = static_cast<uint8_t>(version.major_number);
    version_bytes[1] = static_cast<uint8_t>(version.minor_number);
    version_bytes[2] = static_cast<uint8_t>(version.revision_number);
    version_bytes[3] = static_cast<uint8_t>(version.build_number);
    return version_bytes;
}
