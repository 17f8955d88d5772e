// The tilt correction form against an emulated sensor: the angle it measures on the sensor's
// profile, the correction it proposes, what it registers and what it refuses. Addresses
// 127.0.60.20 to 127.0.60.39.
#include "views/profile/incline_set_form.h"

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <cmath>
#include <vector>

#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "correction_forms_support.h"
#include "support/modal_answer.h"
#include "support/qt_print.h"
#include "support/register_commands.h"

namespace {

using setting_exchange::r;
using setting_exchange::w;

// Converts the radians from atan to the degrees the form shows.
constexpr double degreesPerRadian = 180.0 / 3.14159265358979323846;

// Builds a visible record with four edges in mm: the left and right of area 1, then of area 2.
kvco::laser_correction areasAt(double a, double b, double c, double d) {
    kvco::laser_correction areas;
    areas.visible = true;
    areas.beginLeftX = a;
    areas.beginRightX = b;
    areas.endLeftX = c;
    areas.endRightX = d;
    return areas;
}

// The areas the chart form starts with.
const kvco::laser_correction defaultAreas = areasAt(-3, -1, 1, 3);

// Each test gets a fresh form. The helpers find its widgets by object name and read or set them as
// a user would.
class InclineSetFormTest : public ::testing::Test {
  protected:
    QLineEdit* edit(const char* name) { return form.findChild<QLineEdit*>(name); }
    QDoubleSpinBox* spin(const char* name) { return form.findChild<QDoubleSpinBox*>(name); }
    QString text(const char* name) { return edit(name)->text(); }
    // Reads the spin boxes in the order named, so the result compares directly against edges in
    // record order.
    std::vector<double> boxes(std::initializer_list<const char*> names) {
        std::vector<double> values;
        for (const char* name : names) values.push_back(spin(name)->value());
        return values;
    }
    // Sets the angle to leave after correction. The proposal box follows at once as measured minus
    // wanted.
    void wantAngle(double d) { spin("doubleSpinBox_k_cal_after")->setValue(d); }
    void save() { form.findChild<QPushButton*>("pushButton_k_save")->click(); }

