// The connection dialog against emulated sensors. Addresses 127.0.100.1 to 127.0.100.39.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/client/client_test_access.h"
#include "app/dialogs/connect_set_dialog.h"
#include "app/settings_keys.h"
#include "corvane/trq5_api.h"
#include "dialog_support.h"
#include "sdk/net/sensor_registers.h"
#include "support/client_fixture.h"
#include "support/modal_answer.h"
#include "support/short_pauses.h"
#include "views/profile/profile_chart_limits.h"
#include "support/register_commands.h"

namespace {

// This is the upper bound on every wait for an attempt, a message or a connection count.
constexpr int connect_wait_ms = 10000;
// This is how long the emulator holds back its reply to the fpga_version read, so a test can act
// while an attempt is still running.
constexpr int slow_reply_ms = 600;

const QString connect_failed = QStringLiteral("连接失败!");
const QString too_old = QStringLiteral("下位机版本异常，请升级!");
const QString incompatible = QStringLiteral("下位机版本不兼容，请联系客服!");

// The dialog's widgets and how a user drives them.
struct dialog_view {
    explicit dialog_view(ConnectSetDialog& d) : dialog(d) {}

    // Each accessor finds its widget by object name. cell and type use the table's only row.
    QTableWidget& table() { return child<QTableWidget>(dialog, "tableWidget_tcpconn"); }
    QPushButton& open() { return child<QPushButton>(dialog, "pushButton_open"); }
    QPushButton& disconnect() { return child<QPushButton>(dialog, "pushButton_disconn"); }
    QString cell(int column) { return table().item(0, column)->text(); }
    void type(const QString& ip, const QString& port) {
        table().item(0, 0)->setText(ip);
        table().item(0, 1)->setText(port);
    }

