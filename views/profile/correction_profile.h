// The latest profile as the correction forms take it: a copy of as many points as the sensor's
// profile has, at most the client's 4096.
#pragma once

#include <vector>

// Resizes both vectors and fills them (mm); false when there is no point to copy.
bool copyCorrectionProfile(std::vector<double>& x, std::vector<double>& z);
