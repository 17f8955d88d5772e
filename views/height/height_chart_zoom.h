// One zoom step of a height chart axis: in takes `step` off both ends of the visible range; out
// adds it back and pushes a range that crosses the lower limit back inside it.
#pragma once

#include <qcustomplot.h>

QCPRange heightZoomedIn(const QCPRange& visible, double step);
// The upper limit is only checked after the lower one had to be corrected.
QCPRange heightZoomedOut(const QCPRange& visible, double step, double min, double max);
