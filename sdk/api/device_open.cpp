// Opening and closing a device through the C interface.
#include <cstdint>

#include "corvane/trq5_api.h"
#include "sdk/api/device_opener.h"

namespace {
// The second family's sensors serve commands on this port.
constexpr std::uint16_t fixed_command_port = 7;
}  // namespace

int TRQ5_EthernetOpen(int id, const TRQ5_ETHERNET_CONFIG* config) {
    TRQ5_Initialize();
    return device_opener::open(id, *config);
}

int TRQ5_CommunicationClose(int id) { return device_opener::close(id); }

int TRQ5_2_EthernetOpen(int id, const uint8_t* address) {
    TRQ5_ETHERNET_CONFIG config{{address[0], address[1], address[2], address[3]},
                                fixed_command_port};
    return TRQ5_EthernetOpen(id, &config);
}

int TRQ5_2_CommClose(int id) { return TRQ5_CommunicationClose(id); }
