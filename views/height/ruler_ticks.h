// What a ruler of the pixel inspector draws for a range of pixel indices: ticks on up to five
// subdivision levels of a 1-2-5 scale chosen so that labels never crowd, the labels of the
// major ticks, and the index under the pointer.
#pragma once

#include <QString>
#include <QVector>

struct RulerTick {
    int pos;        // pixels along the ruler
    int length;     // pixels, from the inner edge
    QString label;  // empty: no label
};

struct RulerGeometry {
    int length;      // pixels along the ruler
    int thickness;   // pixels across it
    int fontHeight;  // pixels
};

// Ticks for indices lower..upper (upper below lower on the vertical ruler, whose indices are
// kept negated); none when the two are equal.
QVector<RulerTick> rulerTicks(double lower, double upper, double size, RulerGeometry ruler);
// "%d" of the whole value; multiples of 1000 from 2000 on (either sign) as "2k", "-3k".
QString rulerLabel(double value);
// The index under pointer position p for inc pixels per index, halves rounding up.
int rulerPointerIndex(double p, double inc, double lower);
