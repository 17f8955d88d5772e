// The [d3dy] group of settings.ini: the stored part of the height-map filter's settings.
#pragma once

#include "app/ini_settings.h"
#include "views/3d/d3dy_params.h"

// Reads "open" (any non-zero number is on) and the window, factor, radius, run and
// interpolation keys into params; an absent key gives its default. The tolerance and the slope
// limit are not read: they come from the sensor.
void readD3dySettings(D3dyParams& params, IniSettings& store);

// Writes "open" as "1" or "0", then the window, the tolerance (only when withDz is set), the
// factor, the radius, the run and the interpolation, each with 7 decimals ("32.0000000").
void writeD3dySettings(const D3dyParams& params, IniSettings& store, bool withDz);
