/*
 * Opens the height range dialog with the device's height limits and the given range, runs it
 * modally, and then reads back the range and the time-axis rows it holds. The dialog's result code
 * is ignored.
 */
#include "views/height_range/height_range_edit.h"

#include "app/client/linelaser_client.h"
#include "views/height_range/d3d_set_dialog.h"

EditedHeightRange editHeightRange(QWidget* parent, HeightRamp ramp, double low, double high,
                                  RangeMarkers markers) {
    const DeviceInfo device = LinelaserClient::instance().copyDeviceInfo();
    D3dSetDialog dialog(parent);
    dialog.setColorMode(ramp == HeightRamp::colour ? 1 : 0);
    const auto showRange = [&] {
        dialog.setCurrentRange(static_cast<float>(low), static_cast<float>(high));
    };
    // Order matters. If the range is handed over before the limits, the markers stay on the bar's
    // starting rows. If it is handed over after them, the markers land on the range.
    if (markers == RangeMarkers::atBarStart) showRange();
    dialog.setLimits(static_cast<float>(device.zMin), static_cast<float>(device.zMax));
    if (markers == RangeMarkers::onRange) showRange();
    dialog.exec();
    EditedHeightRange edited;
    dialog.currentRange(&edited.min, &edited.max);
    dialog.getYRange(&edited.rowFirst, &edited.rowLast);
    return edited;
}
