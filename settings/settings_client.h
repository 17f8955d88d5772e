// The sensor client that every settings page reads and writes: the process-wide one.
#pragma once

#include "app/client/linelaser_client.h"

namespace settingsClient {

inline LinelaserClient& client() { return LinelaserClient::instance(); }

}  // namespace settingsClient
