// The height view's form, its buttons, and a tick that closes a finished export's indicator
// while no sensor is connected.
#include "views/height/height_view.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "app/wait_loading_dialog.h"
#include "settings_in_temp_folder.h"
#include "support/client_fixture.h"
#include "support/modal_answer.h"
#include "support/temp_dir.h"

namespace {

TEST(HeightView, ButtonColumnShowsItsToolTipsAndHidesTheZoomButtons) {
    HeightView view;
    const struct {
        const char* name;
        const char* tip;
        bool visible;
    } buttons[] = {
        {"pushButton_y_zoom_in", "Z轴放大", false},
        {"pushButton_y_zoom_out", "Z轴缩小", false},
        {"pushButton_x_zoom_in", "X轴放大", false},
        {"pushButton_x_zoom_out", "X轴缩小", false},
        {"pushButton_xy_zoom_reset", "重置XZ轴", true},
        {"pushButton_ABLine", "横光标", true},
        {"pushButton_abline_hide", "隐藏光标", true},
        {"pushButton_abline_both", "选择双光标", false},
        {"pushButton_outcsv", "导出csv,tiff,pcd,ply", true},
        {"pushButton_height_set", "高度范围设置", true},
        {"pushButton_3d", "3d模型", true},
    };
    view.show();
    for (const auto& b : buttons) {
        auto* button = view.findChild<QPushButton*>(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.tip)) << b.name;
        EXPECT_EQ(button->isVisible(), b.visible) << b.name;
        EXPECT_EQ(button->size(), QSize(30, 30)) << b.name;
    }
    EXPECT_EQ(view.button3d()->objectName(), "pushButton_3d");
}

TEST(HeightView, WithoutDataTheRangeAndExportButtonsRefuse) {
    reset_view_records(LinelaserClient::instance());
    HeightView view;
    for (const char* name : {"pushButton_height_set", "pushButton_outcsv"}) {
        modal_answerer answers(modal_answer::button(QMessageBox::Ok));
        view.findChild<QPushButton*>(name)->click();
        ASSERT_EQ(answers.boxes().size(), 1u) << name;
        EXPECT_EQ(answers.boxes()[0].text, "没有数据!") << name;
        EXPECT_EQ(answers.boxes()[0].title, "提示") << name;
    }
}

TEST(HeightView, TheTickClosesAFinishedExportWhilePausedAndDisconnected) {
    LinelaserClient& client = LinelaserClient::instance();
    ASSERT_FALSE(client.connected);
    keep_settings_in_temp_folder();
    fill_batch_store(client, 3, 4, [](int, int) { return 1.0; });
    temp_dir dir;
    HeightView view;
    view.setActive(false);
    modal_answerer answers(
        modal_answer::file(QString::fromStdString((dir.path() / "h.csv").string())));
    view.findChild<QPushButton*>("pushButton_outcsv")->click();
    ASSERT_TRUE(view.exportControl().running());
    EXPECT_TRUE(view.exportControl().indicator()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            view.slot_ShowVedio();
            return !view.exportControl().running();
        },
        20000))
        << "the indicator stayed up";
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "h.csv"));
    reset_view_records(client);
}

}  // namespace
