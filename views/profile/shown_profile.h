// The X and Z values (mm) that a profile panel last handed to its plot, taken from the client
// at the sensor's current profile width (at most 4096 points), so that a binned or
// region-limited profile is never padded with points of another width.
#pragma once

#include <QVector>

class LinelaserClient;

class ShownProfile {
  public:
    // `width` zeros, as shown before the first profile.
    explicit ShownProfile(int width);

    // Takes the client's latest profile. False, and nothing changes, in batch mode or when the
    // mode register cannot be read (the plot keeps what it shows), or for an empty profile.
    bool takeLatest(LinelaserClient& client);
    // Takes the client's X values with every height invalid; false for an empty profile.
    bool takeCleared(LinelaserClient& client);

    const QVector<double>& xValues() const { return xs; }
    const QVector<double>& zValues() const { return zs; }

  private:
    // Sizes both buffers to the client's profile width and copies its profile into them.
    bool copyFrom(LinelaserClient& client);

    QVector<double> xs;
    QVector<double> zs;
};
