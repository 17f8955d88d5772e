// Mouse input sent straight to a widget (the offscreen platform moves no real pointer):
//
//   press(plot, {120, 300});    // left button down
//   dragTo(plot, {200, 300});   // move with the left button held
//   release(plot, {200, 300});
//   hover(plot, {50, 50});      // move with no button held
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

inline void send(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                 Qt::MouseButtons held) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}
inline void press(QWidget& w, QPoint at) {
    send(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}
inline void dragTo(QWidget& w, QPoint at) {
    send(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
}
inline void hover(QWidget& w, QPoint at) {
    send(w, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
}
inline void release(QWidget& w, QPoint at) {
    send(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}
inline void doubleClick(QWidget& w, QPoint at, Qt::MouseButton button) {
    send(w, QEvent::MouseButtonDblClick, at, button, button);
}
