// What the client learns about the sensor when it connects; the profile, height and 3D views
// read it.
#pragma once

#include <QString>

struct DeviceInfo {
    QString modelText;           // head model, at most 15 characters
    double gapSlopeLimit = 0.0;  // the slope limit of the kit's gap filling
    double zMax = 6.0;           // mm
    double zMin = -6.0;          // mm
    double xPitch = 200.0;       // mm between neighbouring profile points
    double halfWidth = 8.0;      // mm: half the measuring width
};
