/*
 * Computes one zoom step of a visible axis range by moving both ends by step, and clamps zooming
 * out at the lower limit.
 */
#include "views/height/height_chart_zoom.h"

QCPRange heightZoomedIn(const QCPRange& visible, double step) {
    return QCPRange(visible.lower + step, visible.upper - step);
}

QCPRange heightZoomedOut(const QCPRange& visible, double step, double min, double max) {
    double lower = visible.lower - step;
    double upper = visible.upper + step;
    double d = 0;
    // Visible 2..10, step 3, min 0: lower -1, upper 13, d = -1, giving 0..12 with the width of 12
    // kept.
    if (lower < min) {
        d = lower - min;
        lower = min;
        upper = upper + d;
    }
    if (d != 0 && upper > max) {
        d = upper - max;
        upper = max;
        lower = lower - d;
    }
    return QCPRange(lower, upper);
}
