// Axis limits of the QCustomPlot profile chart. The connection dialog sets them from its
// connect thread after every connection attempt while the chart reads them on the GUI thread:
// both go through one mutex, and readers take a copy.
#pragma once

struct ProfileChartLimits {
    double zMax = 4.0;
    double zMin = -4.0;
    double xMax = 6.0;
    double xMin = -6.0;
    double xStep = 0.5;  // taken off the visible span per zoom-in step, at each end
    double zStep = 0.5;
    double zZoomLevels = 5.0;  // zoom-in steps allowed
    double xZoomLevels = 6.0;
    double xDivisions = 8.0;  // tick divisions of the visible range
    double zDivisions = 8.0;
};

// X limits -x..x with their zoom step: (x - 10000) / 6 above 10000, else 500.
void setXLimits(double x);
// Z limits -z..z with their zoom step: (z - 10000) / 5 above 10000, else 500.
void setZLimits(double z);
ProfileChartLimits profileChartLimits();
