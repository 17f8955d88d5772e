// The moving average that the height-map filter compares each column with.
#pragma once

#include <vector>

// Replaces every valid value by the mean of the valid values in its window: the window is made
// even (an odd one grows by 1) and spans h = window / 2 values before the index and h - 1 after
// it, indices clamped to the vector's ends. All windows see the values before any replacement.
// Invalid values (within 1e-6 of invalid) stay and never enter a mean. A vector shorter than the
// window, and a window below 1, leave the values as they are.
void movingAverageIgnoringInvalid(std::vector<float>& values, int window, float invalid);
