// The processor's recent resampled profiles for the temporal median, oldest first, kept in
// single precision as a ring of rows (one profile per row, its columns side by side), so that
// the median along time runs over many columns at once.
#pragma once

#include <vector>

class temporal_median_history {
  public:
    explicit temporal_median_history(int width);

    int size() const { return count; }
    void clear() { count = 0; }
    // Appends a profile of `width` values. Storage grows only when the history is longer
    // than it ever was.
    void push_back(const double* profile);
    void pop_front();

    // As profile_smoothing::temporal_median on the same history: with a depth of 2 or more
    // and at least as many profiles, filters every column along time with the median of depth
    // entries (raised by 1 when even), keeps the filtered values, and writes the middle entry
    // to `output` (width values). Otherwise does nothing.
    void filter(double* output, int depth);

  private:
    float* row(int k) {
        return storage.data() + static_cast<std::size_t>((first + k) % capacity) * width;
    }
    void grow();
    void filter_columns(int window);
    void filter_columns_one_by_one(int window);

    int width;
    int capacity = 0;  // rows
    int first = 0;     // slot of the oldest row
    int count = 0;
    std::vector<float> storage;
    std::vector<float*> rows;  // this call's rows, oldest first
    std::vector<float> column, filtered;
};
