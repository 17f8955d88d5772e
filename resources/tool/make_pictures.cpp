// Draws the application's pictures from their SVG sources, as listed in a picture list (see
// resources/pictures/pictures.txt): embedded ones into OUTPUT/embedded, run-folder ones into
// OUTPUT/run. With --sheet FILE it also lays every picture out on one sheet to look at.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>
#include <QTransform>
#include <cstdio>

#include "gif_writer.h"

namespace {

// One line of the picture list. place is embedded or run, and size is WxH or a single number for a
// square. ink replaces currentColor in the SVG unless it is '-'. output is the file name under the
// place folder, and source is the SVG under the source folder.
struct Picture {
    QString place;
    QSize size;
    QString ink;
    QString output;
    QString source;
};

bool parseSize(const QString& text, QSize* size) {
    const QStringList parts = text.split(QLatin1Char('x'));
    bool widthOk = false;
    // heightOk starts true because a single number has no height to parse. For example "32" gives
    // 32x32 and "32x16" gives 32x16, while "32x16x8", "0" or "x5" are rejected.
    bool heightOk = true;
    const int width = parts.value(0).toInt(&widthOk);
    const int height = parts.size() == 2 ? parts[1].toInt(&heightOk) : width;
    if (!widthOk || !heightOk || parts.size() > 2 || width <= 0 || height <= 0) return false;
    *size = QSize(width, height);
    return true;
}

bool readList(const QString& path, QVector<Picture>* pictures) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    int number = 0;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++number;
        // Only a # in the first column marks a comment; an indented # line is parsed as a picture.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList fields = line.split(QLatin1Char('|'));
        Picture picture;
        // Fields are copied only when there are five, so the indexing stays inside the list; the
        // size is parsed into the picture below.
        if (fields.size() == 5) {
            picture = {fields[0], {}, fields[2], fields[3], fields[4]};
        }
        if (fields.size() != 5 || !parseSize(fields[1], &picture.size) ||
            (picture.place != QLatin1String("embedded") && picture.place != QLatin1String("run"))) {
            std::fprintf(stderr, "%s:%d: not place|size|ink|output|source\n", qPrintable(path),
                         number);
            return false;
        }
        pictures->append(picture);
    }
    return true;
}

QImage render(QSvgRenderer& renderer, QSize size, qreal turn) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Starts fully transparent, so areas the SVG leaves empty keep alpha 0, which the GIF encoder
    // keeps transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rotates by turn degrees about the picture's centre: move the centre to the origin, rotate,
    // move back.
    if (turn != 0) {
        painter.translate(size.width() / 2.0, size.height() / 2.0);
        painter.rotate(turn);
        painter.translate(-size.width() / 2.0, -size.height() / 2.0);
    }
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

bool write(const Picture& picture, const QString& sourceDir, const QString& outputDir,
           QImage* still) {
    QFile source(sourceDir + QLatin1Char('/') + picture.source);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(source.fileName()));
        return false;
    }
    QByteArray svg = source.readAll();
    // Every occurrence of currentColor is replaced as text before parsing, so the ink applies
    // wherever the SVG uses it.
    if (picture.ink != QLatin1String("-")) svg.replace("currentColor", picture.ink.toLatin1());
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s is not a valid SVG\n", qPrintable(source.fileName()));
        return false;
    }

    const QString path =
        outputDir + QLatin1Char('/') + picture.place + QLatin1Char('/') + picture.output;
    // Creates the place folder and any folders named inside output before writing.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    *still = render(renderer, picture.size, 0);
    bool written = false;
    if (path.endsWith(QLatin1String(".gif"))) {
        // Twelve frames, each turned 30 degrees further and shown for 8 hundredths of a second:
        // one full turn in 0.96 s.
        constexpr int frames = 12;
        QVector<QImage> animation;
        for (int i = 0; i < frames; ++i)
            animation.append(render(renderer, picture.size, 360.0 * i / frames));
        QFile gif(path);
        // An empty result from the encoder writes zero bytes, which counts as a failure.
        written = gif.open(QIODevice::WriteOnly) && gif.write(encodeAnimatedGif(animation, 8)) > 0;
    } else if (path.endsWith(QLatin1String(".bmp"))) {
        // BMP is saved as 24-bit RGB, so alpha is dropped.
        written = still->convertToFormat(QImage::Format_RGB888).save(path, "BMP");
    } else {
        written = still->save(path, "PNG");
    }
    if (!written) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return written;
}

// Every picture at twice its size in a cell, on the two backgrounds the icons meet.
QImage sheet(const QVector<QImage>& stills) {
    constexpr int cell = 140;
    constexpr int columns = 8;
    // Rounds up: 17 pictures in 8 columns take 3 rows.
    const int rows = (stills.size() + columns - 1) / columns;
    QImage image(columns * cell, rows * cell, QImage::Format_RGB32);
    image.fill(QColor(232, 232, 232));
    QPainter painter(&image);
    for (int i = 0; i < stills.size(); ++i) {
        const QRect box((i % columns) * cell, (i / columns) * cell, cell, cell);
        // The right half of each cell turns dark grey, and the left keeps the light grey fill.
        painter.fillRect(box.adjusted(cell / 2, 0, 0, 0), QColor(83, 83, 83));
        // Fits the picture into half a cell less 8 pixels, but never beyond twice its own size: a
        // 16x16 icon shows at 32x32, a 128x128 one at 62x62.
        const QSize shown = stills[i]
                                .size()
                                .scaled(cell / 2 - 8, cell - 8, Qt::KeepAspectRatio)
                                .boundedTo(stills[i].size() * 2);
        for (int side = 0; side < 2; ++side) {
            // The same picture is centred in each half, once on each background.
            const QPoint at(box.x() + side * cell / 2 + (cell / 2 - shown.width()) / 2,
                            box.y() + (cell - shown.height()) / 2);
            painter.drawImage(QRect(at, shown), stills[i]);
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QString sheetFile;
    QStringList positional;
    for (int i = 1; i < args.size(); ++i) {
        // --sheet takes the next argument; as the last argument it counts as a positional one,
        // which then fails the count check below.
        if (args[i] == QLatin1String("--sheet") && i + 1 < args.size())
            sheetFile = args[++i];
        else
            positional.append(args[i]);
    }
    if (positional.size() != 3) {
        std::fprintf(stderr,
                     "usage: make_pictures LIST SOURCE_FOLDER OUTPUT_FOLDER [--sheet FILE]\n");
        // Exit code 2 for wrong usage, 1 for a failure while reading or writing.
        return 2;
    }
    QVector<Picture> pictures;
    if (!readList(positional[0], &pictures)) return 1;
    QVector<QImage> stills;
    for (const Picture& picture : pictures) {
        QImage still;
        // Stops at the first picture that fails; pictures already written stay on disk.
        if (!write(picture, positional[1], positional[2], &still)) return 1;
        stills.append(still);
    }
    // The sheet is written only when asked for and only after every picture succeeded; its format
    // follows the file name's suffix.
    if (!sheetFile.isEmpty() && !sheet(stills).save(sheetFile)) return 1;
    return 0;
}
