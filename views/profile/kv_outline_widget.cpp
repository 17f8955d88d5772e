/*
 * Adapts the shared outline canvas for the profile forms. The constructor sets margins, toggles
 * the Y axis and takes view and limits from the sensor. setProfileData keeps float copies in xs
 * and zs so the A/B read-out can look up heights. showAbLines adds cursor pairs, and
 * updateAbValues writes their positions and heights into the static sharedAbRecord and passes it
 * to the panel.
 */
#include "views/profile/kv_outline_widget.h"

#include "app/client/linelaser_client.h"

namespace {

// The panel is anchored to the bottom-right corner: an 800 by 600 widget puts the 200 by 70 panel
// at (575, 500).
constexpr int panelWidth = 200;
constexpr int panelHeight = 70;
constexpr int panelFromRight = 225;
constexpr int panelFromBottom = 100;

QVector<float> toFloats(const QVector<double>& values) {
    QVector<float> result;
    result.reserve(values.size());
    for (const double value : values) result.append(static_cast<float>(value));
    return result;
}

// Z of the first point, in stored order, whose X is at least x; `previous` when none is.
double heightAt(const QVector<float>& xs, const QVector<float>& zs, double x, double previous) {
    // The first match in stored order wins, not the nearest point. With xs {-5, 0, 5} and x = 1,
    // the result is zs[2].
    for (int i = 0; i < xs.size() && i < zs.size(); ++i) {
        if (xs[i] >= x) return zs[i];
    }
    return previous;
}

}  // namespace

KvOutlineWidget::KvOutlineWidget(QWidget* parent) : OutlineWidget(parent), panel(this) {
    canvas.setMargins(60, 15, 15, 30);
    canvas.toggleYAxis();
    applyAxisLimits();
    panel.hide();
}

void KvOutlineWidget::setProfileData(QVector<double> x, QVector<double> z) {
    xs = toFloats(x);
    zs = toFloats(z);
    canvas.setData(xs, zs, "yellow", "black");
    update();
    // a = b = 0, so the stored positions are kept and only their heights are looked up again in
    // the new profile.
    if (abMode == xCursors) updateAbValues(xCursors, 0.0, 0.0);
}

void KvOutlineWidget::applyAxisLimits() {
    LinelaserClient& client = LinelaserClient::instance();
    const DeviceInfo info = client.copyDeviceInfo();
    const float h = static_cast<float>(info.halfWidth);
    // Each end moves by a tenth of its own value: zMin 50 and zMax 150 give 55 to 165.
    const float zLow = static_cast<float>(info.zMin + info.zMin * 0.1);
    const float zHigh = static_cast<float>(info.zMax + info.zMax * 0.1);
    canvas.setViewX({-h, h});
    canvas.setViewY({zLow, zHigh});
    canvas.setLimitX({-h, h});
    canvas.setLimitY({zLow, zHigh});
    update();
}

void KvOutlineWidget::showAbLinesX(bool on) { showAbLines(on, xCursors); }

void KvOutlineWidget::showAbLinesY(bool on) { showAbLines(on, zCursors); }

void KvOutlineWidget::showAbLines(bool on, int mode) {
    const bool vertical = mode == xCursors;
    // abMode is left as it was, so a later profile can still refresh the hidden record.
    if (!on) {
        panel.hide();
        if (vertical) {
            canvas.clearVerticalLines();
        } else {
            canvas.clearHorizontalLines();
        }
        return;
    }
    panel.setGeometry(width() - panelFromRight, height() - panelFromBottom, panelWidth,
                      panelHeight);
    panel.show();
    abMode = mode;

    // Lines are added, not replaced; the read-out shows the pair just drawn (vertical lines
    // keep within the profile's extent, so their positions may differ from the ones asked).
    double a = 0;
    double b = 0;
    if (vertical) {
        const QVector2D view = canvas.viewX();
        // Half of each view end: a view of -100 to 100 asks for cursors at -50 and 50.
        canvas.addVerticalLines(view.x() / 2, view.y() / 2);
        const auto& lines = canvas.verticalLines();
        // The newest pair is taken as the last two entries: A from the first line's begin and B
        // from the second line's end.
        a = lines[lines.size() - 2].begin().x();
        b = lines[lines.size() - 1].end().x();
    } else {
        const QVector2D view = canvas.viewY();
        canvas.addHorizontalLines(view.x() / 2, view.y() / 2);
        const auto& lines = canvas.horizontalLines();
        a = lines[lines.size() - 2].begin().y();
        b = lines[lines.size() - 1].end().y();
    }
    updateAbValues(mode, a, b);
    update();
}

void KvOutlineWidget::showCorrectionAreas(kvco::laser_correction areas) {
    if (!areas.visible) {
        canvas.clearCorrectionBands();
        return;
    }
    canvas.addCorrectionBands(
        static_cast<float>(areas.beginLeftX), static_cast<float>(areas.beginRightX),
        static_cast<float>(areas.endLeftX), static_cast<float>(areas.endRightX));
}

void KvOutlineWidget::updateAbValues(int mode, double a, double b) {
    qcustomplot_alline::ABStruct& record = sharedAbRecord;
    // Equal values keep the stored positions, which is how setProfileData asks for a height
    // refresh only.
    if (a != b) {
        record.a = a;
        record.b = b;
    }
    abMode = mode;
    if (mode != xCursors) {
        record.horizontal = true;
    } else {
        record.horizontal = false;
        // When no X reaches the position, the previous height is kept.
        record.aZ = heightAt(xs, zs, record.a, record.aZ);
        record.bZ = heightAt(xs, zs, record.b, record.bZ);
    }
    panel.slot_recvabdatas(record);
}
