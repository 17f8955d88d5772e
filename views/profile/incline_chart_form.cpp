/*
 * Runs the tilt correction chart form. It reads the two correction areas' edges from the device's
 * registers, shows them on the chart and passes them on through signal_abarea_line_mode. It also
 * redraws the chart from the latest profile or from a blanked copy of it. Dragging the area limits
 * on the chart re-emits the edited edges; the reset button reapplies the chart's axis limits.
 */
#include "views/profile/incline_chart_form.h"

#include "ui_incline_chart_form.h"

#include <algorithm>
#include <cstdint>

#include "app/client/client_direction.h"
#include "app/client/client_registers.h"
#include "app/client/linelaser_client.h"
#include "views/profile/correction_profile.h"
#include "views/profile/correction_registers.h"

namespace {

// The height written over every point when the profile is blanked, which keeps the points' X
// positions.
constexpr double invalidHeight = -9999.0;

// Ties an edge register to its default in mm and to the laser_correction member it fills, so that
// loading all four edges is one loop.
struct StoredEdge {
    int reg;
    double fallback;  // mm
    double kvco::laser_correction::*edge;
};

// Area 1 on the left of the profile, area 2 on the right.
constexpr StoredEdge storedEdges[] = {
    {clientRegisters::tiltBeginLeftX, -3.0, &kvco::laser_correction::beginLeftX},
    {clientRegisters::tiltBeginRightX, -1.0, &kvco::laser_correction::beginRightX},
    {clientRegisters::tiltEndLeftX, 1.0, &kvco::laser_correction::endLeftX},
    {clientRegisters::tiltEndRightX, 3.0, &kvco::laser_correction::endRightX},
};

}  // namespace

InclineChartForm::InclineChartForm(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::InclineChartForm>()) {
    ui->setupUi(this);
}

InclineChartForm::~InclineChartForm() = default;

const KvOutlineWidget& InclineChartForm::plot() const { return *ui->widget_2; }

void InclineChartForm::loadCorrectionAreas(int /*page*/) {
    LinelaserClient& client = LinelaserClient::instance();
    const double halfWidth = client.copyDeviceInfo().halfWidth;
    kvco::laser_correction areas;
    areas.visible = true;
    areas.spare = 9.0;
    for (const StoredEdge& stored : storedEdges) {
        // A failed read leaves 0, which takes the default.
        std::int32_t value = 0;
        client.accessRegisterBytes(clientDirection::read, stored.reg, &value);
        // For example, a stored 250000 gives 2.5 mm, which is kept when the half width is larger.
        // A stored 0, or an edge at or beyond the half width, takes the fallback instead, such as
        // -3 mm for the left area's begin edge.
        areas.*stored.edge = correctionRegisters::areaEdge(value, halfWidth, stored.fallback);
    }
    ui->widget_2->showCorrectionAreas(areas);
    emit signal_abarea_line_mode(areas);
}

void InclineChartForm::updateOutLine() {
    // While the batch-mode register reads non-zero, the chart keeps whatever it shows.
    if (LinelaserClient::instance().readRegister(clientRegisters::batchMode) != 0) return;
    if (copyCorrectionProfile(xValues, zValues)) showProfile();
}

void InclineChartForm::clearOutLine() {
    // The profile is copied only for its size and X positions; every height is then overwritten.
    // When there is nothing to copy, the chart's profile is left as it was.
    if (copyCorrectionProfile(xValues, zValues)) {
        std::fill(zValues.begin(), zValues.end(), invalidHeight);
        showProfile();
    }
    // The axis limits are reapplied whether or not a profile was blanked.
    ui->widget_2->applyAxisLimits();
}

void InclineChartForm::showProfile() {
    ui->widget_2->setProfileData(QVector<double>(xValues.begin(), xValues.end()),
                                 QVector<double>(zValues.begin(), zValues.end()));
}

void InclineChartForm::on_pushButton_reset_clicked() { ui->widget_2->applyAxisLimits(); }

// The int arguments are ignored. The emitted areas carry only the four X edges and the visible
// flag. Nothing is written to the registers or shown on the chart again here.
void InclineChartForm::on_widget_2_slopeCorrectionLimitChanged(int, float beginLeftX, int,
                                                               float beginRightX, int,
                                                               float endLeftX, int,
                                                               float endRightX) {
    kvco::laser_correction areas;
    areas.visible = true;
    areas.beginLeftX = beginLeftX;
    areas.beginRightX = beginRightX;
    areas.endLeftX = endLeftX;
    areas.endRightX = endRightX;
    emit signal_abarea_line_mode(areas);
}
