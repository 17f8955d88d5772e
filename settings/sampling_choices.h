// The sampling rates the trigger page offers: their texts, which entry stands for the rate the
// sensor reports, and the rate a chosen text asks for.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace samplingChoices {

// The last entry: the head's own maximum rate, in the interface language.
QString maximumEntry();

// "3.5KHZ" from 1000 Hz on, "500HZ" below, with at most six significant digits.
QString rateText(int hz);
// One text per rate in order, then maximumEntry().
QStringList entries(const std::vector<int>& rates);
// The entry for the rate read back from the sensor, which the sensor's whole-microsecond
// period rounds: the first rate within 4 Hz of it, else the rate below the first higher one
// (-1 when none is below), else maximumEntry()'s index.
int selectedEntry(const std::vector<int>& rates, int currentHz);
// The rate a rate text names ("7.7KHZ" gives 7700); 0 when it names none.
int rateOfText(QString text);

}  // namespace samplingChoices
