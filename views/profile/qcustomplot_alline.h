// The A/B marker lines of the QCustomPlot charts. So far only their record, which the live
// profile plot shares with them: it draws its own A/B lines and fills the same read-out.
#pragma once

#include <cstdint>

class qcustomplot_alline {
  public:
    // The A/B state, passed whole by value to the read-out.
    struct ABStruct {
        // 1: the read-out shows A, B and B-A as X values; otherwise `horizontal` decides.
        std::int32_t kind = 0;
        double a = 0.0;   // line A: an X value, or a Z value for horizontal lines
        double b = 0.0;   // line B, same units
        double aZ = 0.0;  // profile height at line A, filled by receivers that know the profile
        double bZ = 0.0;
        bool horizontal = true;  // the lines mark Z values
        bool visible = false;
        bool locked = false;       // dragging keeps b - a
        std::uint8_t grabbed = 0;  // line being dragged: 0 none, 1 A, 2 B
    };
};
