// Temporal moving average: smooths every column of successive profiles over the last frames,
// leaving invalid samples out and filling them with the mean of the valid ones before.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class MovAvgT {
  public:
    // Filters the first width values in place; returns 0, or -1 with the values unchanged when
    // n is not the width or the filter is off (fewer than 2 frames, or more frames than width).
    virtual int process(double* values, int n) = 0;

  protected:
    // Owners hold the implementation through the factory's shared pointer, which deletes it.
    ~MovAvgT() = default;
};

class MovAvgTImpl final : public MovAvgT {
  public:
    MovAvgTImpl(int width, int frames);

    int process(double* values, int n) override;
    // The same filter on single-precision values (the arithmetic is single precision anyway).
    int process(float* values, int n);

  private:
    template <typename Value>
    int filter(Value* values, int n);

    int width;
    int frames;
    std::vector<float> sums;  // valid samples of the last frames - 1 profiles, per column
    std::vector<int> counts;  // how many of them are valid, per column
    std::int64_t processed = 0;
    std::vector<float> ring;  // frames rows of width samples, invalid at the start
};

std::shared_ptr<MovAvgT> createMovAvgT(int width, int frames);
