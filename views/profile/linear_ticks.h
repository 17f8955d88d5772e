// Axis tick values for the profile plot's grid.
#pragma once

#include <QVector>

// n values evenly spaced from min to max, both ends included; none for n below 1, and min
// alone for n = 1.
QVector<float> linearTicks(float min, float max, int n);
