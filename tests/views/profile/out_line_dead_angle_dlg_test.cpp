/*
 * Tests the dead-angle dialog: its title, size and window flags, three titled group boxes of radio
 * buttons, and the OK and cancel buttons. A picture label loads res/Img/test/deadangle1.png
 * relative to the working directory. Each test enters a fresh temp_dir, so that relative path
 * resolves inside it and any file the dialog writes would show up. The dialog opens with no choice
 * made, both buttons close it, and no choice carries over to a new dialog or to disk.
 */
#include "views/profile/out_line_dead_angle_dlg.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "support/modal_answer.h"
#include "support/qt_print.h"
#include "support/temp_dir.h"

namespace {

TEST(OutLineDeadAngleDlgTest, ThreeGroupsOfChoicesNoneChosen) {
    temp_dir folder;
    folder.enter();
    OutLineDeadAngleDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "显示死角数据的方法");
    EXPECT_EQ(dialog.size(), QSize(310, 350));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);

    // Object names, titles and texts of each group and its radios, in the dialog's order.
    const struct {
        const char* group;
        const char* title;
        std::vector<std::pair<const char*, const char*>> radios;
    } groups[] = {
        {"groupBox", "显示设定", {{"radioButton", "隐藏"}, {"radioButton_2", "显示"}}},
        {"groupBox_2", "显示颜色的变更", {{"radioButton_3", "不改变"}, {"radioButton_4", "改变"}}},
        {"groupBox_3",
         "补间处理",
         {{"radioButton_5", "不进行补间"},
          {"radioButton_6", "直线补间"},
          {"radioButton_7", "垂直补间"}}},
    };
    // Each radio must be a direct child of its group box, since that parent is what makes the
    // choices exclusive within a group.
    for (const auto& g : groups) {
        auto* box = dialog.findChild<QGroupBox*>(g.group);
        ASSERT_NE(box, nullptr) << g.group;
        EXPECT_EQ(box->title(), g.title);
        for (const auto& [name, text] : g.radios) {
            auto* radio = dialog.findChild<QRadioButton*>(name);
            ASSERT_NE(radio, nullptr) << name;
            EXPECT_EQ(radio->parentWidget(), box) << name;
            EXPECT_EQ(radio->text(), text);
            EXPECT_FALSE(radio->isChecked()) << name;
        }
    }
    // One choice per group: choosing the second of a group unchooses the first.
    auto* hide = dialog.findChild<QRadioButton*>("radioButton");
    auto* show = dialog.findChild<QRadioButton*>("radioButton_2");
    auto* keepColour = dialog.findChild<QRadioButton*>("radioButton_3");
    // Clicking show unchecks hide in the same group, while the colour choice in the second group
    // stays checked: the groups do not affect one another.
    hide->click();
    keepColour->click();
    show->click();
    EXPECT_FALSE(hide->isChecked());
    EXPECT_TRUE(keepColour->isChecked());

    EXPECT_EQ(dialog.findChild<QPushButton*>("pushButton_ok")->text(), "OK");
    EXPECT_EQ(dialog.findChild<QPushButton*>("pushButton_close")->text(), "取消");
    // No picture in this working directory: an empty label, and no message.
    auto* picture = dialog.findChild<QLabel*>("label_deadangle_img");
    // Without the picture file, the label holds neither a pixmap nor replacement text.
    EXPECT_TRUE(picture->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(picture->text(), QString());
}

TEST(OutLineDeadAngleDlgTest, ShowsThePictureFromTheWorkingDirectoryScaledToTheLabel) {
    temp_dir folder;
    folder.enter();
    // The picture is written before the dialog is built, because the dialog loads it at
    // construction.
    ASSERT_TRUE(QDir().mkpath("res/Img/test"));
    QImage drawn(40, 20, QImage::Format_RGB32);
    drawn.fill(Qt::blue);
    ASSERT_TRUE(drawn.save("res/Img/test/deadangle1.png"));

    OutLineDeadAngleDlg dialog;
    auto* picture = dialog.findChild<QLabel*>("label_deadangle_img");
    // The pixmap keeps its 40 × 20 size; scaled contents stretch it to the label's 161 × 101 only
    // when drawn.
    EXPECT_EQ(picture->pixmap(Qt::ReturnByValue).size(), QSize(40, 20));
    EXPECT_EQ(picture->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_TRUE(picture->hasScaledContents());
    EXPECT_EQ(picture->geometry(), QRect(70, 180, 161, 101));
}

TEST(OutLineDeadAngleDlgTest, BothButtonsCloseAndNothingIsKept) {
    temp_dir folder;
    folder.enter();
    for (const char* pressed : {"OK", "取消"}) {
        SCOPED_TRACE(pressed);
        OutLineDeadAngleDlg dialog;
        // A choice is made before closing, so the later check shows that it was not kept.
        dialog.findChild<QRadioButton*>("radioButton_6")->click();
        // The answerer presses the button whose text matches, once exec opens the dialog modally.
        modal_answerer answerer(modal_answer::buttonText(QString::fromUtf8(pressed)));
        dialog.exec();
        EXPECT_EQ(answerer.boxes().size(), 1u);
        EXPECT_TRUE(answerer.problems().isEmpty());
        EXPECT_FALSE(dialog.isVisible());
    }
    // Opened again, nothing is chosen; no settings file or other file was written.
    OutLineDeadAngleDlg again;
    for (QRadioButton* radio : again.findChildren<QRadioButton*>())
        EXPECT_FALSE(radio->isChecked()) << radio->objectName().toStdString();
    // The folder was entered empty, so it staying empty means no settings or other file was
    // written.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
