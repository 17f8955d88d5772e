/*
 * Keeps a pen's width in step with its zoom target, and applyWidth reports a change so callers
 * re-set the pen on items only then.
 */
#include "views/camera/zoom_pen.h"

ZoomPen::ZoomPen(std::uint16_t width, const QColor& colour)
    : baseWidth(width), targetWidth(width), appliedWidth(width) {
    pen.setColor(colour);
    pen.setWidth(width);
}

bool ZoomPen::applyWidth() {
    changed = false;
    if (targetWidth != appliedWidth) {
        changed = true;
        appliedWidth = targetWidth;
        pen.setWidth(appliedWidth);
    }
    return changed;
}
