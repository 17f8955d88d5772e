// The application style: the "windows" style with the MDI sub-windows' title bars painted
// over from their three-character state titles (view, size state, active mark).
#pragma once

#include <QProxyStyle>

class myqss : public QProxyStyle {
  public:
    myqss();
    ~myqss() override;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;

    // Draws the image at path stretched to w x h without smoothing; a missing image draws
    // nothing.
    static void drawScaledPixmap(const QString& path, int x, int y, QPainter* painter, int w,
                                 int h);
};