    // Connected means open is disabled with a forbidden cursor, disconnect is enabled with a
    // pointing hand, and the table is locked. Disconnected is the reverse throughout.
    void expect_state(bool connected) {
        EXPECT_EQ(open().isEnabled(), !connected);
        EXPECT_EQ(open().cursor().shape(), connected ? Qt::ForbiddenCursor : Qt::PointingHandCursor);
        EXPECT_EQ(disconnect().isEnabled(), connected);
        EXPECT_EQ(disconnect().cursor().shape(),
                  connected ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
        EXPECT_EQ(table().isEnabled(), !connected);
    }

    ConnectSetDialog& dialog;
};

// Reads the saved values from the ConnectSetDialog group with absent as the default, so a value
// never written shows up as absent.
void expect_saved(const QString& ip, const QString& port) {
    EXPECT_EQ(test_settings().getString("ConnectSetDialog", "ip", "absent"), ip);
    EXPECT_EQ(test_settings().getString("ConnectSetDialog", "port", "absent"), port);
}

// Requires a single QMessageBox titled 提示 with the given text and a lone Ok that is the default.
// The answerer must report no problems.
void expect_notice(const modal_answerer& answers, const QString& text) {
    ASSERT_EQ(answers.boxes().size(), 1u);
    const modal_box& box = answers.boxes()[0];
    EXPECT_EQ(box.kind, "QMessageBox");
    EXPECT_EQ(box.title, "提示");
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(box.defaultButton, QMessageBox::Ok);
    EXPECT_TRUE(answers.problems().isEmpty()) << answers.problems().join('\n').toStdString();
}

// Limits no attempt sets, so that a test sees the attempt set them.
void clear_chart_limits() {
    setZLimits(-1.0);
    setXLimits(-1.0);
}

// The chart's limits as an attempt leaves them with the device facts the client holds.
void expect_limits_of_device_facts(LinelaserClient& client) {
    const DeviceInfo info = client.copyDeviceInfo();
    const ProfileChartLimits limits = profileChartLimits();
    // Z spans zMax and a tenth each way, and X spans half the width each way: a zMax of 12.345
    // gives limits of ±13.5795.
    EXPECT_DOUBLE_EQ(limits.zMax, info.zMax * 1.1);
    EXPECT_DOUBLE_EQ(limits.zMin, -info.zMax * 1.1);
    EXPECT_DOUBLE_EQ(limits.xMax, info.halfWidth);
    EXPECT_DOUBLE_EQ(limits.xMin, -info.halfWidth);
}

// This emulator fault delays the reply to reading fpga_version. The tests that inject it rely on
// it to catch an attempt midway.
emulator::fault slow_firmware_read() {
    emulator::fault slow{emulator::fault_kind::delayed_reply, read_command,
                         sensor_registers::fpga_version};
    slow.delay_ms = slow_reply_ms;
    return slow;
}

// First of the program's tests: later ones store addresses.
TEST(ConnectSetDialog, WithoutSettingsShowsTheFactoryAddressAndPort7) {
    test_settings();  // settings.ini of this program, still without the connection's group
    ConnectSetDialog dialog(nullptr);
    dialog_view view(dialog);
    EXPECT_EQ(view.cell(0), "192.168.0.10");
    EXPECT_EQ(view.cell(1), "7");
}

TEST(ConnectSetDialog, ShowsTheStoredAddressInItsTableAndStartsDisconnected) {
    test_settings().setValue(settings_keys::sensorAddress, "10.1.2.3");
    test_settings().setValue(settings_keys::sensorPort, "2001");
    ConnectSetDialog dialog(nullptr);
    dialog_view view(dialog);

    EXPECT_EQ(dialog.windowTitle(), "通信设置");
    EXPECT_EQ(dialog.minimumSize(), QSize(400, 300));
    EXPECT_EQ(dialog.maximumSize(), QSize(400, 300));
    const Qt::WindowFlags flags = dialog.windowFlags();
    // Only the window type bits are compared, so title-bar hints do not affect it.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    for (Qt::WindowType other : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                 Qt::WindowContextHelpButtonHint})
        EXPECT_FALSE(flags.testFlag(other)) << "a title-bar button besides close";
    QTableWidget& table = view.table();
    ASSERT_EQ(table.rowCount(), 1);
    ASSERT_EQ(table.columnCount(), 2);
    EXPECT_EQ(table.horizontalHeaderItem(0)->text(), "IP");
    EXPECT_EQ(table.horizontalHeaderItem(1)->text(), "端口");
    EXPECT_TRUE(table.verticalHeader()->isHidden());
    EXPECT_EQ(view.cell(0), "10.1.2.3");
    EXPECT_EQ(view.cell(1), "2001");
    for (int column : {0, 1})
        EXPECT_EQ(table.item(0, column)->textAlignment(), int{Qt::AlignCenter});
    view.expect_state(false);
}

TEST(ConnectSetDialog, ConnectsClosesAndRemembersTheTypedAddress) {
    // A pitch of 2000 and a model z_max of 12345 are what the limit checks below rest on.
    client_fixture fixture("127.0.100.1", {{sensor_registers::x_pitch, 2000}});
    emulator::laser_model model;
    model.z_max = 12345;
    fixture.sensor.state().set_laser_model(model);
    clear_chart_limits();
    ConnectSetDialog dialog(nullptr);
    dialog_view view(dialog);
    dialog.show();
    const QString port = QString::number(fixture.sensor.command_port());
    view.type(fixture.address(), port);

    view.open().click();
    // While the attempt runs, a single wait dialog is up; it is gone once the connect succeeds.
    EXPECT_EQ(shown_wait_dialogs(), 1);
    // Success closes the connection dialog on its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, connect_wait_ms))
        << "the dialog stayed open";
    EXPECT_TRUE(fixture.client.isConnected());
    EXPECT_EQ(shown_wait_dialogs(), 0);
    view.expect_state(true);
    expect_saved(fixture.address(), port);
    // Z: 12.345 mm and a tenth; X: half of 4096 points 0.02 mm apart.
    const ProfileChartLimits limits = profileChartLimits();
    EXPECT_DOUBLE_EQ(limits.zMax, 12.345 * 1.1);
    // 4096 × 0.02 / 2 = 40.96.
    EXPECT_NEAR(limits.xMax, 4096 * 0.02 / 2, 1e-9);
    fixture.hand_over_stopped();
}

// Describes one way a connect fails. reaches_sensor is false where the typed address or port ends
// the attempt before any connection to the emulator.
struct failure_case {
    std::string name;
    std::string sensor_address;
    // The texts typed, from the emulator's address and port.
    std::function<QString(const client_fixture&)> ip;
    std::function<QString(const client_fixture&)> port;
    std::vector<register_preset> presets;
    QString message;
    bool reaches_sensor;
};

void PrintTo(const failure_case& c, std::ostream* out) { *out << c.name; }

QString own_ip(const client_fixture& f) { return f.address(); }
QString own_port(const client_fixture& f) { return QString::number(f.sensor.command_port()); }
// Returns a fixed text that ignores the fixture; the literal it points to lives for the whole run.
std::function<QString(const client_fixture&)> text(const char* typed) {
    return [typed](const client_fixture&) { return QString::fromUtf8(typed); };
}

class ConnectSetDialogFailure : public testing::TestWithParam<failure_case> {};

TEST_P(ConnectSetDialogFailure, ShowsItsMessageAndStaysDisconnected) {
    const failure_case& c = GetParam();
    client_fixture fixture(c.sensor_address.c_str(), c.presets);
    ConnectSetDialog dialog(nullptr);
    dialog_view view(dialog);
    dialog.show();
    const QString ip = c.ip(fixture);
    const QString port = c.port(fixture);
    view.type(ip, port);

    // The limits are cleared after the typing and just before the click, so the limits checked
    // afterwards can only come from this attempt.
    clear_chart_limits();
    modal_answerer answers(modal_answer::button(QMessageBox::Ok));
    view.open().click();
    ASSERT_TRUE(answers.waitUntilAnswered(connect_wait_ms)) << "no message";
    expect_notice(answers, c.message);
    // Even a failed attempt sets the chart limits from the device facts the client holds.
    expect_limits_of_device_facts(fixture.client);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(shown_wait_dialogs(), 0);
    EXPECT_FALSE(fixture.client.isConnected());
    view.expect_state(false);
    EXPECT_EQ(view.cell(0), ip);
    EXPECT_EQ(view.cell(1), port);
    // The typed values are saved although the connect failed.
    expect_saved(ip, port);
    if (!c.reaches_sensor) {
        EXPECT_EQ(fixture.sensor.command_connections(), 0);
    }
    // No connection from the failed attempt may remain open once the wait ends.
    EXPECT_TRUE(fixture.sensor.wait_open_command_connections(0, connect_wait_ms))
        << "the failed attempt left a connection open";
}

// The first four cases end before any connection. The last two reach the sensor and fail on its
// version registers: fpga_version 1057 asks for an upgrade, and fpga_version 1280 with
// firmware_version 1290 is incompatible.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectSetDialogFailure,
    testing::Values(
        failure_case{
            "empty_address", "127.0.100.10", text(""), own_port, {}, connect_failed, false},
        failure_case{
            "three_parts", "127.0.100.11", text("127.0.100"), own_port, {}, connect_failed, false},
        failure_case{"part_above_255",
                     "127.0.100.12",
                     text("1.2.3.300"),
                     own_port,
                     {},
                     connect_failed,
                     false},
        failure_case{
            "port_of_letters", "127.0.100.13", own_ip, text("seven"), {}, connect_failed, false},
        failure_case{"firmware_too_old",
                     "127.0.100.14",
                     own_ip,
                     own_port,
                     {{sensor_registers::fpga_version, 1057}},
                     too_old,
                     true},
        failure_case{
            "firmware_incompatible",
            "127.0.100.15",
            own_ip,
            own_port,
            {{sensor_registers::fpga_version, 1280}, {sensor_registers::firmware_version, 1290}},
            incompatible,
            true}),
    [](const testing::TestParamInfo<failure_case>& info) { return info.param.name; });

TEST(ConnectSetDialog, ConnectWhileConnectedOnlySwapsTheButtons) {
    client_fixture fixture("127.0.100.20");
    ASSERT_EQ(fixture.connect(), 0);
    test_settings().setValue(settings_keys::sensorAddress, "10.9.9.9");
    test_settings().setValue(settings_keys::sensorPort, "99");
    ConnectSetDialog dialog(nullptr);
    dialog_view view(dialog);
    dialog.show();
    view.type("10.8.8.8", "88");

    view.open().click();
    EXPECT_FALSE(view.open().isEnabled());
    EXPECT_TRUE(view.disconnect().isEnabled());
    EXPECT_EQ(shown_wait_dialogs(), 0);
    expect_saved("10.9.9.9", "99");
    // Two ticks of the dialog's timer, which would bring an outcome: none may arrive.
    QSignalSpy ticks(dialog.findChild<QTimer*>("outcomeTimer"), &QTimer::timeout);
    ASSERT_TRUE(ticks.isValid());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 2; }, connect_wait_ms));
    EXPECT_EQ(shown_wait_dialogs(), 0);
    EXPECT_TRUE(dialog.isVisible());
    // There is still only the fixture's own connection.
    EXPECT_EQ(fixture.sensor.command_connections(), 1);
    EXPECT_TRUE(fixture.client.isConnected());
}

