// The main window's hidden point-cloud button on a real OpenGL context (xvfb-run, Mesa): it runs
// an empty 3D point-cloud window modally and lets go of it when that closes.
#include <gtest/gtest.h>

#include <QPointer>

#include "app/shell/qt_line_laser_client.h"
#include "support/modal_answer.h"
#include "support/temp_app_dir.h"
#include "ui_qt_line_laser_client.h"
#include "views/3d/vtk_dialog.h"

namespace {

TEST(MainWindowPointCloud, HiddenButtonRunsTheWindowModallyAndDropsIt) {
    temp_app_dir dir;
    dir.enter();
    QtLineLaserClient window;
    EXPECT_TRUE(window.ui->pushButton_view_math->isHidden());

    QPointer<VtkDialog> shown;
    bool modal = false;
    bool ownedByWindow = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<VtkDialog*>(QApplication::activeModalWidget())) {
            shown = dialog;
            modal = dialog->isModal();
            ownedByWindow = dialog->parent() == &window;
        }
    });
    watch.start(5);
    modal_answerer answers(modal_answer::cancel());
    window.ui->pushButton_view_math->click();
    watch.stop();

    ASSERT_EQ(answers.boxes().size(), 1u);
    EXPECT_EQ(answers.boxes()[0].kind, "VtkDialog");
    EXPECT_EQ(answers.boxes()[0].title, QStringLiteral("3d点云"));
    EXPECT_TRUE(modal);
    EXPECT_TRUE(ownedByWindow);
    EXPECT_TRUE(shown.isNull()) << "the window outlived its click";
    EXPECT_TRUE(window.findChildren<VtkDialog*>().isEmpty());
}

}  // namespace
