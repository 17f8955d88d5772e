// Matrix to image conversions: pixel values and layout for each handled type, the row step of a
// sub-matrix, and the refusal of other types.
#include "views/height/cv_mat_conversion.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "support/message_capture.h"

namespace {

TEST(CvMatToQImage, GrayMatrixBecomesGrayImageFollowingTheRowStep) {
    cv::Mat whole(3, 6, CV_8UC1);
    for (int r = 0; r < whole.rows; ++r)
        for (int c = 0; c < whole.cols; ++c) whole.at<unsigned char>(r, c) = 10 * r + c;
    // A cut with a row step wider than its columns, as the camera page cuts its image.
    const cv::Mat cut = whole(cv::Rect(2, 0, 3, 3));

    const QImage image = CVS::cvMatToQImage(cut);
    ASSERT_EQ(image.format(), QImage::Format_Grayscale8);
    ASSERT_EQ(image.size(), QSize(3, 3));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(qGray(image.pixel(c, r)), 10 * r + c + 2) << r << "," << c;

    const QPixmap pixmap = CVS::cvMatToQPixmap(cut);
    whole.setTo(0);  // the pixmap owns its pixels
    EXPECT_EQ(qGray(pixmap.toImage().pixel(2, 1)), 14);
}

TEST(CvMatToQImage, ColourMatricesKeepTheirColours) {
    const cv::Mat bgr(2, 2, CV_8UC3, cv::Scalar(10, 20, 30));  // blue, green, red
    const QImage fromBgr = CVS::cvMatToQImage(bgr);
    EXPECT_EQ(QColor(fromBgr.pixel(1, 1)), QColor(30, 20, 10));

    const cv::Mat bgra(2, 2, CV_8UC4, cv::Scalar(10, 20, 30, 40));
    const QImage fromBgra = CVS::cvMatToQImage(bgra);
    ASSERT_EQ(fromBgra.format(), QImage::Format_ARGB32);
    EXPECT_EQ(QColor::fromRgba(fromBgra.pixel(0, 0)), QColor(30, 20, 10, 40));
}

TEST(CvMatToQImage, OtherTypesGiveANullImageAndAWarning) {
    message_capture messages;
    const cv::Mat floats(2, 2, CV_32FC1, cv::Scalar(1.0));
    EXPECT_TRUE(CVS::cvMatToQImage(floats).isNull());
    EXPECT_TRUE(CVS::cvMatToQPixmap(floats).isNull());
    ASSERT_FALSE(messages.taken().isEmpty());
    EXPECT_TRUE(messages.taken().front().startsWith(
        "CVS::cvMatToQImage() - cv::Mat image type not handled in switch:"))
        << messages.taken().front().toStdString();
    EXPECT_TRUE(messages.taken().front().endsWith(QString::number(CV_32FC1)));
}

}  // namespace
