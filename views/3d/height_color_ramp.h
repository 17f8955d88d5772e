// The colour ramp of mesh vertices: blue, cyan, green, yellow, red from the lowest height up.
#pragma once

#include <opencv2/core.hpp>

// Fills ramp with a 3 x n 8-bit matrix: row 0 red, row 1 green, row 2 blue; column i is the
// colour of the fraction i / n. The ramp is not linear inside each quarter. Returns 0.
int heightColorRamp(unsigned n, cv::Mat& ramp);
