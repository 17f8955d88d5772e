/*
 * Creates the label as a child of the view: red, reading 0, hidden, and letting mouse events pass
 * through to the view beneath.
 */
#include "views/height/pixel_value_label.h"

PixelValueLabel::PixelValueLabel(QWidget* view) : label(std::make_unique<QLabel>(view)) {
    label->setStyleSheet(QStringLiteral("color:red;"));
    label->setText(QStringLiteral("0"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->hide();
}
