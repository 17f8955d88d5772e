// One of the red value labels that the pixel inspector writes beside each visible pixel at high
// zoom: the pixel it shows and its label on the view.
#pragma once

#include <QLabel>
#include <memory>

struct PixelValueLabel {
    explicit PixelValueLabel(QWidget* view);

    int x = 0;
    int y = 0;
    std::unique_ptr<QLabel> label;
    bool hidden = false;
};
