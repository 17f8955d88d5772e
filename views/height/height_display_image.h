// The height image as the chart shows it: at most maxSide x maxSide pixels, area-averaged from
// the full image, which a batch of 30,000 profiles makes far larger than any screen. A tick
// redraws only the picture rows its new image rows fall in, so its cost does not grow with the
// batch.
#pragma once

#include <opencv2/core/mat.hpp>

#include "views/height/black_image_buffer.h"

class HeightDisplayImage {
  public:
    static constexpr int maxSide = 2048;

    // A black picture for an image of `rows` x `cols`.
    void reset(int rows, int cols);
    // Redraws the picture rows that image rows [first, end) fall in, from `image`, which has
    // the size given to reset.
    void update(const cv::Mat& image, int first, int end);

    const cv::Mat& picture() const { return small.image(); }

  private:
    // Picture rows [pictureFirst, pictureEnd) from the image rows they cover; bands of picture
    // rows are redrawn side by side.
    void redrawRows(const cv::Mat& image, int pictureFirst, int pictureEnd);

    BlackImageBuffer small;
};
