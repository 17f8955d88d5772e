// Keeps the three-character state titles of the profile and height MDI sub-windows up to date
// (view "1"/"2", size "0" normal / "1" minimised / "2" maximised, active "1"/"0"); the
// application style paints their title bars from them. Titles of another length are left alone.
#pragma once

#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <Qt>

class QMdiSubManage : public QObject {
    Q_OBJECT

  public:
    // Null unbinds; a bound window's state changes are followed until it is destroyed.
    void bindProfileWindow(QMdiSubWindow* window);
    void bindHeightWindow(QMdiSubWindow* window);

    void onWindowStateChanged(QMdiSubWindow* window, Qt::WindowStates oldState,
                              Qt::WindowStates newState);
    void clearActiveMark(QMdiSubWindow* window);

    // Not owned; a destroyed sub-window reads as null.
    QPointer<QMdiSubWindow> profileWindow;
    QPointer<QMdiSubWindow> heightWindow;
};
