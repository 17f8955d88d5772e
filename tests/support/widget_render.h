// Renders a widget offscreen as the user would see it, for tests that sample its pixels:
//
//   const QImage picture = renderWidget(dialog);  // the widget with its children, ARGB
//   EXPECT_EQ(picture.pixelColor(20, 20), QColor(Qt::white));
//   const QRect drawn = areaOf(picture, [](QColor c) { return c == QColor(Qt::red); });
//   savePicture(dialog, keptPicturePath("dialog.png"));  // to open the picture by hand
//
// A hidden widget is laid out first; transparent parts of a translucent window stay transparent.
#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QLayout>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdlib>

inline QImage renderWidget(QWidget& widget) {
    widget.ensurePolished();
    // A hidden widget has not run its layouts yet; parents come before their children here.
    if (widget.layout()) widget.layout()->activate();
    for (QWidget* child : widget.findChildren<QWidget*>()) {
        if (child->layout()) child->layout()->activate();
    }
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

inline bool savePicture(QWidget& widget, const QString& path) {
    return renderWidget(widget).save(path);
}

// Where a test leaves a picture for a person to open: beside the test program, so that each
// build keeps its own set and two runs side by side never overwrite each other's.
inline QString keptPicturePath(const QString& name) {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

// The smallest rectangle holding every pixel that matches; empty when none does.
template <typename Predicate>
QRect areaOf(const QImage& image, Predicate matches) {
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (matches(image.pixelColor(x, y))) area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

// Every channel, alpha included, within the tolerance.
inline bool colourNear(const QColor& actual, const QColor& expected, int tolerance) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance &&
           std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}
