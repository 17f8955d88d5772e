// A pen whose width follows the zoom level of the camera image page: the level sets a target
// width, and applyWidth() puts it on the pen, telling whether the items need the pen again.
#pragma once

#include <QColor>
#include <QPen>
#include <cstdint>

struct ZoomPen {
    ZoomPen(std::uint16_t width, const QColor& colour);

    // true when the target differed from the applied width and the pen has changed.
    bool applyWidth();

    QPen pen;
    bool changed = false;
    std::uint16_t baseWidth;
    std::uint16_t targetWidth;
    std::uint16_t appliedWidth;
};
