/*
 * Returns `divisions` lines at whole steps down from `upper`, with the step and each position
 * truncated toward zero, and none for zero or fewer divisions.
 */
#include "views/height/grid_line_positions.h"

QVector<double> gridLinePositions(double lower, double upper, int divisions) {
    QVector<double> positions;
    if (divisions <= 0) return positions;
    const int step = static_cast<int>((upper - lower) / divisions);
    for (int k = 1; k <= divisions; ++k) {
        positions.append(static_cast<int>(upper - static_cast<double>(step) * k));
    }
    return positions;
}
