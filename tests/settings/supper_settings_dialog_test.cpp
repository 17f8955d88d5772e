// The raw register dialog against an emulated sensor: register values both ways, the window
// size code of register 303, and the result codes of failed exchanges. Addresses 127.0.40.70
// to 127.0.40.89.
#include "settings/supper_settings_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/client/client_registers.h"
#include "named_control.h"
#include "settings_test_address.h"
#include "support/client_fixture.h"
#include "support/client_traffic.h"
#include "support/qt_print.h"
#include "support/setting_exchange.h"

namespace {

using setting_exchange::address;
using setting_exchange::failing;
using setting_exchange::frame;
using setting_exchange::r;
using setting_exchange::w;
// The result code the dialog is expected to print after the operation and register when an
// injected fault fails an exchange, as in "set 500: 4099"; the tests compare against this constant
// rather than the literal where they build the text.
constexpr int malformed_reply = 4099;

// An emulated sensor with the presets and the client connected to it; the dialog is built
// when the test says so, as the settings dialog builds it.
struct supper_dialog_on_sensor {
    // The address member is declared before the fixture, so it is built first and its c_str() is
    // valid when the fixture takes it; each test passes a distinct last part so no two emulated
    // sensors share a loopback address.
    supper_dialog_on_sensor(int last_part, const std::vector<register_preset>& presets)
        : address(settings_test_address(last_part)), fixture(address.c_str(), presets) {}

    // A nonzero connect result is the failure and is reported with its code; on success the
    // connection's own traffic is cleared, so frames() later holds only what the dialog exchanged.
    testing::AssertionResult connect() {
        if (const int result = fixture.connect())
            return testing::AssertionFailure() << "connect gave " << result;
        fixture.sensor.clear_traffic();
        return testing::AssertionSuccess();
    }
    // Opening the dialog reads the window size register, so it must come after connect() for that
    // read to reach the sensor; a second call replaces the former dialog.
    SupperSettingsDialog& open() {
        dialog = std::make_unique<SupperSettingsDialog>();
        return *dialog;
    }
    template <typename Control>
    Control& control(const char* name) {
        // The dialog is dereferenced here, so open() has to have run first.
        return named_control<Control>(*dialog, name);
    }
    // The register box is set before the click because the Get button acts on whatever register it
    // shows; the result lands either in the value box or in the message label.
    void get(int reg) {
        control<QSpinBox>("spinBox_reg_reg").setValue(reg);
        control<QPushButton>("pushButton_reg_get").click();
    }
    // Register, then value, then the click: the Set button sends the two boxes' contents as they
    // stand.
    void set(int reg, int value) {
        control<QSpinBox>("spinBox_reg_reg").setValue(reg);
        control<QSpinBox>("spinBox_reg_val").setValue(value);
        control<QPushButton>("pushButton_reg_set").click();
    }
    int shown_value() { return control<QSpinBox>("spinBox_reg_val").value(); }
    QString message() { return control<QLabel>("label_reg_msgs").text(); }
    std::vector<frame> frames() const { return sensor_frames(fixture); }

    std::string address;
    client_fixture fixture;
    std::unique_ptr<SupperSettingsDialog> dialog;
};

TEST(SupperSettingsDialog, TheFormAsTheUserFindsIt) {
    // With no sensor connected the opening read of the window size fails, so only the form's fixed
    // properties are checked.
    SupperSettingsDialog dialog;  // no sensor: the window size read fails
    EXPECT_EQ(dialog.windowTitle(), "高级设置");
    EXPECT_EQ(dialog.size(), QSize(434, 559));
    // Masking with both hints shows that the close button is kept and the minimise and maximise
    // buttons are not.
    EXPECT_EQ(dialog.windowFlags() & (Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
              Qt::WindowCloseButtonHint);
    const auto* reg = dialog.findChild<QSpinBox*>("spinBox_reg_reg");
    const auto* value = dialog.findChild<QSpinBox*>("spinBox_reg_val");
    ASSERT_TRUE(reg && value);
    EXPECT_EQ(reg->minimum(), 0);
    EXPECT_EQ(reg->maximum(), 1000000);
    EXPECT_EQ(value->minimum(), -100000000);
    EXPECT_EQ(value->maximum(), 100000000);
    const auto* sizes = dialog.findChild<QComboBox*>("comboBox_wsize");
    ASSERT_TRUE(sizes);
    QStringList entries;
    for (int i = 0; i < sizes->count(); ++i) entries << sizes->itemText(i);
    // The entries are in index order, and the index is the code written: choosing "16" writes 3
    // and "4" writes 1 in a later test.
    EXPECT_EQ(entries, QStringList({"0", "4", "8", "16"}));
}

TEST(SupperSettingsDialog, SetWritesTheValuesTwosComplement) {
    const struct {
        int value;
        std::uint32_t word;
    } cases[] = {{-1, 0xFFFFFFFFu}, {-100000000, 0xFA0A1F00u}, {100000000, 100000000u}, {0, 0u}};
    supper_dialog_on_sensor sensor(70, {});
    ASSERT_TRUE(sensor.connect());
    sensor.open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Clearing per case leaves exactly one write frame to compare.
        sensor.fixture.sensor.clear_traffic();
        sensor.set(500, c.value);
        EXPECT_EQ(sensor.frames(), std::vector<frame>{w(500, c.word)});
        // The emulator's register is checked as well as the frame, so the value must have been
        // stored and not only sent.
        EXPECT_EQ(sensor.fixture.sensor.state().get_register(500), c.word);
    }
}

TEST(SupperSettingsDialog, GetShowsTheWordAsASignedNumberWithinTheBoxesRange) {
    const struct {
        std::uint32_t word;
        int shown;
    } cases[] = {{200000000u, 100000000},
                 {12345u, 12345},
                 {0xFFFFFFFEu, -2},
                 {0xF4143E00u, -100000000},  // -200000000
                 {0x80000000u, -100000000}};
    supper_dialog_on_sensor sensor(71, {});
    ASSERT_TRUE(sensor.connect());
    sensor.open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        // The register is set in the emulator's state after connecting, and the traffic is cleared
        // after it, so the only frame left is the dialog's read.
        sensor.fixture.sensor.state().set_register(600, c.word);
        sensor.fixture.sensor.clear_traffic();
        sensor.get(600);
        EXPECT_EQ(sensor.frames(), std::vector<frame>{r(600)});
        // The word is shown as a signed 32-bit number bounded by the box: 0xFFFFFFFE shows -2,
        // while 200000000 and -200000000 (0xF4143E00) end at 100000000 and -100000000, and
        // 0x80000000 at the lower bound.
        EXPECT_EQ(sensor.shown_value(), c.shown);
    }
}

