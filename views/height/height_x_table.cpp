/*
 * Holds the millimetre position of each chart column: the constructor lays out the default centred
 * grid, assign replaces it with a sensor grid, and atColumn scales a chart column onto the grid's
 * entry count.
 */
#include "views/height/height_x_table.h"

HeightXTable::HeightXTable() : entries(chartColumns) {
    for (int i = 0; i < chartColumns; ++i) entries[i] = i * 0.004;
    const double centre = entries.back() / 2;
    for (double& x : entries) x -= centre;
}

bool HeightXTable::assign(const QVector<double>& x) {
    if (x.size() < 2) return false;
    if (x.first() == 0.0 && x.last() == 0.0) return false;
    entries.assign(x.begin(), x.end());
    return true;
}

double HeightXTable::atColumn(double column) const {
    int c = 0;
    if (column >= chartColumns) {
        c = chartColumns - 1;
    } else if (column > 0) {
        c = static_cast<int>(column);
    }
    // Fractions are truncated and NaN reads column 0; with a 2048-entry grid, column 1000.7 reads
    // entry 1000 * 2048 / 4096 = 500.
    const long long index = static_cast<long long>(c) * size() / chartColumns;
    return entries[static_cast<std::size_t>(index)];
}

double HeightXTable::entry(int i) const {
    return i >= 0 && i < size() ? entries[static_cast<std::size_t>(i)] : 0.0;
}

int HeightXTable::labelDecimals() const { return entries.front() == 0.0 ? 0 : 3; }

HeightXTable& heightXTable() {
    static HeightXTable table;
    return table;
}
