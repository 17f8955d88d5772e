// The encoder time-out dialog against an emulated sensor, which keeps the time-out in register
// 309. Addresses 127.0.70.60 to 127.0.70.69.
#include "settings/encoder_supper_dialog.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSpinBox>
#include <string>
#include <vector>

#include "app/client/client_registers.h"
#include "modal_dialog_driver.h"
#include "named_control.h"
#include "settings/tigger_setting_widget.h"
#include "support/client_fixture.h"
#include "support/client_traffic.h"
#include "support/failure_boxes.h"
#include "support/modal_answer.h"
#include "support/qt_print.h"
#include "support/setting_exchange.h"

namespace {

using setting_exchange::failing;
using setting_exchange::frame;
using setting_exchange::r;
using setting_exchange::w;

// Each test uses its own last part, from 60 up, so no two tests share an emulated sensor.
std::string encoder_address(int last_part) { return "127.0.70." + std::to_string(last_part); }

TEST(EncoderSupperDialog, ShowsTheTimeOutAndItsForm) {
    // The fixture seeds the time-out register with 2500 before the client connects.
    client_fixture fixture(encoder_address(60).c_str(), {{clientRegisters::batchTimeout, 2500}});
    ASSERT_EQ(fixture.connect(), 0);
    // Clearing the traffic after connecting leaves only the dialog's own frames, which should be
    // one read made while it is constructed.
    fixture.sensor.clear_traffic();
    EncoderSupperDialog dialog;
    EXPECT_EQ(sensor_frames(fixture), std::vector<frame>{r(clientRegisters::batchTimeout)});
    auto& timeout = named_control<QSpinBox>(dialog, "spinBox_encoder_timeout");
    EXPECT_EQ(timeout.value(), 2500);
    // The spin box allows values up to 6553600 in steps of 10.
    EXPECT_EQ(timeout.maximum(), 6553600);
    EXPECT_EQ(timeout.singleStep(), 10);
    EXPECT_EQ(dialog.windowTitle(), "编码器高级设置");
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowContextHelpButtonHint | Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(named_control<QPushButton>(dialog, "pushButton_save").text(), "设置");
}

TEST(EncoderSupperDialog, AFailedReadKeepsTheFormsValue) {
    client_fixture fixture(encoder_address(61).c_str(), {{clientRegisters::batchTimeout, 2500}});
    ASSERT_EQ(fixture.connect(), 0);
    fixture.sensor.inject(failing(read_command, clientRegisters::batchTimeout));
    // The answerer is created before the dialog because the failing read happens in its
    // constructor.
    modal_answerer answers({modal_answer::button(QMessageBox::Ok)});
    EncoderSupperDialog dialog;
    EXPECT_TRUE(communication_failure_boxes(answers, 1));
    // After the failure box, the spin box keeps its form value of 50 rather than the sensor's
    // 2500.
    EXPECT_EQ(named_control<QSpinBox>(dialog, "spinBox_encoder_timeout").value(), 50);
}

// Opens the dialog with the page's "高级" button, sets the value and presses "设置".
// The failure boxes that saving showed are answered with Ok.
struct saved_from_page {
    int shown_on_opening = -1;
    bool open_after_saving = false;
    // This starts as a failure, so a page whose dialog never opens is reported as not saved.
    testing::AssertionResult boxes = testing::AssertionFailure() << "not saved";
};

// Clicks the page's "高级" button and returns what the callback saw, where each failure box expected
// is answered with Ok.
saved_from_page save_from_page(TiggerSettingWidget& page, int value, std::size_t failure_boxes) {
    saved_from_page seen;
    modal_dialog_driver driver(
        "EncoderSupperDialog", [&seen, value, failure_boxes](QDialog& dialog) {
            auto& timeout = named_control<QSpinBox>(dialog, "spinBox_encoder_timeout");
            seen.shown_on_opening = timeout.value();
            timeout.setValue(value);
            // Created here: the dialog itself must not be taken for a box.
            modal_answerer answers(
                std::vector<modal_answer>(failure_boxes, modal_answer::button(QMessageBox::Ok)));
            named_control<QPushButton>(dialog, "pushButton_save").click();
            seen.open_after_saving = dialog.isVisible();
            seen.boxes = communication_failure_boxes(answers, failure_boxes);
        });
    named_control<QPushButton>(page, "pushButton_encoder_supper").click();
    EXPECT_TRUE(driver.acted()) << "the dialog did not open";
    return seen;
}

// Saving 1 writes 2 to the register, and the dialog closes without a box. A second opening reads
// that 2 back.
TEST(EncoderSupperDialog, SavingOneStoresTwoAndCloses) {
    client_fixture fixture(encoder_address(62).c_str(), {{clientRegisters::batchTimeout, 300}});
    ASSERT_EQ(fixture.connect(), 0);
    TiggerSettingWidget page;
    fixture.sensor.clear_traffic();
    const saved_from_page first = save_from_page(page, 1, 0);
    EXPECT_EQ(first.shown_on_opening, 300);
    EXPECT_FALSE(first.open_after_saving);
    EXPECT_TRUE(first.boxes);
    EXPECT_EQ(sensor_frames(fixture), (std::vector<frame>{r(clientRegisters::batchTimeout),
                                                          w(clientRegisters::batchTimeout, 2)}));
    EXPECT_EQ(save_from_page(page, 40, 0).shown_on_opening, 2);
}

// Only the write fails: one box is shown, the dialog stays open, and the last frame sent is still
// the write of 700.
TEST(EncoderSupperDialog, AFailedWriteKeepsTheDialogOpen) {
    client_fixture fixture(encoder_address(63).c_str());
    ASSERT_EQ(fixture.connect(), 0);
    TiggerSettingWidget page;
    fixture.sensor.inject(failing(write_command, clientRegisters::batchTimeout));
    const saved_from_page saved = save_from_page(page, 700, 1);
    EXPECT_TRUE(saved.open_after_saving);
    EXPECT_TRUE(saved.boxes);
    EXPECT_EQ(sensor_frames(fixture).back(), w(clientRegisters::batchTimeout, 700));
}

}  // namespace
