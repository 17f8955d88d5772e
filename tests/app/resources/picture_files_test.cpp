// Every picture the application names — in its code, its forms and its style sheet — exists
// where it is looked for (the embedded resources or the run folder) at the size its place on
// screen calls for; the wait animation really animates.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace {

const QString sourceRoot = QStringLiteral(CORVANE_TESTS_DIR "/..");
const QString runPictures = QStringLiteral(CORVANE_RUN_PICTURES);

// Where each picture is shown, and so its size.
QMap<QString, QSize> statedSizes() {
    QMap<QString, QSize> sizes;
    const auto add = [&sizes](QSize size, std::initializer_list<const char*> names) {
        for (const char* name : names) sizes.insert(QString::fromUtf8(name), size);
    };
    // Title-bar buttons, drawn 12 x 12 by the application style.
    add({12, 12},
        {":/res/res/img2/icon-minimize_black.png", ":/res/res/img2/icon-minimize_white.png",
         ":/res/res/img2/icon-maximize_black.png", ":/res/res/img2/icon-maximize_white.png",
         ":/res/res/img2/icon-RestoreDown_black.png", ":/res/res/img2/icon-RestoreDown_white.png",
         ":/res/res/img2/icon-close_black.png", ":/res/res/img2/icon-close_white.png"});
    // The views' images, drawn 20 x 20 in the title bars.
    add({20, 20}, {":/res/res/img2/icon-lunkuotu.png", ":/res/res/img2/icon-gaodutu.png"});
    // Icons of the dark chart bars: icon size 25 x 25.
    add({25, 25},
        {":/res/res/img2/icon-Refresh.png", ":/res/res/img2/icon-Horizontal cursor.png",
         ":/res/res/img2/icon-Vertical Cursor.png", ":/res/res/img2/icon-Select All Cursor.png",
         ":/res/res/img2/icon-hide cursor.png", ":/res/res/img2/icon-svg.png",
         ":/res/res/img2/copy1.png", ":/res/res/img2/icon-dead angle.png",
         ":/res/res/img2/icon-Height map settings.png", ":/res/res/img2/icon-3Dtu.png",
         ":/res/res/img2/icon-enlarge.png", ":/res/res/img2/icon-narrow.png",
         ":/res/res/img2/outimg.png", ":/res/res/img2/icon-zhedietu.png",
         ":/res/res/img2/icon-Open file.png", ":/res/res/img2/icon-3D settings.png"});
    // Background images of the 64 x 56 light tool buttons, centred at x 20.
    add({24, 24}, {":/res/res/img2/icon-jiankong.png", ":/res/res/img2/icon-jiankong-jingyong.png",
                   ":/res/res/img2/icon-zanting.png", ":/res/res/img2/icon-zanting-jingyong.png",
                   ":/res/res/img2/icon-shishisheding.png", ":/res/res/img2/icon-chufa.png",
                   ":/res/res/img2/icon-paizhao.png", ":/res/res/img2/io.png",
                   ":/res/res/img2/icon-Outline settings.png", ":/res/res/img2/icon-celiang.png"});
    // A push button's icon size, and the help button on the settings panels' title.
    add({16, 16}, {":/res/res/img2/icon-confirm.png", ":/res/res/img2/icon-cancel.png",
                   ":/res/res/img2/icon-modify.png", ":/res/res/img2/icon-shuaxin.png",
                   ":/res/res/img2/icon-pichuli.png", ":/res/res/img2/icon-help.png"});
    // The height range bar's two ramps.
    add({50, 255}, {":/res/res/imgs/gray.png"});
    add({30, 204}, {":/res/res/img2/img-jianbian.png"});
    // Window icons.
    add({64, 64}, {":/res/logo.png", "res/logo.png"});
    add({32, 32}, {"res/Img/chart2/3d.png"});
    // The wait dialog's animation label.
    add({120, 120}, {":/res/load.gif"});
    // Button faces: the cloud view's buttons and the 30 x 30 settings button of the 3D dialog.
    add({32, 32}, {"res/Img/chart2/13.png"});
    add({30, 30}, {"res/Img/heightset2.png"});
    // The dead-angle help picture fills its 161 x 101 label.
    add({161, 101}, {"res/Img/test/deadangle1.png"});
    // The 3D view's colour bar: a vertical scale, one colour per row.
    add({20, 256}, {"res/d3dcolor2.bmp"});
    return sizes;
}

// The title-bar images: the style composes their names from a role and the bar's shade.
QStringList composedNames() {
    QStringList names;
    for (const char* role : {"icon-minimize", "icon-maximize", "icon-RestoreDown", "icon-close"}) {
        for (const char* shade : {"_black", "_white"})
            names << QStringLiteral(":/res/res/img2/%1%2.png")
                         .arg(QLatin1String(role), QLatin1String(shade));
    }
    return names;
}

// Picture paths written out in the application's sources, forms and style sheet.
QSet<QString> namedInSources() {
    // Names may hold spaces; a path ends at a quote, a bracket or the line's end.
    const QRegularExpression embedded(QStringLiteral(R"(:/res/[^"'()\n]*?\.(?:png|gif|bmp))"));
    const QRegularExpression runFolder(QStringLiteral(
        R"((?<![:/\w])(?:\./)?(res/(?:Img/[^"'()\n]*?\.png|logo\.png|d3dcolor2\.bmp)))"));
    QSet<QString> found;
    for (const char* folder : {"app", "views", "settings", "resources/res"}) {
        QDirIterator files(sourceRoot + QLatin1Char('/') + QLatin1String(folder),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui"),
                            QStringLiteral("*.qss")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly)) continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = embedded.globalMatch(text); match.hasNext();)
                found.insert(match.next().captured(0));
            for (auto match = runFolder.globalMatch(text); match.hasNext();)
                found.insert(match.next().captured(1));
        }
    }
    return found;
}

QString lookedUpAt(const QString& name) {
    return name.startsWith(QLatin1Char(':')) ? name : runPictures + QLatin1Char('/') + name;
}

}  // namespace

