// Draws the two ramp pictures of the height range bar into the folder named on the command
// line: res/imgs/gray.png (50 x 255, row y has gray 255 - y) and res/img2/img-jianbian.png
// (30 x 204, red at the top through yellow, green and cyan to blue at the bottom).
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstring>

namespace {

QImage grayRamp() {
    QImage image(50, 255, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y)
        std::memset(image.scanLine(y), 255 - y, static_cast<std::size_t>(image.width()));
    return image;
}

// Four equal stretches between the five colours; the first row is pure red, the last pure blue.
QColor colourAt(int row, int rows) {
    constexpr int stretch = 255;
    const int position = (row * 4 * stretch + (rows - 1) / 2) / (rows - 1);
    const int part = position / stretch < 4 ? position / stretch : 3;
    const int step = position - part * stretch;
    switch (part) {
        case 0:
            return QColor(255, step, 0);  // red to yellow
        case 1:
            return QColor(255 - step, 255, 0);  // yellow to green
        case 2:
            return QColor(0, 255, step);  // green to cyan
        default:
            return QColor(0, 255 - step, 255);  // cyan to blue
    }
}

QImage colourRamp() {
    QImage image(30, 204, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb colour = colourAt(y, image.height()).rgb();
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, colour);
    }
    return image;
}

bool write(const QImage& image, const QString& folder, const QString& name) {
    const QString path = folder + QLatin1Char('/') + name;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool written = write(grayRamp(), folder, QStringLiteral("res/imgs/gray.png")) &&
                         write(colourRamp(), folder, QStringLiteral("res/img2/img-jianbian.png"));
    return written ? 0 : 1;
}
