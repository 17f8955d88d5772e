/*
 * Checks the 3D profile dialog as built: its title, size, window hints and the column of 30-pixel
 * icon buttons in verticalWidget's layout. It also checks that the turn and reset buttons step the
 * ProfileViewCamera of the OpenGL view, and that the settings button opens a D3dSetDialog whose
 * values reach the client's height range even when cancelled. Closing must emit signal_close
 * without deleting the dialog. The client is a process-wide singleton, so its view records are
 * reset before and after every case.
 */
#include "views/3d/v3d_dialog.h"

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <mutex>

#include "app/client/linelaser_client.h"
#include "support/client_fixture.h"
#include "support/modal_answer.h"
#include "views/3d/outline_opengl_widget.h"

namespace {

class V3DDialogTest : public testing::Test {
  protected:
    void SetUp() override { reset_view_records(LinelaserClient::instance()); }
    void TearDown() override { reset_view_records(LinelaserClient::instance()); }

    static QPushButton* button(V3DDialog& dialog, const char* name) {
        auto* found = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
        // A missing button is recorded as a failure, and null is returned.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static OutLineOpenGLWidget* view(V3DDialog& dialog) {
        return dialog.findChild<OutLineOpenGLWidget*>(QStringLiteral("openGLWidget"));
    }
};

TEST_F(V3DDialogTest, FormAsBuilt) {
    V3DDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("显示3d轮廓"));
    EXPECT_EQ(dialog.size(), QSize(622, 498));
    for (const Qt::WindowType hint :
         {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
        EXPECT_TRUE(dialog.windowFlags() & hint) << hint;
    ASSERT_NE(view(dialog), nullptr);

    // The column, top to bottom; the four zoom buttons exist but never show.
    const char* const column[] = {"pushButton_y_zoom_in",     "pushButton_y_zoom_out",
                                  "pushButton_x_zoom_in",     "pushButton_x_zoom_out",
                                  "pushButton_z_rotate",      "pushButton_z_rotateBak",
                                  "pushButton_x_rotate",      "pushButton_x_rotateBak",
                                  "pushButton_xy_zoom_reset", "pushButton_settings"};
    QLayout* layout = dialog.findChild<QWidget*>(QStringLiteral("verticalWidget"))->layout();
    ASSERT_NE(layout, nullptr);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(column[i]);
        QPushButton* b = button(dialog, column[i]);
        // The layout order must be the column's order; each button is a fixed 30 × 30 with no
        // text, and the first four are hidden.
        EXPECT_EQ(layout->itemAt(i)->widget(), b);
        EXPECT_EQ(b->minimumSize(), QSize(30, 30));
        EXPECT_EQ(b->maximumSize(), QSize(30, 30));
        EXPECT_TRUE(b->text().isEmpty());
        EXPECT_EQ(b->isHidden(), i < 4);
    }
    EXPECT_EQ(button(dialog, "pushButton_settings")->styleSheet(),
              QStringLiteral("QPushButton{    border-image: url(res/Img/heightset2.png);}"));
}

TEST_F(V3DDialogTest, TheButtonsTurnAndResetTheView) {
    V3DDialog dialog;
    const ProfileViewCamera& camera = view(dialog)->camera();
    struct Case {
        const char* button;
        int clicks;
        float rotationX, rotationZ;
    };
    // Each case starts from the previous one's pose.
    const Case cases[] = {
        {"pushButton_x_rotate", 1, 41.19f, 360.13f},
        {"pushButton_x_rotate", 60, -160.0f, 360.13f},
        {"pushButton_x_rotateBak", 60, 60.0f, 360.13f},
        {"pushButton_z_rotate", 2, 60.0f, 370.13f},
        {"pushButton_z_rotateBak", 100, 60.0f, -129.87f},
        {"pushButton_xy_zoom_reset", 1, 46.19f, 360.13f},
    };
    // x_rotate takes 5 from X and stops at -160, and x_rotateBak adds 5 up to 60. z_rotate adds 5,
    // so 360.13 + 10 = 370.13; 100 clicks of z_rotateBak reach 370.13 - 500 = -129.87 with no
    // wrap. The reset button returns the reset pose.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        for (int i = 0; i < c.clicks; ++i)
            QTest::mouseClick(button(dialog, c.button), Qt::LeftButton);
        EXPECT_FLOAT_EQ(camera.rotationX(), c.rotationX);
        EXPECT_NEAR(camera.rotationZ(), c.rotationZ, 1e-3);
    }
}

TEST_F(V3DDialogTest, SettingsStoreTheRangeDialogsValuesEvenWhenCancelled) {
    LinelaserClient& client = LinelaserClient::instance();
    // Only zMin, the fourth value, is checked below, to show that the dialog reads the limits
    // without writing them.
    set_device_info(client, DeviceInfo{QString(), 0.0, 8.0, -4.0, 200.0, 8.0});
    client.set3dHeightRange(-1.234, 2.5, 9, 30000);
    V3DDialog dialog;
    // Answers every modal box opened during its life with cancel, and records each box and any
    // problem met.
    modal_answerer answers(modal_answer::cancel());
    QTest::mouseClick(button(dialog, "pushButton_settings"), Qt::LeftButton);
    ASSERT_EQ(answers.boxes().size(), 1u);
    EXPECT_EQ(answers.boxes()[0].kind, QStringLiteral("D3dSetDialog"));
    EXPECT_TRUE(answers.problems().isEmpty()) << answers.problems().join('\n').toStdString();

    // The range as its spin boxes held it (two decimals); the time-axis rows as the hidden
    // boxes held them, which were never set from the client.
    const HeightDisplayRange range = client.copyHeightRange();
    EXPECT_EQ(range.low3d, -1.23);
    EXPECT_EQ(range.high3d, 2.5);
    EXPECT_EQ(range.rowFirst, 1);
    EXPECT_EQ(range.rowLast, 15000);
    EXPECT_EQ(client.copyDeviceInfo().zMin, -4.0) << "the limits are only read";
}

TEST_F(V3DDialogTest, ClosingAnnouncesItselfAndKeepsTheDialog) {
    V3DDialog dialog;
    QSignalSpy closes(&dialog, &V3DDialog::signal_close);
    dialog.close();
    EXPECT_EQ(closes.count(), 1);
    // Without WA_DeleteOnClose the dialog outlives close, so the object on the stack stays valid.
    EXPECT_FALSE(dialog.testAttribute(Qt::WA_DeleteOnClose));
}

}  // namespace
