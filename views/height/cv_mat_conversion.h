// Conversions of OpenCV matrices into Qt images for display.
#pragma once

#include <QImage>
#include <QPixmap>
#include <opencv2/core/mat.hpp>

namespace CVS {

// 8-bit matrices of one, three (BGR) or four channels. A one- or four-channel result shares the
// matrix's pixels, so it is valid only while the matrix lives unchanged; a three-channel result
// is a copy with red and blue exchanged. Any other type gives a null image and a warning.
QImage cvMatToQImage(const cv::Mat& mat);
// The same conversion into a pixmap that owns its pixels.
QPixmap cvMatToQPixmap(const cv::Mat& mat);

}  // namespace CVS
