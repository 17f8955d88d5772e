// The network-address dialog against emulated sensors. Addresses 127.0.100.40 to 127.0.100.59.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <string>
#include <vector>

#include "app/dialogs/conn_edit_dialog.h"
#include "dialog_support.h"
#include "sdk/net/sensor_registers.h"
#include "support/client_fixture.h"
#include "support/client_traffic.h"
#include "support/modal_answer.h"
#include "support/setting_exchange.h"

namespace {

using setting_exchange::frame;
using setting_exchange::r;
using setting_exchange::w;

constexpr int edit_wait_ms = 5000;

std::uint32_t packed(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    return std::uint32_t{a} << 24 | std::uint32_t{b} << 16 | std::uint32_t{c} << 8 | d;
}

// These are the frames that changing one field sends: the write of its value, then apply_network
// written with 1 twice.
std::vector<frame> written(std::uint32_t reg, std::uint32_t value) {
    return {w(reg, value), w(sensor_registers::apply_network, 1),
            w(sensor_registers::apply_network, 1)};
}

// Finds the dialog's three address fields by object name on each call. type fills all three
// without clicking anything.
struct edit_view {
    explicit edit_view(ConnEditDialog& d) : dialog(d) {}
    QLineEdit& ip() { return child<QLineEdit>(dialog, "lineEdit_ip"); }
    QLineEdit& mask() { return child<QLineEdit>(dialog, "lineEdit_mask"); }
    QLineEdit& gateway() { return child<QLineEdit>(dialog, "lineEdit_gateway"); }
    void type(const QString& address, const QString& mask_text, const QString& gateway_text) {
        ip().setText(address);
        mask().setText(mask_text);
        gateway().setText(gateway_text);
    }
    ConnEditDialog& dialog;
};

// A connected client whose sensor holds the given network values.
struct edit_fixture {
    // Connects the client to an emulated sensor at this address, started with the given registers.
    // It then clears the traffic, so a test sees only the dialog's frames.
    explicit edit_fixture(const char* address, const std::vector<register_preset>& presets = {})
        : fixture(address, presets) {
        test_settings();
        EXPECT_EQ(fixture.connect(), 0);
        fixture.sensor.clear_traffic();
    }
    client_fixture fixture;
};

// Requires exactly one notice box with the given text and only an Ok button, which is also the
// default. The answerer must report no problems.
void expect_one_notice(const modal_answerer& answers, const QString& text) {
    ASSERT_EQ(answers.boxes().size(), 1u);
    EXPECT_EQ(answers.boxes()[0].title, "提示");
    EXPECT_EQ(answers.boxes()[0].text, text);
    EXPECT_EQ(answers.boxes()[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(answers.boxes()[0].defaultButton, QMessageBox::Ok);
    EXPECT_TRUE(answers.problems().isEmpty()) << answers.problems().join('\n').toStdString();
}

TEST(ConnEditDialog, OpensWithTheSensorsValuesWithoutLeadingZeros) {
    edit_fixture f("127.0.100.40", {{sensor_registers::ip_address, packed(10, 0, 0, 7)},
                                    {sensor_registers::subnet_mask, packed(255, 255, 0, 0)},
                                    {sensor_registers::gateway, packed(10, 0, 100, 1)}});
    // No answers are prepared, and the test requires that no box is shown at all.
    modal_answerer answers(std::vector<modal_answer>{});
    ConnEditDialog dialog(nullptr);
    edit_view view(dialog);

    // Opening the dialog reads address, mask and gateway, in that order.
    EXPECT_EQ(sensor_frames(f.fixture),
              (std::vector<frame>{r(sensor_registers::ip_address), r(sensor_registers::subnet_mask),
                                  r(sensor_registers::gateway)}));
    // The values are shown unpadded, although the fields' input mask has three places per part.
    EXPECT_EQ(view.ip().text(), "10.0.0.7");
    EXPECT_EQ(view.mask().text(), "255.255.0.0");
    EXPECT_EQ(view.gateway().text(), "10.0.100.1");
    EXPECT_EQ(dialog.windowTitle(), "修改IP");
    for (QLineEdit* field : {&view.ip(), &view.mask(), &view.gateway()}) {
        EXPECT_EQ(field->inputMask(), "000.000.000.000");
        ASSERT_NE(field->validator(), nullptr);
    }
    EXPECT_TRUE(answers.boxes().empty());
}

TEST(ConnEditDialog, AFailedMaskReadStopsTheReadsAndKeepsTheDefaults) {
    edit_fixture f("127.0.100.41", {{sensor_registers::ip_address, packed(10, 0, 0, 8)}});
    f.fixture.sensor.inject(
        setting_exchange::failing(read_command, sensor_registers::subnet_mask));
    // The failed read shows one notice, answered with Ok.
    modal_answerer answers(modal_answer::button(QMessageBox::Ok));
    ConnEditDialog dialog(nullptr);
    edit_view view(dialog);

    expect_one_notice(answers, "读取失败!");
    EXPECT_EQ(sensor_frames(f.fixture), (std::vector<frame>{r(sensor_registers::ip_address),
                                                            r(sensor_registers::subnet_mask)}));
    EXPECT_EQ(view.ip().text(), "10.0.0.8");
    EXPECT_EQ(view.mask().text(), "255.255.255.0");
    EXPECT_EQ(view.gateway().text(), "192.168.0.1");
}

TEST(ConnEditDialog, WritesAddressMaskAndGatewayThenRestartsTheSensor) {
    edit_fixture f("127.0.100.42");
    ConnEditDialog dialog(nullptr);
    edit_view view(dialog);
    view.type("192.168.1.10", "255.255.252.0", "192.168.1.254");
    // Drops the reads the dialog made on opening, so the expected frames start at the edit.
    f.fixture.sensor.clear_traffic();

    modal_answerer answers(modal_answer::button(QMessageBox::Ok));
    child<QPushButton>(dialog, "pushButton_edit").click();
    expect_one_notice(answers, "修改成功，关闭软件后设置好ip重新连接!");
    // Address, mask and gateway each get their write and two applies, and then the reboot register
    // is written with 1.
    std::vector<frame> expected = written(sensor_registers::ip_address, packed(192, 168, 1, 10));
    expected = setting_exchange::then(
        expected, written(sensor_registers::subnet_mask, packed(255, 255, 252, 0)));
    expected = setting_exchange::then(expected,
                                      written(sensor_registers::gateway, packed(192, 168, 1, 254)));
    expected.push_back(w(sensor_registers::reboot, 1));
    EXPECT_EQ(sensor_frames(f.fixture), expected);
}

TEST(ConnEditDialog, AFailedMaskWriteKeepsTheAddressAndDoesNotRestart) {
    edit_fixture f("127.0.100.43");
    ConnEditDialog dialog(nullptr);
    edit_view view(dialog);
    view.type("10.20.30.40", "255.0.0.0", "10.0.0.1");
    f.fixture.sensor.clear_traffic();
    f.fixture.sensor.inject(
        setting_exchange::failing(write_command, sensor_registers::subnet_mask));

    modal_answerer answers(modal_answer::button(QMessageBox::Ok));
    child<QPushButton>(dialog, "pushButton_edit").click();
    expect_one_notice(answers, "修改失败!");
    // The address change is sent in full and the failing mask write gets no applies. Neither the
    // gateway nor the reboot is written.
    std::vector<frame> expected = written(sensor_registers::ip_address, packed(10, 20, 30, 40));
    expected.push_back(w(sensor_registers::subnet_mask, packed(255, 0, 0, 0)));
    EXPECT_EQ(sensor_frames(f.fixture), expected);
    // The emulator keeps the address written before the failure.
    EXPECT_EQ(f.fixture.sensor.state().get_register(sensor_registers::ip_address),
              packed(10, 20, 30, 40));
}

TEST(ConnEditDialog, RefreshReadsTheValuesAgain) {
    edit_fixture f("127.0.100.44");
    ConnEditDialog dialog(nullptr);
    edit_view view(dialog);
    // The gateway is changed in the emulator without the dialog knowing, so only a fresh read can
    // show it.
    f.fixture.sensor.state().set_register(sensor_registers::gateway, packed(172, 16, 0, 1));
    f.fixture.sensor.clear_traffic();

    child<QPushButton>(dialog, "pushButton_refresh").click();
    EXPECT_EQ(sensor_frames(f.fixture),
              (std::vector<frame>{r(sensor_registers::ip_address), r(sensor_registers::subnet_mask),
                                  r(sensor_registers::gateway)}));
    EXPECT_EQ(view.gateway().text(), "172.16.0.1");
}

TEST(ConnEditDialog, ItsFieldsAcceptFourNumbersUpTo255) {
    edit_fixture f("127.0.100.45");
    ConnEditDialog dialog(nullptr);
    const QValidator* validator = child<QLineEdit>(dialog, "lineEdit_mask").validator();
    ASSERT_NE(validator, nullptr);
    // Only Acceptable counts as accepted. Leading zeros within a part pass. Parts above 255,
    // counts other than four, empty parts, spaces and letters do not.
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"0.0.0.0", true},       {"255.255.255.255", true}, {"249.250.199.7", true},
                 {"010.001.1.09", true},  {"256.1.1.1", false},      {"1.2.3.260", false},
                 {"1.2.3", false},        {"1.2.3.4.5", false},      {"1..3.4", false},
                 {" 1.2.3.4", false},     {"a.2.3.4", false}};
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.text);
        // validate needs a cursor position, which these checks do not use.
        int position = 0;
        EXPECT_EQ(validator->validate(text, position) == QValidator::Acceptable, c.accepted)
            << c.text;
    }
}

