/*
 * Tests PicLabel by rendering it off screen and measuring the red area it draws. Images are fitted
 * to the label with their aspect ratio kept and are never enlarged, and images narrower than ten
 * pixels are ignored. The wheel zooms by 1.1 or 0.9 per notch about the centre, a left drag pans,
 * and a double click resets both. Releasing Ctrl stops wheel zoom until Ctrl is pressed again.
 * Given a full size, a small overview is laid out at that size, and a detail pixmap covers its
 * part until the view moves.
 */
#include "app/pic_label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "support/widget_render.h"

namespace {

// The image is red so that drawnArea can find it against the label's background.
QPixmap solid(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::red);
    return pixmap;
}

// Where the (red) image was drawn.
QRect drawnArea(PicLabel& label) {
    return areaOf(renderWidget(label), [](const QColor& c) { return c == QColor(Qt::red); });
}

void wheel(PicLabel& label, int delta) {
    // The wheel is aimed at the label's centre. An angle delta of +120 or -120 is one notch, which
    // the tests expect to multiply the zoom by 1.1 or 0.9.
    const QPointF at(label.width() / 2, label.height() / 2);
    QWheelEvent event(at, label.mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&label, &event);
}

void drag(PicLabel& label, QPoint from, QPoint to) {
    QTest::mousePress(&label, Qt::LeftButton, Qt::NoModifier, from);
    // The move carries Qt::LeftButton in its buttons, which is what makes the label treat it as a
    // drag step.
    QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &move);
    QTest::mouseRelease(&label, Qt::LeftButton, Qt::NoModifier, to);
}