TEST(ConnectSetDialog, DisconnectClosesTheConnectionAndWhileDisconnectedCallsNothing) {
    client_fixture fixture("127.0.100.21");
    ConnectSetDialog dialog(nullptr);
    dialog_view view(dialog);

    // A device open under the client's id without the client being connected: a disconnect
    // of the client would close it.
    TRQ5_ETHERNET_CONFIG address{{127, 0, 100, 21},
                                 static_cast<std::uint16_t>(fixture.sensor.command_port())};
    ASSERT_EQ(TRQ5_EthernetOpen(ClientTestAccess(fixture.client).deviceId(), &address), 0);
    view.disconnect().setEnabled(true);  // as the dialog would have it while connected
    view.disconnect().click();
    view.expect_state(false);
    EXPECT_EQ(fixture.sensor.open_command_connections(), 1) << "the client was asked to close";
    // The device is closed by hand before the client connects for real below.
    TRQ5_CommunicationClose(ClientTestAccess(fixture.client).deviceId());

    ASSERT_EQ(fixture.connect(), 0);
    // Sets the connected button state directly, since this dialog made no attempt of its own.
    dialog.setButtonState(true);
    // Now that the client is connected, disconnect closes it along with its connection to the
    // sensor.
    view.disconnect().click();
    EXPECT_FALSE(fixture.client.isConnected());
    EXPECT_TRUE(fixture.sensor.wait_open_command_connections(0, connect_wait_ms));
    view.expect_state(false);
}

