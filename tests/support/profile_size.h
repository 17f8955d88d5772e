// The size of a profile: its height points and the camera columns they come from.
#pragma once

#include "sdk/algo/profile_processor.h"

constexpr int points = profile_processor::points;
constexpr int columns = profile_processor::columns;
