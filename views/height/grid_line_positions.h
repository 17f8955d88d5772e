// Where the height chart draws its dashed grid: `divisions` lines, the first one whole step
// below the upper end of the visible range, then one truncated step further each.
#pragma once

#include <QVector>

QVector<double> gridLinePositions(double lower, double upper, int divisions);