    InclineSetForm form;
};

TEST_F(InclineSetFormTest, OnTheTiltPageOnlyTheWantedAngleAndRegisteringAreOpen) {
    // Page 0 is the tilt page.
    EXPECT_EQ(form.findChild<QStackedWidget*>("stackedWidget")->currentIndex(), 0);
    // The measured and proposed angles and the tilt area boxes are filled from the record and the
    // profile, so the user cannot edit them.
    for (const char* closed : {"lineEdit_kval_now", "doubleSpinBox_kleft_1",
                               "doubleSpinBox_kright_1", "doubleSpinBox_kleft_2",
                               "doubleSpinBox_kright_2", "lineEdit_k_cal", "lineEdit_k_valshow"})
        EXPECT_FALSE(form.findChild<QWidget*>(closed)->isEnabled()) << closed;
    // The height page's first box and its save button are enabled too, although that page is not
    // shown.
    for (const char* open : {"doubleSpinBox_k_cal_after", "pushButton_k_save", "lineEdit_bval_now",
                             "doubleSpinBox_beft_1", "pushButton_b_save"})
        EXPECT_TRUE(form.findChild<QWidget*>(open)->isEnabled()) << open;
    // The tilt page's select buttons are hidden, while the height page's first one is not.
    EXPECT_TRUE(form.findChild<QWidget*>("pushButton_k_selete_1")->isHidden());
    EXPECT_TRUE(form.findChild<QWidget*>("pushButton_k_selete_2")->isHidden());
    EXPECT_FALSE(form.findChild<QWidget*>("pushButton_b_selete_1")->isHidden());
    // Every area box takes edges up to 100000 mm, the first one included.
    for (QDoubleSpinBox* box : form.findChildren<QDoubleSpinBox*>()) {
        EXPECT_EQ(box->decimals(), 3) << box->objectName().toStdString();
        EXPECT_EQ(box->minimum(), -100000.0) << box->objectName().toStdString();
        EXPECT_EQ(box->maximum(), 100000.0) << box->objectName().toStdString();
    }
}

TEST_F(InclineSetFormTest, MeasuresTheTiltOfTheSensorsProfileAndProposesTheCorrection) {
    client_fixture fixture(correction_address(20).c_str());
    ASSERT_TRUE(connect_with_profile(fixture, rising(0.25)));
    form.setPage(0);
    form.setCorrectionAreas(defaultAreas);

    // z = x / 4 rises 1 mm over the 4 mm between the areas' centres.
    const QString tilt = QString::number(-std::atan(0.25) * degreesPerRadian, 'f', 3);
    // atan(0.25) is 14.036 degrees. The form shows the correction, its negative, to three
    // decimals.
    ASSERT_EQ(tilt, "-14.036");
    EXPECT_EQ(text("lineEdit_k_cal"), tilt);
    EXPECT_EQ(text("lineEdit_k_valshow"), tilt);  // wanted 0: the tilt itself levels it
    EXPECT_EQ(boxes({"doubleSpinBox_kleft_1", "doubleSpinBox_kright_1", "doubleSpinBox_kleft_2",
                     "doubleSpinBox_kright_2"}),
              (std::vector<double>{-3, -1, 1, 3}));
    // Leaving 1 degree of the tilt, then none again.
    wantAngle(1.0);
    // -14.036 - 1 = -15.036.
    EXPECT_EQ(text("lineEdit_k_valshow"), "-15.036");
    wantAngle(0.0);
    EXPECT_EQ(text("lineEdit_k_valshow"), "-14.036");
    // Measuring and proposing use the profile the client already holds, so no frame goes to the
    // sensor.
    EXPECT_EQ(sensor_frames(fixture), std::vector<setting_exchange::frame>{});

    // The record's edges are measured, the boxes show what they can.
    form.setCorrectionAreas(areasAt(-3, -1, 1, 3.0004));
    // 3.0004 shows as 3.000 in a three-decimal box, while the measured tilt stays at -14.036.
    EXPECT_EQ(spin("doubleSpinBox_kright_2")->value(), 3.0);
    EXPECT_EQ(text("lineEdit_k_cal"), tilt);
}

TEST_F(InclineSetFormTest, ALineSteeperThan45DegreesIsFolded) {
    client_fixture fixture(correction_address(21).c_str());
    // tan 60° gives a line rising at 60 degrees.
    ASSERT_TRUE(connect_with_profile(fixture, rising(std::tan(60.0 / degreesPerRadian))));
    form.setCorrectionAreas(defaultAreas);
    EXPECT_EQ(text("lineEdit_k_cal"), "-120.000");  // 60 degrees, read as 180 - 60
}

TEST_F(InclineSetFormTest, BatchModeAndTheHeightPageOnlyFillTheBoxes) {
    client_fixture fixture(correction_address(22).c_str());
    ASSERT_TRUE(connect_with_profile(fixture, rising(0.25)));
    form.setCorrectionAreas(defaultAreas);
    ASSERT_EQ(text("lineEdit_k_cal"), "-14.036");

    // Height page: its boxes take the record, the tilt page keeps everything.
    form.setPage(1);
    // On page 1 the record fills only the height boxes.
    form.setCorrectionAreas(areasAt(-5, -4, 4, 5));
    EXPECT_EQ(boxes({"doubleSpinBox_beft_1", "doubleSpinBox_bright_1", "doubleSpinBox_bleft_2",
                     "doubleSpinBox_bright_2"}),
              (std::vector<double>{-5, -4, 4, 5}));
    EXPECT_EQ(boxes({"doubleSpinBox_kleft_1", "doubleSpinBox_kright_1", "doubleSpinBox_kleft_2",
                     "doubleSpinBox_kright_2"}),
              (std::vector<double>{-3, -1, 1, 3}));
    EXPECT_EQ(text("lineEdit_k_cal"), "-14.036");

    // Batch mode on the tilt page: boxes only; an area that would be refused is not measured.
    form.setPage(0);
    fixture.set_device_register(clientRegisters::batchMode, 1);
    // -6 to -6 is an empty first area that measuring would reject. In batch mode the boxes still
    // take it, the angles keep their earlier text and no frame is sent.
    form.setCorrectionAreas(areasAt(-6, -6, 2, 2.5));
    EXPECT_EQ(boxes({"doubleSpinBox_kleft_1", "doubleSpinBox_kright_1", "doubleSpinBox_kleft_2",
                     "doubleSpinBox_kright_2"}),
              (std::vector<double>{-6, -6, 2, 2.5}));
    EXPECT_EQ(text("lineEdit_k_cal"), "-14.036");
    EXPECT_EQ(text("lineEdit_k_valshow"), "-14.036");
    EXPECT_EQ(sensor_frames(fixture), std::vector<setting_exchange::frame>{});
}

TEST_F(InclineSetFormTest, RegistersTheProposalAndTheBoxesTruncatedInOrder) {
    client_fixture fixture(correction_address(23).c_str());
    ASSERT_TRUE(connect_with_profile(fixture, rising(0.25)));
    std::vector<double> thetas;
    // Collects each theta emitted while registering.
    QObject::connect(&form, &InclineSetForm::signal_thetaangle,
                     [&](double theta) { thetas.push_back(theta); });
    form.setCorrectionAreas(defaultAreas);
    // Registering writes the angle to 325, then the four edges to 326 to 329, all scaled by
    // 100000. For example, -14.036 becomes -1403600 and -3 mm becomes -300000.
    save();
    EXPECT_EQ(sensor_frames(fixture),
              (std::vector{w(clientRegisters::tiltAngle, wire(-1403600)),
                           w(clientRegisters::tiltBeginLeftX, wire(-300000)),
                           w(clientRegisters::tiltBeginRightX, wire(-100000)),
                           w(clientRegisters::tiltEndLeftX, 100000),
                           w(clientRegisters::tiltEndRightX, 300000)}));
    // After the writes succeed, the current-angle box shows the angle written.
    EXPECT_EQ(text("lineEdit_kval_now"), "-14.036");
    ASSERT_EQ(thetas.size(), 1u);
    // The emitted theta is the measured tilt at full precision, not the three-decimal text, so it
    // is compared within half a thousandth.
    EXPECT_NEAR(thetas[0], -std::atan(0.25) * degreesPerRadian, 0.0005);  // measured, not wanted

    // 1.005 x 100000 is 100499.99999999999 in doubles: truncated toward zero.
    fixture.sensor.clear_traffic();
    form.setCorrectionAreas(areasAt(-1.005, 1.005, 2, 3));
    // -14.036 - (-15.041) = 1.005.
    wantAngle(-15.041);  // a proposal of theta + 15.041
    const double proposal = edit("lineEdit_k_valshow")->text().toDouble();
    ASSERT_GT(proposal, 0.0);
    save();
    const std::vector<setting_exchange::frame> frames = sensor_frames(fixture);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0].reg, 325u);
    // The angle frame is compared with the shown proposal times 100000, cast to int.
    EXPECT_EQ(frames[0].value, wire(static_cast<std::int32_t>(proposal * 100000.0)));
    EXPECT_EQ(std::vector(frames.begin() + 1, frames.end()),
              (std::vector{w(clientRegisters::tiltBeginLeftX, wire(-100499)),
                           w(clientRegisters::tiltBeginRightX, 100499),
                           w(clientRegisters::tiltEndLeftX, 200000),
                           w(clientRegisters::tiltEndRightX, 300000)}));
}

