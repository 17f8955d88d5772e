/*
 * Wraps OpenCV matrix pixels in Qt images, choosing the Qt format by the matrix's type.
 */
#include "views/height/cv_mat_conversion.h"

#include <QDebug>

namespace CVS {

QImage cvMatToQImage(const cv::Mat& mat) {
    // step is the row stride in bytes; passing it keeps padded or sub-matrix rows aligned.
    const auto bytesPerLine = static_cast<int>(mat.step);
    switch (mat.type()) {
        case CV_8UC1:
            return QImage(mat.data, mat.cols, mat.rows, bytesPerLine, QImage::Format_Grayscale8);
        case CV_8UC3:
            // rgbSwapped returns a new image, so this result no longer points into the matrix.
            return QImage(mat.data, mat.cols, mat.rows, bytesPerLine, QImage::Format_RGB888)
                .rgbSwapped();
        case CV_8UC4:
            return QImage(mat.data, mat.cols, mat.rows, bytesPerLine, QImage::Format_ARGB32);
        default:
            qWarning() << "CVS::cvMatToQImage() - cv::Mat image type not handled in switch:"
                       << mat.type();
            return QImage();
    }
}

QPixmap cvMatToQPixmap(const cv::Mat& mat) { return QPixmap::fromImage(cvMatToQImage(mat)); }

}  // namespace CVS
