/*
 * Reads and writes the stored part of D3dyParams through IniSettings under the settings_keys
 * names. Numbers are written as fixed strings with 7 decimals and read back as doubles.
 */
#include "views/3d/d3dy_settings.h"

#include "app/settings_keys.h"

namespace {

// In fixed notation with 7 decimals, 32 becomes 32.0000000 and 0.05 becomes 0.0500000.
QString fixed7(double value) { return QString::number(value, 'f', 7); }

}  // namespace

void readD3dySettings(D3dyParams& params, IniSettings& store) {
    using namespace settings_keys;
    // Any non-zero number, 0.5 included, turns the filter on, and open is kept as 1 or 0.
    params.open = store.getDouble(heightFilterOn) != 0.0 ? 1 : 0;
    params.win_size = store.getDouble(heightFilterWindow);
    params.k = store.getDouble(heightFilterK);
    params.remove_r = store.getDouble(heightFilterRemoveRadius);
    params.n_outlier = store.getDouble(heightFilterOutliers);
    params.n_interp = store.getDouble(heightFilterInterpolation);
}

void writeD3dySettings(const D3dyParams& params, IniSettings& store, bool withDz) {
    using namespace settings_keys;
    store.setValue(heightFilterOn, params.open != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    store.setValue(heightFilterWindow, fixed7(params.win_size));
    if (withDz) store.setValue(heightFilterDz, fixed7(params.dz));
    store.setValue(heightFilterK, fixed7(params.k));
    store.setValue(heightFilterRemoveRadius, fixed7(params.remove_r));
    store.setValue(heightFilterOutliers, fixed7(params.n_outlier));
    store.setValue(heightFilterInterpolation, fixed7(params.n_interp));
}
