// A client of the test's own, for what the process-wide one may undergo only once: shutdown.
#pragma once

#include "app/client/linelaser_client.h"

class own_client : public LinelaserClient {};
