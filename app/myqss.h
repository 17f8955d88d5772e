// The application style: the "windows" style with the MDI sub-windows' title bars painted
// over from their three-character state titles (view, size state, active mark).
#pragma once

#include <QIcon>
#include <QProxyStyle>
#include <array>

class myqss : public QProxyStyle {
  public:
    myqss();
    ~myqss() override;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    // The title bars' button icons are made once: the base style makes new ones at every
    // call, and every paint of a title bar would add their scaled pixmaps to the pixmap cache
    // anew (the sub-windows' bars are painted with every profile shown).
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // Draws the image at path stretched to w x h without smoothing; a missing image draws
    // nothing.
    static void drawScaledPixmap(const QString& path, int x, int y, QPainter* painter, int w,
                                 int h);

  private:
    mutable std::array<QIcon, SP_TitleBarContextHelpButton + 1> titleBarIcons;
};