TEST(PictureFilesTest, TheScanFindsThePicturesOfEveryKindOfPlace) {
    // Guards the scan itself: one name from code, a form, the style sheet, and the run folder.
    const QSet<QString> found = namedInSources();
    for (const char* expected :
         {":/res/logo.png", ":/res/load.gif", ":/res/res/img2/icon-Open file.png",
          ":/res/res/img2/icon-Refresh.png", "res/Img/chart2/13.png", "res/Img/heightset2.png",
          "res/logo.png", "res/d3dcolor2.bmp", "res/Img/test/deadangle1.png"}) {
        EXPECT_TRUE(found.contains(QString::fromUtf8(expected))) << expected;
    }
}

TEST(PictureFilesTest, EveryNamedPictureExistsAtItsStatedSize) {
    const QMap<QString, QSize> sizes = statedSizes();
    QSet<QString> names = namedInSources();
    for (const QString& name : composedNames()) names.insert(name);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(sizes.contains(name)) << "a picture without a stated size";
        QImageReader reader(lookedUpAt(name));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), sizes.value(name));
    }
}

TEST(PictureFilesTest, EveryPictureHasSomethingDrawn) {
    // A picture that renders fully transparent (a broken source, a lost colour) shows nothing.
    for (const QString& name : statedSizes().keys()) {
        SCOPED_TRACE(name.toStdString());
        const QImage image = QImage(lookedUpAt(name)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull());
        int visible = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                visible += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
        EXPECT_GE(visible, image.width() * image.height() / 20);
    }
}

TEST(PictureFilesTest, TitleBarButtonsMatchTheirBars) {
    // "_white" images sit on the orange bar, "_black" ones on the white bar: their drawn pixels
    // must be light resp. dark.
    for (const QString& name : composedNames()) {
        SCOPED_TRACE(name.toStdString());
        const QImage image = QImage(name).convertToFormat(QImage::Format_ARGB32);
        const bool light = name.endsWith(QLatin1String("_white.png"));
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) < 128) continue;
                ++drawn;
                EXPECT_EQ(qGray(pixel) > 128, light) << x << "," << y;
            }
        }
        EXPECT_GT(drawn, 0);
    }
}

TEST(PictureFilesTest, TheColourBarRunsFromRedAtTheTopToBlueAtTheBottom) {
    const QImage bar(runPictures + QStringLiteral("/res/d3dcolor2.bmp"));
    ASSERT_FALSE(bar.isNull());
    EXPECT_FALSE(bar.hasAlphaChannel());
    // Read as a 3-channel image: the bitmap header's bit count (offset 28) is 24.
    QFile file(runPictures + QStringLiteral("/res/d3dcolor2.bmp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(30);
    ASSERT_EQ(header.size(), 30);
    EXPECT_EQ(header.left(2), QByteArray("BM"));
    EXPECT_EQ(static_cast<unsigned char>(header[28]) | static_cast<unsigned char>(header[29]) << 8,
              24);
    const struct {
        double at;  // share of the height
        QColor colour;
    } stops[] = {
        {0.0, Qt::red}, {0.25, Qt::yellow}, {0.5, Qt::green}, {0.75, Qt::cyan}, {1.0, Qt::blue}};
    for (const auto& stop : stops) {
        const int row = qMin(bar.height() - 1, static_cast<int>(stop.at * bar.height()));
        const QColor found = bar.pixelColor(bar.width() / 2, row);
        SCOPED_TRACE(row);
        EXPECT_NEAR(found.red(), stop.colour.red(), 12);
        EXPECT_NEAR(found.green(), stop.colour.green(), 12);
        EXPECT_NEAR(found.blue(), stop.colour.blue(), 12);
    }
}

TEST(PictureFilesTest, TheWaitAnimationTurnsThroughItsFrames) {
    QImageReader reader(QStringLiteral(":/res/load.gif"));
    ASSERT_TRUE(reader.supportsAnimation());
    EXPECT_EQ(reader.loopCount(), -1) << "loops forever";
    QVector<QImage> frames;
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read())
        frames.append(frame.convertToFormat(QImage::Format_ARGB32));
    ASSERT_GE(frames.size(), 8);
    for (int i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].size(), QSize(120, 120));
        EXPECT_NE(frames[i], frames[(i + 1) % frames.size()]) << "the next frame moves";
        // The corners stay transparent: the dialog's face shows through.
        EXPECT_EQ(qAlpha(frames[i].pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(frames[i].pixel(119, 119)), 0);
    }
    // Turning by a whole circle over the frames: a quarter of the way on, the first frame's
    // picture is the same turned by 90 degrees.
    const QImage turned = frames[0].transformed(QTransform().rotate(90));
    const QImage quarter = frames[frames.size() / 4];
    int same = 0;
    int drawn = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 120; ++x) {
            if (qAlpha(quarter.pixel(x, y)) == 0) continue;
            ++drawn;
            same += qAbs(qGray(quarter.pixel(x, y)) - qGray(turned.pixel(x, y))) < 40 ? 1 : 0;
        }
    }
    ASSERT_GT(drawn, 0);
    EXPECT_GT(same, drawn * 8 / 10);
}