TEST(SupperSettingsDialog, ChoosingAnEntryWritesItsCode) {
    // The preset code 0 selects the first entry on opening without a write, so after the clear
    // only the two choices made below remain.
    supper_dialog_on_sensor sensor(72, {{clientRegisters::sharpeningWindowSize, 0}});
    ASSERT_TRUE(sensor.connect());
    sensor.open();
    sensor.fixture.sensor.clear_traffic();
    auto& sizes = sensor.control<QComboBox>("comboBox_wsize");
    sizes.setCurrentText("16");
    sizes.setCurrentText("4");
    EXPECT_EQ(sensor.frames(), (std::vector<frame>{w(clientRegisters::sharpeningWindowSize, 3),
                                                   w(clientRegisters::sharpeningWindowSize, 1)}));
}

TEST(SupperSettingsDialog, OpeningSelectsTheSensorsWindowSize) {
    const struct {
        std::uint32_t code;
        std::vector<frame> frames;
        int entry;  // -1: none selected
    } cases[] = {
        {2,
         {r(clientRegisters::sharpeningWindowSize), w(clientRegisters::sharpeningWindowSize, 2)},
         2},
        {3,
         {r(clientRegisters::sharpeningWindowSize), w(clientRegisters::sharpeningWindowSize, 3)},
         3},
        {0, {r(clientRegisters::sharpeningWindowSize)}, 0},
        {7, {r(clientRegisters::sharpeningWindowSize)}, -1},
        {0xFFFFFFFFu, {r(clientRegisters::sharpeningWindowSize)}, -1},
    };
    int last_part = 73;
    // Each case builds its own sensor, so the address's last part moves on from 73 to 77.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        supper_dialog_on_sensor sensor(last_part++,
                                       {{clientRegisters::sharpeningWindowSize, c.code}});
        ASSERT_TRUE(sensor.connect());
        sensor.open();
        // Codes 2 and 3 are read and then written back; code 0 is only read; codes outside 0..3 (7
        // and 0xFFFFFFFF) select nothing and are not written.
        EXPECT_EQ(sensor.frames(), c.frames);
        EXPECT_EQ(sensor.control<QComboBox>("comboBox_wsize").currentIndex(), c.entry);
        EXPECT_EQ(sensor.message(), "") << "an opening without failure reports one";
    }
}

TEST(SupperSettingsDialog, AFailedExchangeShowsItsCodeAndNoValue) {
    supper_dialog_on_sensor sensor(78, {{500, 42}});
    ASSERT_TRUE(sensor.connect());
    sensor.open();
    // A value is put in the box before the failing read so the test can tell that the failure left
    // the box untouched.
    sensor.control<QSpinBox>("spinBox_reg_val").setValue(-7);

    sensor.fixture.sensor.inject(failing(read_command, 500));
    sensor.get(500);
    EXPECT_EQ(sensor.message(), "get 500: 4099");
    EXPECT_EQ(sensor.shown_value(), -7) << "a failed read showed a value";

    // This read succeeds, so the injected fault did not outlast the previous exchange; success
    // also has to clear the earlier message.
    sensor.get(500);
    EXPECT_EQ(sensor.shown_value(), 42);
    EXPECT_EQ(sensor.message(), "") << "the earlier failure still shows";

    sensor.fixture.sensor.inject(failing(write_command, 500));
    sensor.set(500, 9);
    EXPECT_EQ(sensor.message(), QString("set 500: %1").arg(malformed_reply));
    // The window size register is named 303 in the message; its write is made by choosing an
    // entry, not by the Set button.
    sensor.fixture.sensor.inject(failing(write_command, clientRegisters::sharpeningWindowSize));
    sensor.control<QComboBox>("comboBox_wsize").setCurrentText("8");
    EXPECT_EQ(sensor.message(), QString("set 303: %1").arg(malformed_reply));
}

TEST(SupperSettingsDialog, AFailedWindowSizeReadSelectsNothingAndWritesNothing) {
    supper_dialog_on_sensor sensor(79, {{clientRegisters::sharpeningWindowSize, 2}});
    ASSERT_TRUE(sensor.connect());
    // The fault is injected before the dialog is opened, so it hits the read the dialog makes when
    // it opens.
    sensor.fixture.sensor.inject(failing(read_command, clientRegisters::sharpeningWindowSize));
    sensor.open();
    // After the failed read no write of the window size follows.
    EXPECT_EQ(sensor.frames(), std::vector<frame>{r(clientRegisters::sharpeningWindowSize)});
    EXPECT_EQ(sensor.control<QComboBox>("comboBox_wsize").currentIndex(), -1);
    EXPECT_EQ(sensor.message(), QString("get 303: %1").arg(malformed_reply));
}

}  // namespace
