// The height view's image: one gray row per stored batch row, converted incrementally as the
// batch thread stores rows. Driven by the view's tick; tests drive it without a window.
#pragma once

#include <opencv2/core/mat.hpp>

#include "views/height/black_image_buffer.h"

class LinelaserClient;

class HeightImageFeed {
  public:
    // A black image of `lines` rows by `width` columns; nothing converted yet.
    void reset(int lines, int width);
    void forgetConverted() { convertedRows = 0; }

    // One tick's work after the batch-mode test: converts the rows stored since the last call,
    // read in the client's store. `batchPoints` is the sensor's batch-size register, `width`
    // the profile width. True when new rows went into the image.
    bool convertNewRows(LinelaserClient& client, int batchPoints, int width);

    const cv::Mat& image() const { return gray.image(); }
    int converted() const { return convertedRows; }

  private:
    BlackImageBuffer gray;
    int convertedRows = 0;
};