TEST(PicLabelTest, FitsTheImageKeepingItsAspectRatio) {
    struct Case {
        const char* name;
        QSize image;
        QSize label;
        QRect expected;
    };
    // Wide case: scaling 640 x 480 by 0.5 gives 320 x 240, centred at y (320 - 240) / 2 = 40.
    // Small case: 40 x 30 is kept and centred at (140, 145).
    const Case cases[] = {
        {"wide image, square label", {640, 480}, {320, 320}, {0, 40, 320, 240}},
        // The width 100 would need 400 rows; limited to 200 the width becomes 50.
        {"tall image, wide label", {100, 400}, {320, 200}, {135, 0, 50, 200}},
        {"small image is not enlarged", {40, 30}, {320, 320}, {140, 145, 40, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PicLabel label(nullptr);
        label.resize(c.label);
        label.setImage(solid(c.image.width(), c.image.height()));
        EXPECT_EQ(drawnArea(label), c.expected);
    }
}

TEST(PicLabelTest, ShowsImagesWiderThanNinePixelsOnly) {
    PicLabel label(nullptr);
    label.resize(320, 320);
    EXPECT_TRUE(drawnArea(label).isEmpty()) << "nothing is drawn before the first image";
    // This image is 40 pixels high, but a width of 9 is still rejected. A width of 10 is accepted,
    // and the image is centred at 155.
    label.setImage(solid(9, 40));
    EXPECT_TRUE(drawnArea(label).isEmpty());
    label.setImage(solid(10, 10));
    EXPECT_EQ(drawnArea(label), QRect(155, 155, 10, 10));
    label.setImage(QPixmap());
    // The drawn area stays unchanged, so a null pixmap is ignored and the previous image kept.
    EXPECT_EQ(drawnArea(label), QRect(155, 155, 10, 10)) << "a null pixmap replaced the image";
    label.clearImage();
    EXPECT_TRUE(drawnArea(label).isEmpty());
}

TEST(PicLabelTest, WheelZoomsAboutTheCentreAndDoubleClickResets) {
    PicLabel label(nullptr);
    label.resize(320, 320);
    label.setImage(solid(40, 30));
    for (int step = 0; step < 10; ++step) wheel(label, 120);
    // 1.1^10 is about 2.594, so 40 x 30 grows to about 104 x 78 and stays centred on (160, 160).
    const double scale = std::pow(1.1, 10);
    EXPECT_NEAR(label.zoomScale(), scale, 1e-12);
    const QRect zoomed = drawnArea(label);
    EXPECT_NEAR(zoomed.width(), 40 * scale, 1.0);
    EXPECT_NEAR(zoomed.height(), 30 * scale, 1.0);
    EXPECT_NEAR(zoomed.center().x(), 160, 1.0);
    EXPECT_NEAR(zoomed.center().y(), 160, 1.0);

    wheel(label, -120);
    // A notch back multiplies by 0.9 rather than dividing by 1.1, so zooming in and then out does
    // not return to the same scale.
    EXPECT_NEAR(label.zoomScale(), scale * 0.9, 1e-12);

    drag(label, QPoint(100, 100), QPoint(130, 90));
    // The double click is away from the drag points, so the position of the click does not matter
    // for the reset.
    QTest::mouseDClick(&label, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(label.zoomScale(), 1.0);
    EXPECT_EQ(label.panOffset(), QPoint(0, 0));
    EXPECT_EQ(drawnArea(label), QRect(140, 145, 40, 30));
}

TEST(PicLabelTest, DraggingPansAndZoomTruncatesTheOffsetsTowardZero) {
    struct Case {
        const char* name;
        QPoint drag;  // the pan before zooming
        int wheelDelta;
        QPoint expected;
    };
    // The pan is scaled by the zoom step and cut toward zero. For example, -5 times 0.9 is -4.5,
    // which becomes -4 and not the floor value -5.
    const Case cases[] = {
        {"zoom in", {5, -5}, 120, {5, -5}},    // 5.5 and -5.5
        {"zoom out", {5, -5}, -120, {4, -4}},  // 4.5 and -4.5
        {"zoom out", {-5, 5}, -120, {-4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PicLabel label(nullptr);
        label.resize(320, 320);
        label.setImage(solid(40, 30));
        drag(label, QPoint(100, 100), QPoint(100, 100) + c.drag);
        EXPECT_EQ(label.panOffset(), c.drag);
        // At scale 1 the pan shifts the fitted rectangle by exactly the drag distance.
        EXPECT_EQ(drawnArea(label), QRect(140, 145, 40, 30).translated(c.drag));
        wheel(label, c.wheelDelta);
        EXPECT_EQ(label.panOffset(), c.expected);
    }
}

TEST(PicLabelTest, PanFollowsEveryDragStepAndKeepsForANewImage) {
    PicLabel label(nullptr);
    label.resize(320, 320);
    label.setImage(solid(40, 30));
    QTest::mousePress(&label, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The steps from the press at (10, 10) are (3, 0) and then (7, -6), so each move pans by the
    // distance since the previous one, (10, -6) in all.
    for (const QPoint step : {QPoint(13, 10), QPoint(20, 4)}) {
        QMouseEvent move(QEvent::MouseMove, step, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&label, &move);
        EXPECT_EQ(label.cursor().shape(), Qt::SizeAllCursor);
    }
    QTest::mouseRelease(&label, Qt::LeftButton, Qt::NoModifier, QPoint(20, 4));
    EXPECT_EQ(label.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(label.panOffset(), QPoint(10, -6));
    EXPECT_EQ(label.mousePosition(), QPoint(20, 4));

    // Moving without a pressed button no longer pans.
    QMouseEvent hover(QEvent::MouseMove, QPoint(60, 60), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&label, &hover);
    // Hover moves still update mousePosition, but without a held button they leave the pan alone.
    EXPECT_EQ(label.panOffset(), QPoint(10, -6));
    EXPECT_EQ(label.mousePosition(), QPoint(60, 60));

    label.setImage(solid(20, 20));
    // The pan is kept for a new image: the 20 x 20 image centres at (150, 150) and then moves by
    // (10, -6).
    EXPECT_EQ(drawnArea(label), QRect(150 + 10, 150 - 6, 20, 20));
}

TEST(PicLabelTest, CtrlReleaseStopsWheelZoomUntilTheNextCtrlPress) {
    PicLabel label(nullptr);
    label.resize(320, 320);
    // No key has been pressed yet, and the wheel already zooms.
    wheel(label, 120);
    EXPECT_NEAR(label.zoomScale(), 1.1, 1e-12);

    QTest::keyPress(&label, Qt::Key_Control);
    QTest::keyRelease(&label, Qt::Key_Control);
    wheel(label, 120);
    wheel(label, -120);
    EXPECT_NEAR(label.zoomScale(), 1.1, 1e-12);

    // Releasing Shift does not re-enable the wheel; only a Ctrl press does, giving 1.1 × 1.1 =
    // 1.21.
    QTest::keyRelease(&label, Qt::Key_Shift);
    QTest::keyPress(&label, Qt::Key_Control);
    wheel(label, 120);
    EXPECT_NEAR(label.zoomScale(), 1.21, 1e-12);
}

}  // namespace

namespace {

QPixmap filled(int width, int height, const QColor& colour) {
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

// An overview stands for the full image: the label lays out the full size and stretches the
// overview over it; a detail covers its own part of the full image until the view moves.
TEST(PicLabelTest, AnOverviewFillsTheFullSizeAndADetailItsPart) {
    PicLabel label(nullptr);
    label.resize(320, 320);
    // 40 x 30 pixels standing for 400 x 300: fitted as 320 x 240 in the middle.
    label.setImage(solid(40, 30), QSize(400, 300));
    EXPECT_EQ(drawnArea(label), QRect(0, 40, 320, 240));
    EXPECT_EQ(label.visibleSource(), QRectF(0, 0, 400, 300));
    EXPECT_EQ(label.visibleSourcePixels(), QSize(320, 240));

    // The right half of the full image, in blue.
    label.setDetail(filled(10, 10, Qt::blue), QRectF(200, 0, 200, 300));
    const QImage shown = renderWidget(label);
    EXPECT_EQ(areaOf(shown, [](const QColor& c) { return c == QColor(Qt::blue); }),
              QRect(160, 40, 160, 240));
    EXPECT_EQ(areaOf(shown, [](const QColor& c) { return c == QColor(Qt::red); }),
              QRect(0, 40, 160, 240));

    // Eight steps in about the centre: a square of 400 / 1.1^8 pixels of the full image in view,
    // over the whole label; the detail is gone and the owner has heard of each step.
    QSignalSpy moved(&label, &PicLabel::viewChanged);
    for (int step = 0; step < 8; ++step) label.OnZoomInImage();
    EXPECT_EQ(moved.count(), 8);
    EXPECT_TRUE(areaOf(renderWidget(label), [](const QColor& c) {
                    return c == QColor(Qt::blue);
                }).isEmpty());
    // The zoomed scale is 0.8 × 1.1^8 ≈ 1.715 screen pixels per source pixel, so the 320-pixel
    // label shows 320 / 1.715 ≈ 186.6 source pixels.
    const double side = 400 / std::pow(1.1, 8);
    const QRectF visible = label.visibleSource();
    EXPECT_NEAR(visible.center().x(), 200, 1.0);
    EXPECT_NEAR(visible.center().y(), 150, 1.0);
    EXPECT_NEAR(visible.width(), side, 1.0);
    EXPECT_NEAR(visible.height(), side, 1.0);
    EXPECT_EQ(label.visibleSourcePixels(), QSize(320, 320));
}

}  // namespace