TEST(ConnectSetDialog, ASecondConnectDuringAnAttemptStartsNothing) {
    client_fixture fixture("127.0.100.22");
    fixture.sensor.inject(slow_firmware_read());
    ConnectSetDialog dialog(nullptr);
    dialog_view view(dialog);
    dialog.show();
    const QString port = QString::number(fixture.sensor.command_port());
    view.type(fixture.address(), port);

    view.open().click();
    ASSERT_TRUE(fixture.sensor.wait_command_connections(1, connect_wait_ms)) << "no attempt";
    // A second click with other values comes during the slow read. It brings no second wait
    // dialog, saves nothing new and opens no second connection.
    view.type("10.7.7.7", "77");
    view.open().click();
    EXPECT_EQ(shown_wait_dialogs(), 1);
    expect_saved(fixture.address(), port);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, connect_wait_ms))
        << "the first attempt did not end";
    EXPECT_TRUE(fixture.client.isConnected());
    EXPECT_EQ(fixture.sensor.command_connections(), 1);
    EXPECT_EQ(shown_wait_dialogs(), 0);
    fixture.hand_over_stopped();
}

TEST(ConnectSetDialog, ClosedDuringAnAttemptStillReportsItsFailure) {
    client_fixture fixture("127.0.100.23", {{sensor_registers::fpga_version, 1057}});
    fixture.sensor.inject(slow_firmware_read());
    ConnectSetDialog dialog(nullptr);
    dialog_view view(dialog);
    dialog.show();
    view.type(fixture.address(), QString::number(fixture.sensor.command_port()));

    view.open().click();
    ASSERT_TRUE(fixture.sensor.wait_command_connections(1, connect_wait_ms)) << "no attempt";
    // Closing the dialog does not cancel the attempt; its too-old failure still arrives as a
    // notice.
    dialog.close();
    // The answerer is ready before the slow read returns, so it answers the notice that follows.
    modal_answerer answers(modal_answer::button(QMessageBox::Ok));
    ASSERT_TRUE(answers.waitUntilAnswered(connect_wait_ms)) << "no message";
    expect_notice(answers, too_old);
    EXPECT_EQ(shown_wait_dialogs(), 0);
    view.expect_state(false);
}

