// Millimetres of the height chart's columns. The chart always counts 4096 columns; the sensor's
// X grid may hold fewer points (X binning, a region of interest), so column c reads entry
// c * n / 4096 of an n-entry grid.
#pragma once

#include <QVector>
#include <vector>

class HeightXTable {
  public:
    static constexpr int chartColumns = 4096;

    // The default grid: 4096 points 0.004 mm apart, centred on 0 (-8.19 to 8.19 mm).
    HeightXTable();

    // Takes a sensor's X grid (mm). A grid of fewer than two points, or one whose first and
    // last points are both exactly 0 (no grid read yet), is refused and false returned.
    bool assign(const QVector<double>& x);
    // The millimetres of a chart column; columns outside 0..4095 read the nearest end.
    double atColumn(double column) const;
    // The grid's own entry i; 0 outside it.
    double entry(int i) const;
    int size() const { return static_cast<int>(entries.size()); }
    // Tick labels show whole numbers when the grid starts at exactly 0 (a grid of indices).
    int labelDecimals() const;

  private:
    std::vector<double> entries;
};

// The table that every height chart of the process shares; GUI thread only.
HeightXTable& heightXTable();
