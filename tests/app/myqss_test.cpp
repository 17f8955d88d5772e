/*
 * Tests the application style myqss by grabbing MDI sub-windows that it paints and checking their
 * pixels. A three-character title chooses the bar colour and the caption, and any other title is
 * painted as the "windows" style would paint it. Further tests check three things: title-bar
 * button icons come back as the same cached pixmap on each call, a title bar given a non-title-bar
 * option paints nothing, and drawScaledPixmap stretches an image file into a rectangle and ignores
 * a missing file.
 */
#include "app/myqss.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionComplex>
#include <functional>
#include <memory>

#include "support/temp_dir.h"

namespace {

// Compared as an exact QRgb, so the bar must be a flat fill at the sampled points, with no
// gradient or blending.
const QRgb orange = qRgb(244, 77, 1);
const QRgb white = qRgb(255, 255, 255);

// A sub-window as the main window shows it, painted by the given style.
QImage titledWindow(QStyle* style, const QString& title) {
    // The area owns the sub-window and its label, so the grab has to happen before the area goes
    // out of scope. The returned QImage stays valid after that.
    QMdiArea area;
    QMdiSubWindow* window = area.addSubWindow(new QLabel);
    // The style is set on the sub-window only, so the area and the label keep the application
    // style. The fixture's style outlives the window.
    window->setStyle(style);
    window->setWindowTitle(title);
    // A fixed 300 x 200 size puts the bar and the caption crop at known places, so pixel (150, 8)
    // lies mid-bar, clear of the caption and the buttons.
    window->resize(300, 200);
    return window->grab().toImage();
}

// The part of the title bar where the caption is written (left of the buttons).
QImage caption(const QImage& window) { return window.copy(25, 6, 60, 14); }

// Counts the pixels that pass the test, and returns 0 for an empty image. Tests use it with loose
// thresholds so that font rendering differences do not matter.
int pixelsWhere(const QImage& image, const std::function<bool(QColor)>& test) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += test(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

class MyqssTest : public ::testing::Test {
  protected:
    // gtest builds a new fixture for each TEST_F, so every test paints with a fresh style.
    myqss style;
};

TEST_F(MyqssTest, PaintsTheActiveProfileWindowsBarOrangeWithAWhiteCaption) {
    const QImage window = titledWindow(&style, "101");
    // Mid-bar, clear of the caption and the buttons.
    EXPECT_EQ(window.pixel(150, 8), orange);
    EXPECT_EQ(window.pixel(150, 16), orange);
    // A lightness above 200 counts as white text. More than 10 such pixels shows that a caption
    // was written on the orange bar.
    EXPECT_GT(pixelsWhere(caption(window), [](QColor c) { return c.lightness() > 200; }), 10);
}

TEST_F(MyqssTest, PaintsAnInactiveHeightWindowsBarWhiteWithABlackCaption) {
    const QImage window = titledWindow(&style, "200");
    EXPECT_EQ(window.pixel(150, 8), white);
    EXPECT_GT(pixelsWhere(caption(window), [](QColor c) { return c.lightness() < 60; }), 10);
}

TEST_F(MyqssTest, TheCaptionNamesTheViewOfTheFirstCharacter) {
    const QImage profile = caption(titledWindow(&style, "101"));
    // "121" differs from "101" only in the middle character, which changes only the buttons, so
    // the caption crop must match pixel for pixel.
    EXPECT_EQ(caption(titledWindow(&style, "121")), profile);  // size state: buttons only
    EXPECT_NE(caption(titledWindow(&style, "201")), profile);
    // Another view code writes no caption: the bar stays plain orange.
    const QImage none = caption(titledWindow(&style, "301"));
    // Any pixel that is not orange would be caption ink, so zero such pixels means no caption was
    // drawn for view code 3.
    EXPECT_EQ(pixelsWhere(none, [](QColor c) { return c.rgb() != orange; }), 0);
}

TEST_F(MyqssTest, LeavesTitlesOfAnotherLengthToTheBaseStyle) {
    std::unique_ptr<QStyle> windows(QStyleFactory::create("windows"));
    // The titles have four characters, two characters and no digits. Each must render exactly like
    // the base style, including a non-orange bar.
    for (const char* title : {"1010", "10", "profile"}) {
        SCOPED_TRACE(title);
        const QImage painted = titledWindow(&style, title);
        EXPECT_EQ(painted, titledWindow(windows.get(), title));
        EXPECT_NE(painted.pixel(150, 8), orange);
    }
}

// A title bar is painted with every profile shown: its buttons' pixmaps must be the ones of
// the last paint, found in the pixmap cache, not new ones that each paint adds to it.
TEST_F(MyqssTest, RepaintedTitleBarsDrawTheSameButtonPixmaps) {
    QMdiArea area;
    QMdiSubWindow* window = area.addSubWindow(new QLabel);
    window->setStyle(&style);
    QStyleOptionTitleBar option;
    // The option is initialised from the window and the window is passed as the widget, as a real
    // title-bar paint would do.
    option.initFrom(window);
    for (const QStyle::StandardPixmap button :
         {QStyle::SP_TitleBarMenuButton, QStyle::SP_TitleBarMinButton,
          QStyle::SP_TitleBarMaxButton, QStyle::SP_TitleBarCloseButton,
          QStyle::SP_TitleBarNormalButton, QStyle::SP_TitleBarShadeButton,
          QStyle::SP_TitleBarUnshadeButton, QStyle::SP_TitleBarContextHelpButton}) {
        SCOPED_TRACE(button);
        // A pixmap's cacheKey identifies its data, so equal keys over three more calls show the
        // cached pixmap is reused rather than a new one created.
        const QPixmap first = style.standardIcon(button, &option, window).pixmap(10, 10);
        ASSERT_FALSE(first.isNull());
        for (int paint = 0; paint < 3; ++paint)
            EXPECT_EQ(style.standardIcon(button, &option, window).pixmap(10, 10).cacheKey(),
                      first.cacheKey());
    }
    // Other icons are the base style's.
    EXPECT_FALSE(style.standardIcon(QStyle::SP_DialogOkButton).isNull());
}

TEST_F(MyqssTest, DrawsNothingForATitleBarWithoutATitleBarOption) {
    QImage canvas(100, 40, QImage::Format_ARGB32);
    canvas.fill(Qt::green);
    const QImage before = canvas;
    QStyleOptionComplex plain;
    plain.rect = canvas.rect();
    QPainter painter(&canvas);
    style.drawComplexControl(QStyle::CC_TitleBar, &plain, &painter);
    // Ending the painter flushes all drawing to the image before the comparison.
    painter.end();
    EXPECT_EQ(canvas, before);
}

TEST_F(MyqssTest, AMissingImageDrawsNothing) {
    QImage canvas(30, 30, QImage::Format_ARGB32);
    canvas.fill(Qt::green);
    const QImage before = canvas;
    QPainter painter(&canvas);
    myqss::drawScaledPixmap(":/no/such/image.png", 0, 0, &painter, 20, 20);
    painter.end();
    EXPECT_EQ(canvas, before);
}

TEST_F(MyqssTest, DrawsAnImageStretchedIntoItsRectangle) {
    // A 4 x 2 source drawn into 12 x 12 shows the aspect ratio is not kept.
    QImage source(4, 2, QImage::Format_ARGB32);
    source.fill(Qt::red);
    temp_dir dir;
    const QString path = QString::fromStdString((dir.path() / "image.png").string());
    ASSERT_TRUE(source.save(path));
    QImage canvas(30, 30, QImage::Format_ARGB32);
    canvas.fill(Qt::green);
    QPainter painter(&canvas);
    // The image is drawn at (5, 7) with size 12 x 12, so it covers x 5..16 and y 7..18. That gives
    // 144 red pixels: (16, 18) is red and (17, 18) is still green.
    myqss::drawScaledPixmap(path, 5, 7, &painter, 12, 12);
    painter.end();
    const int red = pixelsWhere(canvas, [](QColor c) { return c == Qt::red; });
    EXPECT_EQ(red, 12 * 12);
    EXPECT_EQ(canvas.pixelColor(5, 7), Qt::red);
    EXPECT_EQ(canvas.pixelColor(16, 18), Qt::red);
    EXPECT_EQ(canvas.pixelColor(17, 18), Qt::green);
}

}  // namespace
