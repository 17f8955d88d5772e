/*
 * Paints the MDI sub-windows' title bars over the "windows" style's own drawing, driven only by
 * the three-character title text. The base style draws first, then a full colour fill hides its
 * result, and the buttons, icon and caption are drawn anew from images in the resource directory.
 * Every other complex control passes straight to the base style.
 */
#include "app/myqss.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOptionTitleBar>

namespace {

const QString imageDir = QStringLiteral(":/res/res/img2/");

// The title-bar buttons' images: "_white" on the orange bar of the active window, "_black" on
// the white bar of the others.
QString buttonImage(const char* role, bool active) {
    // For example, role "icon-close" with active set gives ":/res/res/img2/icon-close_white.png".
    return imageDir + QLatin1String(role) +
           (active ? QStringLiteral("_white.png") : QStringLiteral("_black.png"));
}

}  // namespace

myqss::myqss() : QProxyStyle(QStyleFactory::create(QStringLiteral("windows"))) {}

myqss::~myqss() = default;

void myqss::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                               QPainter* painter, const QWidget* widget) const {
    if (control != CC_TitleBar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const auto* titleBarOption = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
    if (!titleBarOption) return;

    const QStyleOptionTitleBar titleBar(*titleBarOption);
    const QRect r = titleBar.rect;
    // Also covers the frame above and left of the bar.
    const QRect fill = r.adjusted(-5, -5, 0, 0);
    // The base drawing runs for every title bar. Titles of another length keep its look, since the
    // return below leaves them untouched.
    QProxyStyle::drawComplexControl(control, &titleBar, painter, widget);

    const QString& code = titleBar.text;
    if (code.size() != 3) return;
    const QChar view = code[0];
    const QChar size = code[1];
    // Any third character other than '0' counts as active.
    const bool active = code[2] != QLatin1Char('0');

    painter->fillRect(fill, active ? QColor(244, 77, 1) : QColor(255, 255, 255));
    painter->setPen(active ? QColor(255, 255, 255) : QColor(0, 0, 0));

    const char* first = "icon-minimize";
    const char* second = "icon-maximize";
    // Size '1' (minimised) turns the first button into restore, and any size other than '0' or '1'
    // turns the second one. With '0', the bar keeps minimise and maximise.
    if (size == QLatin1Char('1')) {
        first = "icon-RestoreDown";
    } else if (size != QLatin1Char('0')) {
        second = "icon-RestoreDown";
    }
    // Three 12-pixel buttons are placed from the bar's right edge, 8 pixels apart: for a bar from
    // x 0 to 300 they sit at 243, 263 and 283.
    const int right = r.x() + r.width();
    const int y = r.y() + 4;
    drawScaledPixmap(buttonImage(first, active), right - 57, y, painter, 12, 12);
    drawScaledPixmap(buttonImage(second, active), right - 37, y, painter, 12, 12);
    drawScaledPixmap(buttonImage("icon-close", active), right - 17, y, painter, 12, 12);

    // The icon and caption go at fixed painter coordinates, not relative to r. A view other than
    // '1' or '2' draws neither.
    if (view == QLatin1Char('1')) {
        drawScaledPixmap(imageDir + QStringLiteral("icon-lunkuotu.png"), 4, 4, painter, 20, 20);
        painter->drawText(25, 18, QCoreApplication::translate("myqss", "轮廓图"));
    } else if (view == QLatin1Char('2')) {
        drawScaledPixmap(imageDir + QStringLiteral("icon-gaodutu.png"), 4, 4, painter, 20, 20);
        painter->drawText(25, 18, QCoreApplication::translate("myqss", "高度图"));
    }
}

// The file is loaded and scaled again at each call; nothing is kept between calls.
void myqss::drawScaledPixmap(const QString& path, int x, int y, QPainter* painter, int w, int h) {
    const QPixmap image(path);
    if (image.isNull()) return;
    painter->drawPixmap(QRect(x, y, w, h),
                        image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}
