#include "views/3d/height_color_ramp.h"

#include <cstdint>

int heightColorRamp(unsigned n, cv::Mat& ramp) {
    ramp = cv::Mat::zeros(3, static_cast<int>(n), CV_8UC1);
    for (unsigned i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        double red = 0.0, green = 0.0, blue = 0.0;
        if (t < 0.5f) {
            const double below = 0.5 - static_cast<double>(t);
            if (below > 0.25) {
                blue = 255.0;
                green = t / below * 255.0;
            } else {
                green = 255.0;
                blue = below / t * 255.0;
            }
        } else {
            const float u = t - 0.5f;
            const double below = 0.5 - static_cast<double>(u);
            if (below > 0.25) {
                green = 255.0;
                red = u / below * 255.0;
            } else {
                red = 255.0;
                green = below / u * 255.0;
            }
        }
        // Every product lies in 0 ... 255, so the truncation is defined.
        const int column = static_cast<int>(i);
        ramp.at<std::uint8_t>(0, column) = static_cast<std::uint8_t>(red);
        ramp.at<std::uint8_t>(1, column) = static_cast<std::uint8_t>(green);
        ramp.at<std::uint8_t>(2, column) = static_cast<std::uint8_t>(blue);
    }
    return 0;
}
