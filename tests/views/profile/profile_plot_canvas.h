// The canvas as the profile plot sets it up: 600 x 400, margins (60, 15, 15, 30), Y upwards,
// views of an 8 mm half width and a Z range of +-6.6 mm (one pixel is 16 / 525 mm wide and
// 13.2 / 355 mm high).
#pragma once

#include "views/profile/plot_canvas.h"

class ProfilePlotCanvas : public PlotCanvas {
  public:
    ProfilePlotCanvas() : PlotCanvas(QSize(600, 400)) {
        setMargins(60, 15, 15, 30);
        toggleYAxis();
        setViewX({-8, 8});
        setViewY({-6.6f, 6.6f});
    }
};