// A client of the test's own, which may be shut down. It stays, as the application's client
// does, until the process ends: the attempt's thread may still use it after shutdown returns.
class own_client : public LinelaserClient {};

TEST(ConnectSetDialog, DestroyedDuringAnAttemptBeforeShutdownEndsCleanly) {
    scoped_storage_root storage_root;  // the connect saves the model's extension block
    // The application's own: the shutdown that follows the connect comes before the first
    // heartbeat read is due, which the traffic check below relies on.
    const scoped_pause first_heartbeat(pauseLengths::heartbeatFirstDelay, 1000);
    // The test builds its own sensor and client rather than using a client_fixture.
    emulator::sensor_emulator sensor("127.0.100.30");
    ASSERT_TRUE(sensor.start()) << sensor.error();
    sensor.inject(slow_firmware_read());
    static own_client* const client = new own_client;
    ASSERT_EQ(client->initSdk(), 0);

    // The dialog drives this client, which is passed in explicitly.
    auto dialog = std::make_unique<ConnectSetDialog>(nullptr, *client);
    dialog_view view(*dialog);
    dialog->show();
    view.type(QString::fromStdString(sensor.address()), QString::number(sensor.command_port()));
    view.open().click();
    ASSERT_TRUE(sensor.wait_command_connections(1, connect_wait_ms)) << "no attempt";
    // The limits are cleared once the attempt is under way, so an xMax above zero later shows the
    // attempt reached the point where it sets the limits.
    clear_chart_limits();
    // Destroys the dialog while the attempt waits on the slow read; no wait dialog may remain.
    dialog.reset();
    EXPECT_EQ(shown_wait_dialogs(), 0);
    client->shutdown();
    // The attempt's thread goes on to its end, its outcome posted to no dialog.
    EXPECT_TRUE(QTest::qWaitFor([] { return profileChartLimits().xMax > 0; }, connect_wait_ms))
        << "the attempt did not end";

    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(ClientTestAccess(*client).heartbeatThread())
        << "a heartbeat outlived the shutdown";
    EXPECT_TRUE(sensor.wait_open_command_connections(0, connect_wait_ms));
    // No traffic entry may touch the heartbeat register.
    for (const emulator::traffic_entry& entry : sensor.traffic())
        EXPECT_NE(entry.reg, sensor_registers::heartbeat) << "a heartbeat started";
}

}  // namespace
