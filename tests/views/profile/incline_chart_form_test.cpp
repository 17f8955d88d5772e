// The correction area chart against an emulated sensor: the stored areas it loads and emits,
// the records of dragged bands, the live profile it draws. Addresses 127.0.60.1 to 127.0.60.19.
#include "views/profile/incline_chart_form.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QWheelEvent>
#include <mutex>
#include <vector>

#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "correction_forms_support.h"
#include "support/register_commands.h"
#include "views/profile/kv_outline_widget.h"

namespace {

using setting_exchange::r;

// One scenario: the register values the emulator holds, and the edges the form should emit for
// them.
struct stored_areas {
    std::vector<register_preset> registers;  // 326 to 329 on the sensor
    double edges[4];                         // mm: area 1 left, right, area 2 left, right
};

// Every record the form emits.
struct emitted_records {
    // Connects before any load, so the record is caught by the time loadCorrectionAreas returns.
    // The test clears the vector before each case.
    explicit emitted_records(InclineChartForm& form) {
        QObject::connect(&form, &InclineChartForm::signal_abarea_line_mode,
                         [this](kvco::laser_correction lcor) { records.push_back(lcor); });
    }
    std::vector<kvco::laser_correction> records;
};

// Replaces only the half width in the client's device info and writes the other fields back
// unchanged.
void set_half_width(LinelaserClient& client, double mm) {
    DeviceInfo info = client.copyDeviceInfo();
    info.halfWidth = mm;
    ClientTestAccess(client).setDeviceInfo(info);
}

TEST(InclineChartForm, LoadsTheStoredEdgesBelowHalfTheWidthAndDefaultsTheOthers) {
    // Registers hold hundred-thousandths of a millimetre, 100000 per mm. So -2000000 reads as -20
    // mm and 799999 as 7.99999 mm.
    const std::int32_t mm = 100000;
    // A register holding 0 comes back as its default edge (-3, -1, 1, 3 in order). So does any
    // value at or above the 8 mm half width: 800000 and 900000 fall back. Values of -20 mm,
    // 7.99999 mm and ±0.00001 mm are kept.
    const stored_areas cases[] = {
        {{{clientRegisters::tiltBeginLeftX, 0}, {327, 0}, {328, 0}, {329, 0}},
         {-3.0, -1.0, 1.0, 3.0}},
        // 8 mm is half the width: not inside, so the default.
        {{{clientRegisters::tiltBeginLeftX, wire(-2000000)},
          {327, 799999},
          {328, wire(-5 * mm / 2)},
          {329, 800000}},
         {-20.0, 7.99999, -2.5, 3.0}},
        {{{clientRegisters::tiltBeginLeftX, wire(-7 * mm)},
          {327, 900000},
          {328, 1},
          {329, wire(-1)}},
         {-7.0, -1.0, 0.00001, -0.00001}},
    };
    client_fixture fixture(correction_address(1).c_str());
    ASSERT_EQ(fixture.connect(), 0);
    set_half_width(fixture.client, 8.0);
    InclineChartForm form;
    emitted_records emitted(form);
    for (const stored_areas& c : cases) {
        for (const register_preset& preset : c.registers)
            fixture.sensor.state().set_register(preset.reg, preset.value);
        fixture.sensor.clear_traffic();
        emitted.records.clear();
        // Each call reads registers 326 to 329 in that order and emits exactly one record, as the
        // next checks show.
        form.loadCorrectionAreas(0);

        EXPECT_EQ(
            sensor_frames(fixture),
            (std::vector{r(clientRegisters::tiltBeginLeftX), r(clientRegisters::tiltBeginRightX),
                         r(clientRegisters::tiltEndLeftX), r(clientRegisters::tiltEndRightX)}));
        ASSERT_EQ(emitted.records.size(), 1u);
        const kvco::laser_correction& got = emitted.records[0];
        EXPECT_TRUE(got.visible);
        EXPECT_EQ(got.spare, 9.0);
        EXPECT_DOUBLE_EQ(got.beginLeftX, c.edges[0]) << "326 = " << c.registers[0].value;
        EXPECT_DOUBLE_EQ(got.beginRightX, c.edges[1]) << "327 = " << c.registers[1].value;
        EXPECT_DOUBLE_EQ(got.endLeftX, c.edges[2]) << "328 = " << c.registers[2].value;
        EXPECT_DOUBLE_EQ(got.endRightX, c.edges[3]) << "329 = " << c.registers[3].value;
        // The plot shows both bands; it keeps them inside its X limits.
        const auto& bands = form.plot().plotCanvas().correctionBands();
        ASSERT_EQ(bands.size(), 2u);
        // A band's rect holds the left edge in x and the right edge in z. So the first band's z is
        // the first area's right edge.
        EXPECT_FLOAT_EQ(bands[0].rect().z(), static_cast<float>(c.edges[1]));
    }
}

TEST(InclineChartForm, AFailedReadTakesTheDefaultEdge) {
    client_fixture fixture(
        correction_address(2).c_str(),
        {{clientRegisters::tiltBeginLeftX, 100000}, {327, 200000}, {328, 300000}, {329, 400000}});
    ASSERT_EQ(fixture.connect(), 0);
    // Shortens the wait, so the unanswered read fails quickly instead of stalling the test.
    fixture.set_command_timeout(client_fixture::silent_timeout_ms);
    // Only the read of 327 goes unanswered. Its edge falls back to the default -1, while the other
    // three keep their stored values.
    fixture.sensor.inject({emulator::fault_kind::no_reply, read_command, 327u, 0, 0, 1});
    InclineChartForm form;
    emitted_records emitted(form);
    form.loadCorrectionAreas(1);
    ASSERT_EQ(emitted.records.size(), 1u);
    EXPECT_DOUBLE_EQ(emitted.records[0].beginLeftX, 1.0);
    EXPECT_DOUBLE_EQ(emitted.records[0].beginRightX, -1.0);
    EXPECT_DOUBLE_EQ(emitted.records[0].endLeftX, 3.0);
    EXPECT_DOUBLE_EQ(emitted.records[0].endRightX, 4.0);
}

TEST(InclineChartForm, ADraggedBandIsEmittedWithItsEdgesWidenedFromFloat) {
    InclineChartForm form;
    emitted_records emitted(form);
    auto* plot = form.findChild<KvOutlineWidget*>("widget_2");
    ASSERT_NE(plot, nullptr);
    // Only the float edges are checked, not the int arguments beside them. 1.1f widened to double
    // is 1.100000023841858. -2.5, 1.5 and 4.25 are exact in float and keep their values.
    emit plot->slopeCorrectionLimitChanged(10, -2.5f, 20, 1.1f, 30, 1.5f, 40, 4.25f);
    ASSERT_EQ(emitted.records.size(), 1u);
    const kvco::laser_correction& got = emitted.records[0];
    EXPECT_EQ(got.beginLeftX, -2.5);
    EXPECT_EQ(got.beginRightX, 1.100000023841858);
    EXPECT_EQ(got.endLeftX, 1.5);
    EXPECT_EQ(got.endRightX, 4.25);
}

TEST(InclineChartForm, DrawsTheLatestProfileOutsideBatchModeOnly) {
    client_fixture fixture(correction_address(3).c_str());
    // Slope 0.25 gives the profile z = x / 4, with valid heights to draw.
    ASSERT_TRUE(connect_with_profile(fixture, rising(0.25)));
    LinelaserClient& client = fixture.client;
    InclineChartForm form;
    form.updateOutLine();
    const QVector<QVector2D>& points = form.plot().plotCanvas().points();
    // The plot holds one point per profile column. The samples below reach index 4095.
    ASSERT_EQ(points.size(), client.profileWidth());
    {
        ClientTestAccess access(client);
        const std::vector<double> x = access.profileX();
        const std::vector<double> z = access.profileZ();
        for (int i : {0, 1000, 2048, 4095}) {
            // Points hold floats, so each is compared with the client's double narrowed the same
            // way.
            EXPECT_FLOAT_EQ(points[i].x(), static_cast<float>(x[i])) << i;
            EXPECT_FLOAT_EQ(points[i].y(), static_cast<float>(z[i])) << i;
        }
    }
    // Copied by value because points refers to the canvas's own vector, which a later update could
    // change.
    const QVector<QVector2D> drawn = points;

    // Batch mode: the plot keeps what it shows, although the client's copy is all invalid.
    fixture.set_device_register(clientRegisters::batchMode, 1);
    // With batch mode set, updateOutLine leaves the canvas's points as they were.
    form.updateOutLine();
    EXPECT_EQ(form.plot().plotCanvas().points(), drawn);

    // Cleared: the same X with every height invalid.
    form.clearOutLine();
    const QVector<QVector2D>& cleared = form.plot().plotCanvas().points();
    ASSERT_EQ(cleared.size(), drawn.size());
    for (int i = 0; i < cleared.size(); ++i) {
        ASSERT_EQ(cleared[i].x(), drawn[i].x()) << i;
        // -9999 marks an invalid height.
        ASSERT_EQ(cleared[i].y(), -9999.0f) << i;
    }
}

TEST(InclineChartForm, ResetRestoresTheFullAxesAndKeepsTheAreas) {
    // Default device info, so the reset axes do not depend on device info an earlier test left in
    // the shared client.
    set_device_info(LinelaserClient::instance(), DeviceInfo{});
    InclineChartForm form;
    form.resize(706, 572);
    auto* plot = form.findChild<KvOutlineWidget*>("widget_2");
    kvco::laser_correction areas;
    areas.visible = true;
    areas.beginLeftX = -4;
    areas.beginRightX = -2;
    areas.endLeftX = 2;
    areas.endRightX = 4;
    plot->showCorrectionAreas(areas);
    const QPoint at(300, 200);
    // One wheel notch (120 eighths of a degree) over the plot zooms in. This moves the X view off
    // its full range, so the reset has something to undo.
    QWheelEvent zoom(at, plot->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(plot, &zoom);
    ASSERT_NE(plot->plotCanvas().viewX(), QVector2D(-8, 8));

    form.findChild<QPushButton*>("pushButton_reset")->click();
    EXPECT_EQ(plot->plotCanvas().viewX(), QVector2D(-8, 8));
    EXPECT_EQ(plot->plotCanvas().viewY(), QVector2D(-6.6f, 6.6f));
    const auto& bands = plot->plotCanvas().correctionBands();
    ASSERT_EQ(bands.size(), 2u);
    // The bands keep the areas given before the zoom: -4 is the first area's left edge and 4 is
    // the second area's right edge.
    EXPECT_EQ(bands[0].rect().x(), -4.0f);
    EXPECT_EQ(bands[1].rect().z(), 4.0f);
}

}  // namespace
