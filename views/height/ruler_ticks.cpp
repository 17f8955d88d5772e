/*
 * Works out ruler ticks: a major step is taken from the 1-2-5 scales. Then five levels, from
 * finest to coarsest, each add their ticks if those lie more than 5 pixels apart. Each level's
 * ticks are longer than the level before, and labels go only on the coarsest level.
 */
#include "views/height/ruler_ticks.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double scales[] = {1,   2,    5,    10,   25,    50,    100,   250,
                             500, 1000, 2500, 5000, 10000, 25000, 50000, 100000};
constexpr int scaleCount = 16;
constexpr double subdivisions[] = {1, 5, 10, 50, 100};
constexpr int levelCount = 5;

int nearest(double x) { return static_cast<int>(std::floor(x + 0.5)); }

// The first scale whose major ticks leave room for two labels between them.
int scaleIndex(double inc, double textSize) {
    for (int i = 0; i < scaleCount; ++i) {
        if (scales[i] * std::abs(inc) > 2 * textSize) return i;
    }
    return scaleCount - 1;
}

bool labelled(double spacing, int fontHeight, int n, double value) {
    // Majors more than 6 font heights apart are all labelled, those more than 3 apart every second
    // one, and closer ones every fourth, counted from the first tick; 0 is always labelled.
    return (spacing > 6 * fontHeight || n % 2 == 0 || value == 0) &&
           (spacing > 3 * fontHeight || n % 4 == 0 || value == 0);
}

}  // namespace

QVector<RulerTick> rulerTicks(double lower, double upper, double size, RulerGeometry ruler) {
    QVector<RulerTick> ticks;
    if (upper == lower) return ticks;
    const double inc = ruler.length / (upper - lower);
    const int digits = QString::asprintf("%d", static_cast<int>(std::ceil(size))).size();
    // Labels are sized as digits × font height + 1: for size 1280 and a 10-pixel font that is 41
    // pixels, so major ticks need more than 82 pixels between them.
    const double textSize = digits * ruler.fontHeight + 1;
    const int i = scaleIndex(inc, textSize);
    const double first = std::min(lower, upper);
    const double last = std::max(lower, upper);
    int length = 0;
    for (int d = levelCount - 1; d >= 0; --d) {
        // At scale 2, the level that would step by 0.4 steps by 1 instead.
        const double step = (i == 1 && d == 1) ? 1 : scales[i] / subdivisions[d];
        if (step * std::abs(inc) <= 5) continue;
        length = std::max(length + 1, ruler.thickness / (d + 1) - 1);
        const double start = std::floor(first / step) * step;
        const int count =
            static_cast<int>(std::round((std::ceil(last / step) * step - start) / step));
        const double spacing = std::abs(inc * scales[i]);
        for (int n = 0; n <= count; ++n) {
            const double v = start + n * step;
            RulerTick tick{nearest((v - lower) * inc + 1e-12), length, QString()};
            if (d == 0 && labelled(spacing, ruler.fontHeight, n, v)) tick.label = rulerLabel(v);
            ticks.append(tick);
        }
    }
    return ticks;
}

QString rulerLabel(double value) {
    const int m = static_cast<int>(value);
    if (std::abs(m) < 2000 || m % 1000 != 0) return QString::asprintf("%d", m);
    return QString::asprintf("%dk", m / 1000);
}

int rulerPointerIndex(double p, double inc, double lower) { return nearest(p / inc + lower - 0.5); }