TEST_F(InclineSetFormTest, BeforeAnyMeasurementTheAngleRegisteredIs0) {
    client_fixture fixture(correction_address(24).c_str());
    ASSERT_EQ(fixture.connect(), 0);
    fixture.sensor.clear_traffic();
    // No record has arrived yet, so the angle and all four edges are written as 0.
    save();
    EXPECT_EQ(
        sensor_frames(fixture),
        (std::vector{w(clientRegisters::tiltAngle, 0), w(clientRegisters::tiltBeginLeftX, 0),
                     w(clientRegisters::tiltBeginRightX, 0), w(clientRegisters::tiltEndLeftX, 0),
                     w(clientRegisters::tiltEndRightX, 0)}));
}

TEST_F(InclineSetFormTest, RefusesAValueBeyondTheRegisterWithoutTraffic) {
    client_fixture fixture(correction_address(25).c_str());
    ASSERT_TRUE(connect_with_profile(fixture, rising(0.25)));
    form.setCorrectionAreas(defaultAreas);
    // A known current angle lets each case check that a rejected save leaves it unchanged.
    edit("lineEdit_kval_now")->setText("-1.5");
    // The registers are signed 32 bit, so at 100000 per degree they span -21474.83648 to
    // 21474.83647. Wanting -30014.036 gives -14.036 + 30014.036 = 30000, and wanting 21460.801
    // gives -21474.837; both lie outside that span.
    const struct {
        double wanted;
        const char* proposal;
    } cases[] = {
        {-30014.036, "30000.000"}, {21460.801, "-21474.837"},  // just beyond -21474.83647
    };
    for (const auto& c : cases) {
        wantAngle(c.wanted);
        ASSERT_EQ(text("lineEdit_k_valshow"), c.proposal);
        // Answers the notice with Ok so that save returns; answers records each box shown.
        modal_answerer answers(modal_answer::button(QMessageBox::Ok));
        save();
        ASSERT_EQ(answers.boxes().size(), 1u) << c.proposal;
        EXPECT_EQ(answers.boxes()[0].title, "提示");
        EXPECT_EQ(answers.boxes()[0].text, "设置失败!");
        EXPECT_TRUE(answers.problems().isEmpty());
        EXPECT_EQ(sensor_frames(fixture), std::vector<setting_exchange::frame>{}) << c.proposal;
        EXPECT_EQ(text("lineEdit_kval_now"), "-1.5");
    }
    // The largest that fits is written.
    wantAngle(21460.801 - 0.001);
    ASSERT_EQ(text("lineEdit_k_valshow"), "-21474.836");
    save();
    ASSERT_FALSE(sensor_frames(fixture).empty());
    EXPECT_EQ(sensor_frames(fixture)[0], w(clientRegisters::tiltAngle, wire(-2147483600)));
}

