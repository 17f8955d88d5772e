/*
 * Tracks two MDI sub-windows, the profile window and the height window, whose titles are
 * three-character codes. The second character records minimised (1), maximised (2) or normal (0),
 * and the third marks the active window. Each bind connects the window's state signal to
 * onWindowStateChanged, which rewrites that window's code. When a window becomes active, the
 * handler first clears the mark of both bound windows, so the window becoming active is the only
 * bound one left marked.
 */
#include "app/mdi_sub_manage.h"

#include <QMdiSubWindow>

#include "app/log_helper.h"

namespace {

constexpr int codeLength = 3;

// The sub-windows' state codes go to the log as they change.
void logState(const char* what, const QString& code) {
    LogHelper::logMessage(CLOG_LEVEL::DEBUG, __FILE__, __func__, __LINE__,
                          QLatin1String(what) + code);
}

// Returns a copy with one character replaced; the callers have checked that the title has three
// characters.
QString withChar(const QString& code, int position, QChar value) {
    QString changed = code;
    changed[position] = value;
    return changed;
}

}  // namespace

// The handlers read the field when the signal arrives, so a window unbound in the meantime is
// no longer followed.
void QMdiSubManage::bindProfileWindow(QMdiSubWindow* window) {
    profileWindow = window;
    if (!window) return;
    connect(window, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
                logState("windowStateChanged...", QString::number(newState));
                onWindowStateChanged(profileWindow, oldState, newState);
            });
}

void QMdiSubManage::bindHeightWindow(QMdiSubWindow* window) {
    heightWindow = window;
    if (!window) return;
    connect(window, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
                onWindowStateChanged(heightWindow, oldState, newState);
                logState("windowStateChanged 2...", QString::number(newState));
            });
}

void QMdiSubManage::onWindowStateChanged(QMdiSubWindow* window, Qt::WindowStates oldState,
                                         Qt::WindowStates newState) {
    if (!window) return;
    QString title = window->windowTitle();
    logState("enter...", title);
    if (title.size() != codeLength) return;
    const QString code = title;

    // Example: "000" that is minimised and not active becomes "010".
    if (newState & Qt::WindowMinimized) {
        title = withChar(code, 1, QLatin1Char('1'));
        logState("min...", title);
    } else if (newState & Qt::WindowMaximized) {
        title = withChar(code, 1, QLatin1Char('2'));
        logState("max...", title);
    }

    // Restoring. A window that is still maximised keeps its "2": otherwise the style would
    // draw minimise and maximise buttons on a maximised window.
    const bool becameActive = newState & Qt::WindowActive;
    const bool stillMaximized = newState & Qt::WindowMaximized;
    // Example: "010" restored from minimised, active and not maximised becomes "000" here and
    // "001" below.
    if ((oldState & Qt::WindowMinimized) && becameActive) {
        if (!stillMaximized) {
            title = withChar(code, 1, QLatin1Char('0'));
            logState("min...", title);
        }
    } else if ((oldState & Qt::WindowMaximized) && becameActive &&
               !(newState & Qt::WindowMinimized) && !stillMaximized) {
        title = withChar(code, 1, QLatin1Char('0'));
        logState("max...", title);
    }

    if (becameActive) {
        title = withChar(title, 2, QLatin1Char('1'));
        logState("WindowActive...", title);
        // Both marks are cleared before this window's title is set, so this window ends up the
        // only one marked.
        clearActiveMark(profileWindow);
        clearActiveMark(heightWindow);
    } else {
        title = withChar(title, 2, QLatin1Char('0'));
        logState("normal...", title);
    }
    window->setWindowTitle(title);
}

void QMdiSubManage::clearActiveMark(QMdiSubWindow* window) {
    if (!window) return;
    const QString title = window->windowTitle();
    // A window whose title is not a three-character code keeps it.
    if (title.size() == codeLength) window->setWindowTitle(withChar(title, 2, QLatin1Char('0')));
}
