/*
 * Resizes a height map by working out once, in the constructor, which source index and weights
 * each output column and each output row reads. It then builds any requested block of output rows
 * in three passes. First it fetches the distinct source rows the block needs, in contiguous runs.
 * Next it interpolates each of those rows along X to the output width. Last it blends pairs of
 * those rows along Y. rows() and cols() are simply the lengths of the two tap lists.
 */
#include "views/3d/resampled_rows.h"

#include <algorithm>
#include <cmath>

ResampledRows::ResampledRows(const HeightRows& source, double fx, double fy)
    : source_(source), xTaps_(taps(source.cols(), fx)), yTaps_(taps(source.rows(), fy)) {}

std::vector<ResampledRows::Tap> ResampledRows::taps(int sourceSize, double factor) {
    // Rounding uses lrint, so 5 columns at 0.5 give 2; a size or factor of 0 or less gives an
    // empty list.
    const long size = sourceSize > 0 && factor > 0 ? std::lrint(sourceSize * factor) : 0;
    std::vector<Tap> result(static_cast<std::size_t>(std::max(size, 0L)));
    const double step = 1.0 / factor;
    for (std::size_t d = 0; d < result.size(); ++d) {
        // The output cell's centre in source coordinates, in single precision as OpenCV has it;
        // beyond either end the end value is taken.
        float position = static_cast<float>((static_cast<double>(d) + 0.5) * step - 0.5);
        int index = static_cast<int>(std::floor(position));
        float fraction = position - static_cast<float>(index);
        if (index < 0) {
            index = 0;
            fraction = 0.0f;
        }
        // Clamping the last index to stand alone also ensures index + 1 is read only where it
        // exists.
        if (index >= sourceSize - 1) {
            index = sourceSize - 1;
            fraction = 0.0f;
        }
        result[d] = {index, 1.0f - fraction, fraction};
    }
    return result;
}

// first + count must not pass rows(), and out must hold count * cols() floats.
void ResampledRows::copyRows(int first, int count, float* out) const {
    if (count <= 0) return;
    const int sourceCols = source_.cols();
    const int width = cols();
    // The source rows these output rows read, ascending, each fetched and narrowed once. The
    // taps' rows never go back, so a row's successor, when read, is next in the list.
    std::vector<int> needed;
    for (int y = first; y < first + count; ++y) {
        const Tap& tap = yTaps_[static_cast<std::size_t>(y)];
        // Each output row needs its own source row, plus the next one only when that one has a
        // weight.
        for (int row : {tap.index, tap.nextWeight != 0.0f ? tap.index + 1 : tap.index})
            if (needed.empty() || row > needed.back()) needed.push_back(row);
    }
    std::vector<float> fetched(needed.size() * static_cast<std::size_t>(sourceCols));
    // Consecutive rows go in one call: needed {3, 4, 5, 9} becomes rows 3 to 5, then row 9.
    for (std::size_t i = 0; i < needed.size();) {
        std::size_t run = 1;
        while (i + run < needed.size() && needed[i + run] == needed[i] + static_cast<int>(run))
            ++run;
        source_.copyRows(needed[i], static_cast<int>(run), fetched.data() + i * sourceCols);
        i += run;
    }
    std::vector<float> narrowed(needed.size() * static_cast<std::size_t>(width));
    for (std::size_t i = 0; i < needed.size(); ++i) {
        const float* row = fetched.data() + i * sourceCols;
        float* target = narrowed.data() + i * width;
        for (int x = 0; x < width; ++x) {
            const Tap& tap = xTaps_[static_cast<std::size_t>(x)];
            target[x] = tap.nextWeight != 0.0f
                            ? row[tap.index] * tap.weight + row[tap.index + 1] * tap.nextWeight
                            : row[tap.index];
        }
    }
    std::size_t slot = 0;
    for (int y = first; y < first + count; ++y) {
        const Tap& tap = yTaps_[static_cast<std::size_t>(y)];
        while (needed[slot] != tap.index) ++slot;
        const float* upper = narrowed.data() + slot * width;
        float* target = out + static_cast<std::size_t>(y - first) * width;
        if (tap.nextWeight == 0.0f) {
            std::copy(upper, upper + width, target);
            continue;
        }
        const float* lower = upper + width;
        for (int x = 0; x < width; ++x)
            target[x] = upper[x] * tap.weight + lower[x] * tap.nextWeight;
    }
}