TEST_F(InclineSetFormTest, AFailedWriteStopsRegisteringWithANotice) {
    client_fixture fixture(correction_address(26).c_str());
    ASSERT_TRUE(connect_with_profile(fixture, rising(0.25)));
    // The unanswered write then fails quickly instead of stalling the test.
    fixture.set_command_timeout(client_fixture::silent_timeout_ms);
    form.setCorrectionAreas(defaultAreas);
    edit("lineEdit_kval_now")->setText("-1.5");
    // Faults only the write to 326, the second frame; the angle write before it gets its reply.
    fixture.sensor.inject({emulator::fault_kind::no_reply, write_command, 326u, 0, 0, 1});
    modal_answerer answers(modal_answer::button(QMessageBox::Ok));
    save();
    ASSERT_EQ(answers.boxes().size(), 1u);
    EXPECT_EQ(answers.boxes()[0].title, "提示");
    EXPECT_EQ(answers.boxes()[0].text, "通信失败!");
    const std::vector<setting_exchange::frame> frames = sensor_frames(fixture);
    // At least the angle write and the unanswered 326 write reach the sensor. The loop then checks
    // that 327 to 329 are never written.
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0], w(clientRegisters::tiltAngle, wire(-1403600)));
    EXPECT_EQ(frames[1], w(clientRegisters::tiltBeginLeftX, wire(-300000)));
    for (const setting_exchange::frame& f : frames)
        EXPECT_TRUE(f.reg != 327 && f.reg != 328 && f.reg != 329) << f;
    // Although the angle frame was written, the current-angle box keeps its old text.
    EXPECT_EQ(text("lineEdit_kval_now"), "-1.5");
}

