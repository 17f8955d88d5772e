// The two tilt-correction areas along X as the plot shows them and the sensor stores them
// (registers 326 to 329, signed, 0.00001 mm).
#pragma once

namespace kvco {

struct laser_correction {
    bool visible = false;     // the plot shows the areas
    double spare = 0.0;       // read by nobody
    double beginLeftX = 0.0;  // mm, area 1
    double beginRightX = 0.0;
    double endLeftX = 0.0;  // mm, area 2
    double endRightX = 0.0;
};

}  // namespace kvco
