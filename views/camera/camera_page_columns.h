// The camera image page leaves out the camera's outermost columns, which carry no usable image;
// the page's columns (and the mask areas drawn on it) count from the first column it keeps.
#pragma once

inline constexpr int cameraPageCutColumns = 8;
