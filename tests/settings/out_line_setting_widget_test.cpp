// The standard profile-processing page: its controls reach no sensor, its button asks for the
// advanced page. Address 127.0.40.60.
#include "settings/out_line_setting_widget.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>

#include "settings_test_address.h"
#include "support/client_fixture.h"
#include "support/client_traffic.h"

namespace {

// This test connects the page to the emulated sensor and clears the connection's traffic first, so
// any frame recorded afterwards can only come from the page's load or its controls.
TEST(OutLineSettingWidget, ItsControlsWriteNothing) {
    const std::string address = settings_test_address(60);
    client_fixture fixture(address.c_str());
    ASSERT_EQ(fixture.connect(), 0);
    fixture.sensor.clear_traffic();

    OutLineSettingWidget page;
    // Settings are loaded before the checks, so the x filter box must already show the loaded "1"
    // before it is changed to 64.
    page.loadSettings();
    auto* x_average = page.findChild<QComboBox*>("comboBox_outline_filter_xaverage");
    auto* y_average = page.findChild<QComboBox*>("comboBox_outline_filter_yaverage");
    ASSERT_TRUE(x_average && y_average);
    EXPECT_EQ(x_average->currentText(), "1");
    x_average->setCurrentText("64");
    y_average->setCurrentText("256");
    // Each checkbox is clicked once by name, and a missing box fails with its name in the message.
    for (const char* name : {"checkBox_reversal", "checkBox_reversal1"}) {
        auto* box = page.findChild<QCheckBox*>(name);
        ASSERT_TRUE(box) << name;
        box->click();
    }
    // This check runs straight after the clicks with no event-loop wait.
    EXPECT_TRUE(sensor_frames(fixture).empty());
}

// This test makes no sensor connection, because the button is judged only by the signal it emits.
TEST(OutLineSettingWidget, ItsButtonAsksForTheAdvancedPage) {
    OutLineSettingWidget page;
    QSignalSpy asked(&page, &OutLineSettingWidget::signal_clicked);
    auto* button = page.findChild<QPushButton*>("pushButton_to_uutLine_Setting_Advanced");
    ASSERT_TRUE(button);
    button->click();
    ASSERT_EQ(asked.count(), 1);
    // The argument 5 is the right-stack index of page_outline_setting_advanced_5 in the dialog
    // that hosts this page.
    EXPECT_EQ(asked[0][0].toInt(), 5);
}

}  // namespace
