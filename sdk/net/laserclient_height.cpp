#include "sdk/net/laserclient_height.h"

// Nothing opens the connection yet.
bool laserclient_height::is_open() const { return false; }
