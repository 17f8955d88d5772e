#include "views/3d/height_color_ramp.h"

#include <cstdint>

namespace {

// Inside one half of the ramp (fraction f of the whole, 0 <= f < 0.5): one channel fades from
// 255 while the next rises to 255, the faster the nearer it is to full.
struct HalfRamp {
    double fading;
    double rising;
};

HalfRamp halfRamp(double f) {
    const double below = 0.5 - f;
    if (below > 0.25) return {255.0, f / below * 255.0};
    return {below / f * 255.0, 255.0};
}

}  // namespace

int heightColorRamp(unsigned n, cv::Mat& ramp) {
    ramp = cv::Mat::zeros(3, static_cast<int>(n), CV_8UC1);
    for (unsigned i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        double red = 0.0, green = 0.0, blue = 0.0;
        if (t < 0.5f) {
            const HalfRamp blueToGreen = halfRamp(t);
            blue = blueToGreen.fading;
            green = blueToGreen.rising;
        } else {
            const float u = t - 0.5f;
            const HalfRamp greenToRed = halfRamp(u);
            green = greenToRed.fading;
            red = greenToRed.rising;
        }
        // Every value lies in 0 ... 255, so the truncation is defined.
        const int column = static_cast<int>(i);
        ramp.at<std::uint8_t>(0, column) = static_cast<std::uint8_t>(red);
        ramp.at<std::uint8_t>(1, column) = static_cast<std::uint8_t>(green);
        ramp.at<std::uint8_t>(2, column) = static_cast<std::uint8_t>(blue);
    }
    return 0;
}
