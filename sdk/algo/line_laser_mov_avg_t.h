// The temporal moving average of the image-fusion namespace, on single-precision profiles.
#pragma once

#include <memory>
#include <vector>

#include "sdk/algo/mov_avg_t.h"

namespace line_laser {

class MovAvgT {
  public:
    // As ::MovAvgT::process, with the vector's size as the count.
    virtual int process(std::vector<float>& values) = 0;

  protected:
    ~MovAvgT() = default;
};

class MovAvgTImpl final : public MovAvgT {
  public:
    MovAvgTImpl(int width, int frames);

    int process(std::vector<float>& values) override;

  private:
    ::MovAvgTImpl filter;
};

std::shared_ptr<MovAvgT> createMovAvgT(int width, int frames);

}  // namespace line_laser
