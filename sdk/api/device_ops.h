// The device operations object of the interface layer: declared beside the command connection
// that holds it, with what its setting translation passes around.
#pragma once

#include "sdk/api/scope_guard.h"
#include "sdk/api/setting_value.h"
#include "sdk/net/device_ops.h"
