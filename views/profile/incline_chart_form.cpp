#include "views/profile/incline_chart_form.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "app/client/acquisition_registers.h"
#include "app/client/linelaser_client.h"
#include "views/profile/correction_profile.h"
#include "views/profile/correction_registers.h"

namespace {

constexpr double invalidHeight = -9999.0;

struct StoredEdge {
    int reg;
    double fallback;  // mm
    double kvco::laser_correction::*edge;
};

// Area 1 on the left of the profile, area 2 on the right.
constexpr StoredEdge storedEdges[] = {
    {correctionRegisters::beginLeftX, -3.0, &kvco::laser_correction::beginLeftX},
    {correctionRegisters::beginRightX, -1.0, &kvco::laser_correction::beginRightX},
    {correctionRegisters::endLeftX, 1.0, &kvco::laser_correction::endLeftX},
    {correctionRegisters::endRightX, 3.0, &kvco::laser_correction::endRightX},
};

}  // namespace

InclineChartForm::InclineChartForm(QWidget* parent) : QWidget(parent) { ui.setupUi(this); }

void InclineChartForm::loadCorrectionAreas(int /*page*/) {
    LinelaserClient& client = LinelaserClient::instance();
    double halfWidth = 0.0;
    {
        std::lock_guard<std::mutex> lock(client.deviceMutex);
        halfWidth = client.deviceInfo.halfWidth;
    }
    kvco::laser_correction areas;
    areas.visible = true;
    areas.spare = 9.0;
    for (const StoredEdge& stored : storedEdges) {
        // A failed read leaves 0, which takes the default.
        std::int32_t value = 0;
        client.accessRegisterBytes(0, stored.reg, &value);
        areas.*stored.edge = correctionRegisters::areaEdge(value, halfWidth, stored.fallback);
    }
    ui.widget_2->showCorrectionAreas(areas);
    emit signal_abarea_line_mode(areas);
}

void InclineChartForm::updateOutLine() {
    if (LinelaserClient::instance().readRegister(acquisitionRegisters::batchMode) != 0) return;
    if (copyCorrectionProfile(xValues, zValues)) showProfile();
}

void InclineChartForm::clearOutLine() {
    if (copyCorrectionProfile(xValues, zValues)) {
        std::fill(zValues.begin(), zValues.end(), invalidHeight);
        showProfile();
    }
    ui.widget_2->applyAxisLimits();
}

void InclineChartForm::showProfile() {
    ui.widget_2->setProfileData(QVector<double>(xValues.begin(), xValues.end()),
                                QVector<double>(zValues.begin(), zValues.end()));
}

void InclineChartForm::on_pushButton_reset_clicked() { ui.widget_2->applyAxisLimits(); }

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
