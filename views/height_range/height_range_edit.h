// One edit of a height display range in the height range dialog, as the height view and the 3D
// windows run it: the dialog opens with the device's height limits and the range in use, and
// whatever it holds when it closes, accepted or not, is the edited range.
#pragma once

#include <cstdint>

class QWidget;

struct EditedHeightRange {
    double min = 0.0;
    double max = 0.0;
    // The time-axis rows of the dialog's hidden boxes.
    std::uint16_t rowFirst = 0;
    std::uint16_t rowLast = 0;
};

enum class HeightRamp { gray, colour };

// Where the bar's markers stand when the dialog opens. A range handed over before the limits
// moves no marker, so with atBarStart they keep the rows the bar starts with; the spin boxes
// show the range either way.
enum class RangeMarkers { onRange, atBarStart };

// Runs the dialog over `parent` (null: a window of its own) from the range low..high.
EditedHeightRange editHeightRange(QWidget* parent, HeightRamp ramp, double low, double high,
                                  RangeMarkers markers);