// Each case leaves one field incomplete. name becomes the test's name, and each case has its own
// sensor address.
struct incomplete_case {
    std::string name;
    std::string sensor_address;
    QString ip, mask, gateway;
};

// Lets test output name a case by its name instead of its bytes.
void PrintTo(const incomplete_case& c, std::ostream* out) { *out << c.name; }

class ConnEditDialogIncomplete : public testing::TestWithParam<incomplete_case> {};

TEST_P(ConnEditDialogIncomplete, WritesNothing) {
    const incomplete_case& c = GetParam();
    edit_fixture f(c.sensor_address.c_str());
    ConnEditDialog dialog(nullptr);
    edit_view view(dialog);
    view.type(c.ip, c.mask, c.gateway);
    f.fixture.sensor.clear_traffic();

    modal_answerer answers(modal_answer::button(QMessageBox::Ok));
    // Any incomplete field fails the edit with a notice before a single frame goes out.
    child<QPushButton>(dialog, "pushButton_edit").click();
    expect_one_notice(answers, "修改失败!");
    EXPECT_EQ(sensor_frames(f.fixture), std::vector<frame>{});
}

// Each test's name is built from its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnEditDialogIncomplete,
    testing::Values(
        incomplete_case{"address_missing_a_part", "127.0.100.50", "192.168.1.", "255.255.255.0",
                        "192.168.1.1"},
        incomplete_case{"mask_with_an_empty_part", "127.0.100.51", "192.168.1.10", "255.255..0",
                        "192.168.1.1"},
        incomplete_case{"empty_gateway", "127.0.100.52", "192.168.1.10", "255.255.255.0", ""}),
    [](const testing::TestParamInfo<incomplete_case>& info) { return info.param.name; });

}  // namespace
