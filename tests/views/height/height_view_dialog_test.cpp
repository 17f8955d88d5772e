/*
 * Builds the height view dialog and checks its title, size, 3D button and the vertical scroll bar
 * next to the chart. It then shows the dialog, resizes it to 900 x 700, renders it and checks the
 * layout: a dark 30-pixel header, the button flush with the right edge, and the chart filling the
 * rest down to the bottom. The application must log no messages while the dialog is reset, closed
 * and destroyed.
 */
#include "views/height/height_view_dialog.h"

#include <gtest/gtest.h>

#include <QScrollBar>

#include "support/message_capture.h"
#include "support/qt_print.h"
#include "support/widget_render.h"
#include "views/height/height_cahrt_view.h"

namespace {

TEST(HeightViewDialogTest, HoldsTheChartUnderADarkHeaderWithItsButtonAtTheRight) {
    message_capture messages;
    auto dialog = std::make_unique<HeightViewDialog>();
    EXPECT_EQ(dialog->windowTitle(), "高度/灰度图像显示");
    EXPECT_EQ(dialog->size(), QSize(695, 595));
    EXPECT_EQ(dialog->show3dButton()->text(), "3d");
    ASSERT_NE(dialog->chart(), nullptr);
    auto* scrollBar = dialog->findChild<QScrollBar*>("verticalScrollBar_img");
    ASSERT_NE(scrollBar, nullptr);
    EXPECT_EQ(scrollBar->orientation(), Qt::Vertical);

    // The dialog is shown before it is resized, so its layout places the header, button and chart
    // at the new size before any geometry is read.
    dialog->show();
    dialog->resize(900, 700);
    const QImage picture = renderWidget(*dialog);
    if (const char* path = std::getenv("CORVANE_SAVE_PICTURES")) {
        picture.save(QString::fromLocal8Bit(path) + QStringLiteral("/height_view_dialog.png"));
    }
    auto* header = dialog->findChild<QWidget*>("headerWidget");
    EXPECT_EQ(header->geometry(), QRect(0, 0, 900, 30));
    EXPECT_EQ(picture.pixelColor(5, 15), QColor(52, 52, 52));
    const QRect button = dialog->show3dButton()->geometry();
    EXPECT_EQ(button.right(), 899);
    EXPECT_EQ(button.height(), 25);
    const QRect chart(dialog->chart()->mapTo(dialog.get(), QPoint()), dialog->chart()->size());
    EXPECT_EQ(chart.top(), 30);
    EXPECT_EQ(chart.bottom(), 699);
    // The scroll bar's left edge sits one pixel past the chart's last column, so the two share no
    // pixel and leave no gap.
    EXPECT_EQ(scrollBar->mapTo(dialog.get(), QPoint()).x(), chart.right() + 1);
    EXPECT_EQ(picture.pixelColor(chart.left() + 3, chart.top() + 3), QColor(Qt::black));

    dialog->resetImage();
    dialog->close();
    dialog.reset();
    EXPECT_EQ(messages.takenFromTheApplication(), QStringList());
}

}  // namespace
