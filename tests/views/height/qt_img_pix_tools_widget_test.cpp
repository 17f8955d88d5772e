#include "views/height/qt_img_pix_tools_widget.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <cmath>
#include <cstdlib>

#include "support/message_capture.h"
#include "support/mouse_input.h"
#include "support/qt_print.h"
#include "support/widget_render.h"
#include "views/height/draw_scene.h"

namespace {

// A picture whose red component names its pixel: red = 10 x column + row.
QPixmap numberedPicture(int columns, int rows) {
    QImage image(columns, rows, QImage::Format_RGB32);
    for (int x = 0; x < columns; ++x) {
        for (int y = 0; y < rows; ++y) image.setPixel(x, y, qRgb(10 * x + y, 40, 80));
    }
    return QPixmap::fromImage(image);
}

TEST(PixelInspectorTest, ZoomsInUpToSixtyAndShowsTheGridAboveFortySix) {
    QtImgPixToolsWidget inspector;
    inspector.showPixelValues();
    DrawView& view = inspector.drawView();
    const auto gridShown = [&] {
        for (QGraphicsItem* item : view.scene()->items()) {
            if (auto* tool = dynamic_cast<GridTool*>(item)) return tool->isVisible();
        }
        return false;
    };
    for (int step = 1; step <= 22; ++step) {
        view.zoomIn();
        EXPECT_NEAR(view.currentScale(), std::pow(1.2, step), 1e-9) << step;
        EXPECT_EQ(gridShown(), step >= 21) << step;  // 1.2^21 = 46.005
    }
    view.zoomIn();  // 1.2^23 = 66.2 is past 60
    EXPECT_NEAR(view.currentScale(), std::pow(1.2, 22), 1e-9);
    EXPECT_NEAR(view.transform().m11(), std::pow(1.2, 22), 1e-9);

    view.zoomOut();  // back at 46.005: the grid stays
    EXPECT_TRUE(gridShown());
    view.zoomOut();  // 38.3
    EXPECT_FALSE(gridShown());
    view.zoomIn();
    EXPECT_TRUE(gridShown());
    view.zoomOut();
    EXPECT_FALSE(gridShown());
}

TEST(PixelInspectorTest, WithoutPixelValuesTheGridNeverShows) {
    QtImgPixToolsWidget inspector;
    DrawView& view = inspector.drawView();
    for (int step = 0; step < 22; ++step) view.zoomIn();
    EXPECT_TRUE(view.valueLabels().empty());
    for (QGraphicsItem* item : view.scene()->items()) {
        if (auto* tool = dynamic_cast<GridTool*>(item)) {
            EXPECT_FALSE(tool->isVisible());
        }
    }
}

TEST(PixelInspectorTest, FitsAPictureByItsHeight) {
    DrawScene scene;
    DrawView view(&scene, false);
    view.resize(400, 500);
    // 2000 rows in 500: r = 3; 1.2^7 is the first power above it, so 8 steps out.
    view.fitImage(QSize(100, 2000));
    EXPECT_NEAR(view.currentScale(), std::pow(1.2, -8), 1e-9);
    EXPECT_NEAR(view.currentScale(), 0.233, 0.001);
    EXPECT_NEAR(view.transform().m11(), std::pow(1.2, -8), 1e-9);

    // From any zoom the fit starts again at scale 1.
    for (int i = 0; i < 5; ++i) view.zoomIn();
    view.fitImage(QSize(100, 2000));
    EXPECT_NEAR(view.currentScale(), std::pow(1.2, -8), 1e-9);
    // A picture lower than the view: r < 0, still two steps out.
    view.fitImage(QSize(100, 300));
    EXPECT_NEAR(view.currentScale(), std::pow(1.2, -2), 1e-9);
}

// At high zoom, a label beside each visible pixel shows its red component.
TEST(PixelInspectorTest, WritesEachVisiblePixelsValueBesideIt) {
    QtImgPixToolsWidget inspector;
    inspector.resize(640, 480);
    inspector.show();
    inspector.showPixelValues();
    DrawView& view = inspector.drawView();
    ASSERT_EQ(view.valueLabels().size(), 3000u);
    for (int step = 0; step < 21; ++step) view.zoomIn();
    view.horizontalScrollBar()->setValue(0);
    view.verticalScrollBar()->setValue(0);
    inspector.setPixmap(numberedPicture(20, 10));

    // About 13 x 10 cells of 46 pixels are in view, all of them labelled.
    int shown = 0;
    for (const PixelValueLabel& value : view.valueLabels()) {
        if (value.hidden) break;
        ++shown;
        EXPECT_FALSE(value.label->isHidden());
        if (value.x < 20 && value.y < 10) {
            EXPECT_EQ(value.label->text(), QString::number(10 * value.x + value.y))
                << value.x << "," << value.y;
        }
    }
    EXPECT_GT(shown, 60);
    EXPECT_LT(shown, 3000);
    const PixelValueLabel& first = view.valueLabels().front();
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(first.y, 0);
    // Beside its pixel: 15 right of and 5 below the pixel's centre.
    const QPoint centre = view.mapFromScene(QPointF(0.5, 0.5));
    EXPECT_EQ(first.label->geometry(), QRect(centre.x() + 15, centre.y() + 5, 30, 30));

    if (const char* path = std::getenv("CORVANE_SAVE_PICTURES")) {
        renderWidget(inspector).save(QString::fromLocal8Bit(path) +
                                     QStringLiteral("/pixel_inspector.png"));
    }
    view.zoomOut();  // below 46: the labels go
    for (const PixelValueLabel& value : view.valueLabels()) EXPECT_TRUE(value.label->isHidden());
}

TEST(PixelInspectorTest, RulersFollowTheViewAndDraggingPans) {
    message_capture messages;
    QtImgPixToolsWidget inspector;
    inspector.resize(640, 480);
    inspector.show();
    inspector.setPixmap(numberedPicture(200, 100));
    DrawView& view = inspector.drawView();
    for (int step = 0; step < 4; ++step) view.zoomIn();  // 2.07 px per pixel
    view.horizontalScrollBar()->setValue(0);
    view.verticalScrollBar()->setValue(0);
    // The horizontal ruler starts at the scene's left edge; the vertical one counts down.
    EXPECT_NEAR(view.horizontalRuler().lower(), 0, 1);
    EXPECT_GT(view.horizontalRuler().upper(), 200);
    EXPECT_NEAR(view.verticalRuler().lower(), 0, 1);
    EXPECT_LT(view.verticalRuler().upper(), -150);

    const QPoint from(300, 200);
    send(*view.viewport(), QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    send(*view.viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(*view.viewport(), QEvent::MouseMove, from - QPoint(50, 30), Qt::NoButton, Qt::LeftButton);
    send(*view.viewport(), QEvent::MouseButtonRelease, from - QPoint(50, 30), Qt::LeftButton,
         Qt::NoButton);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 50);  // the picture moves with the pointer
    EXPECT_EQ(view.verticalScrollBar()->value(), 30);
    EXPECT_NEAR(view.horizontalRuler().lower(), 50 / std::pow(1.2, 4), 1);

    renderWidget(inspector);  // paints the rulers, which take the index under the pointer
    const QPointF scene = view.mapToScene(from - QPoint(50, 30));
    EXPECT_NEAR(view.currentPixel().x(), scene.x(), 1.5);
    EXPECT_NEAR(view.currentPixel().y(), scene.y(), 1.5);
    EXPECT_EQ(messages.takenFromTheApplication(), QStringList());
}

}  // namespace