TEST_F(InclineSetFormTest, AreasWithoutPointsShowDashesAndRegisterNothing) {
    client_fixture fixture(correction_address(27).c_str());
    ASSERT_TRUE(connect_with_profile(fixture, rising(0.25)));
    LinelaserClient& client = fixture.client;
    // The X of the profile's last column, the right end of the measured line.
    const double lastX = ClientTestAccess(client).profileX()[client.profileWidth() - 1];
    // Each case leaves at least one area that yields no measurement.
    const kvco::laser_correction cases[] = {
        areasAt(-3, -1, 1, lastX + 0.5),      // right edge beyond the last X
        areasAt(lastX + 1, lastX + 2, 1, 3),  // a whole area beyond it
        areasAt(-3, -1, lastX, lastX + 1),    // ends on the last point: no point past it
        areasAt(-3, -3, 1, 3),                // empty
        areasAt(-3, -1, 3, 1),                // inverted
        areasAt(-3, -1, 1, 1.000001),         // both edges on one point
        areasAt(-3, std::nan(""), 1, 3),      // no number
    };
    for (const kvco::laser_correction& areas : cases) {
        // Resets to a measurable record first, so the dashes can only come from the case itself.
        form.setCorrectionAreas(defaultAreas);
        ASSERT_EQ(text("lineEdit_k_cal"), "-14.036");
        form.setCorrectionAreas(areas);
        // Dashes replace both angles whenever an area yields no measurement.
        EXPECT_EQ(text("lineEdit_k_cal"), "--") << areas.beginLeftX << " " << areas.endRightX;
        EXPECT_EQ(text("lineEdit_k_valshow"), "--");
        wantAngle(2.0);  // nothing to propose from
        EXPECT_EQ(text("lineEdit_k_valshow"), "--");
        wantAngle(0.0);

        fixture.sensor.clear_traffic();
        modal_answerer answers(modal_answer::button(QMessageBox::Ok));
        // Without a measurement, saving shows the failure box and sends nothing. A fresh form, by
        // contrast, writes zeros.
        save();
        ASSERT_EQ(answers.boxes().size(), 1u);
        EXPECT_EQ(answers.boxes()[0].text, "设置失败!");
        EXPECT_EQ(sensor_frames(fixture), std::vector<setting_exchange::frame>{});
    }
}

TEST_F(InclineSetFormTest, ShowsTheRegisteredAngleAndKeepsItWhenTheReadFails) {
    client_fixture fixture(correction_address(28).c_str(),
                           {{clientRegisters::tiltAngle, wire(-150000)}});
    ASSERT_EQ(fixture.connect(), 0);
    fixture.set_command_timeout(client_fixture::silent_timeout_ms);
    fixture.sensor.clear_traffic();
    // Reads register 325 once and shows its value divided by 100000.
    form.showCurrentAngle();
    EXPECT_EQ(sensor_frames(fixture), std::vector{r(clientRegisters::tiltAngle)});
    EXPECT_EQ(text("lineEdit_kval_now"), "-1.5");

    fixture.sensor.state().set_register(clientRegisters::tiltAngle, 123456789);
    // The next read of 325 gets no reply. The box keeps -1.5 instead of clearing or taking the new
    // value.
    fixture.sensor.inject({emulator::fault_kind::no_reply, read_command, 325u, 0, 0, 1});
    form.showCurrentAngle();
    EXPECT_EQ(text("lineEdit_kval_now"), "-1.5");
    // The read after the fault succeeds: 123456789 / 100000 = 1234.56789, shown as 1234.57.
    form.showCurrentAngle();
    EXPECT_EQ(text("lineEdit_kval_now"), "1234.57");  // six significant digits
}

TEST_F(InclineSetFormTest, CloseAsksForTheEndOfTheForm) {
    std::vector<int> asked;
    QObject::connect(&form, &InclineSetForm::signal_btn_env,
                     [&](kvco::enumBtnEnv env) { asked.push_back(env); });
    form.findChild<QPushButton*>("pushButton_close")->click();
    // The close button emits signal_btn_env exactly once, with the value 2.
    EXPECT_EQ(asked, std::vector{2});
}

}  // namespace
