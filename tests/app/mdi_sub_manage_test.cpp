/*
 * Tests QMdiSubManage, which keeps three-character codes in the titles of two sub-windows of a
 * QMdiArea: the first character stays as it is, the second shows the size state (0 normal, 1
 * minimised, 2 maximised) and the third marks the active window. A table drives
 * onWindowStateChanged directly with old and new states, other tests unbind or delete a window and
 * pass null, and the last one shows the area and checks that real user actions keep both titles
 * matching the windows' states. Titles of another length are never changed.
 */
#include "app/mdi_sub_manage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <functional>

#include "support/qt_print.h"

namespace {

using States = Qt::WindowStates;
// Shorthands for the Qt state flags used in the case table.
constexpr States none = Qt::WindowNoState;
constexpr States active = Qt::WindowActive;
constexpr States maximized = Qt::WindowMaximized;
constexpr States minimized = Qt::WindowMinimized;

// The main window's two sub-windows, titled by the views inside them and bound to a
// coordinator.
class MdiSubManageTest : public ::testing::Test {
  protected:
    // The area is sized so the sub-windows have room to be maximised and restored; each sub-window
    // takes over the title its view gets after being added.
    MdiSubManageTest() {
        area.resize(800, 600);
        profile = addView(QStringLiteral("101"));
        height = addView(QStringLiteral("200"));
        coordinator.bindProfileWindow(profile);
        coordinator.bindHeightWindow(height);
    }

    QMdiSubWindow* addView(const QString& title) {
        auto* view = new QLabel;
        QMdiSubWindow* window = area.addSubWindow(view);
        view->setWindowTitle(title);
        return window;
    }

    void setTitles(const QString& profileTitle, const QString& heightTitle) {
        profile->setWindowTitle(profileTitle);
        height->setWindowTitle(heightTitle);
    }

    QStringList titles() const { return {profile->windowTitle(), height->windowTitle()}; }

    QMdiArea area;
    QMdiSubWindow* profile = nullptr;
    QMdiSubWindow* height = nullptr;
    QMdiSubManage coordinator;
};

// Maximising "101" gives "121"; minimising gives "111" while active and "110" when not; activating
// one window sets its mark and clears the other's, so "activate the other" gives "100" and "201";
// deactivating clears only its own mark.
TEST_F(MdiSubManageTest, RewritesTheTitleCodesFromTheWindowStates) {
    const struct {
        const char* what;
        QStringList before;  // profile, height
        bool ofHeight;       // the state change is the height window's
        States oldState;
        States newState;
        QStringList after;
    } cases[] = {
        {"maximise", {"101", "200"}, false, active, maximized | active, {"121", "200"}},
        {"restore", {"121", "200"}, false, maximized | active, active, {"101", "200"}},
        {"minimise, active", {"101", "200"}, false, active, minimized | active, {"111", "200"}},
        {"minimise", {"101", "200"}, false, active, minimized, {"110", "200"}},
        {"unminimise", {"110", "201"}, false, minimized, active, {"101", "200"}},
        {"activate the other", {"101", "200"}, true, none, active, {"100", "201"}},
        {"deactivate", {"101", "200"}, false, active, none, {"100", "200"}},
        // A maximised window keeps its "2" when it becomes active.
        {"maximised", {"120", "201"}, false, maximized, maximized | active, {"121", "200"}},
        {"min to max", {"110", "201"}, false, minimized, maximized | active, {"121", "200"}},
        // Titles of another length are never touched.
        {"long title", {"abcd", "201"}, false, active, maximized | active, {"abcd", "201"}},
        {"other's long title", {"101", "2000"}, false, none, active, {"101", "2000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setTitles(c.before[0], c.before[1]);
        // ofHeight picks the window whose state changed; the other window is only touched to clear
        // its mark.
        coordinator.onWindowStateChanged(c.ofHeight ? height : profile, c.oldState, c.newState);
        EXPECT_EQ(titles(), c.after);
    }
}

// After the profile window is unbound, activating the height window marks it but leaves the
// profile's "101" as it was.
TEST_F(MdiSubManageTest, AfterUnbindingOnlyTheOtherWindowsMarkIsCleared) {
    coordinator.bindProfileWindow(nullptr);
    setTitles("101", "200");
    coordinator.onWindowStateChanged(height, none, active);
    EXPECT_EQ(titles(), (QStringList{"101", "201"}));

    // A destroyed sub-window is forgotten too.
    coordinator.bindProfileWindow(profile);
    delete profile;
    profile = nullptr;
    coordinator.onWindowStateChanged(height, active, none);
    EXPECT_EQ(height->windowTitle(), "200");
    // After the delete, coordinator.profileWindow is passed as the changed window, and the height
    // title staying "200" shows the deleted window no longer affects it.
    coordinator.onWindowStateChanged(coordinator.profileWindow, none, active);
    EXPECT_EQ(height->windowTitle(), "200");
}

TEST_F(MdiSubManageTest, NullAndTitlesOfAnotherLengthAreIgnored) {
    coordinator.onWindowStateChanged(nullptr, none, active);
    coordinator.clearActiveMark(nullptr);
    setTitles("1011", "201");
    // The four-character profile title is left alone, while "201" loses its mark and becomes
    // "200".
    coordinator.clearActiveMark(profile);
    coordinator.clearActiveMark(height);
    EXPECT_EQ(titles(), (QStringList{"1011", "200"}));
}

// Size state and active mark as the titles should show them for a window.
QString expectedCode(QMdiSubWindow* window, QMdiArea& area) {
    // The expected code keeps the title's first character and takes the size digit and the mark
    // from the window and the area.
    const QChar size = window->isMinimized() ? '1' : window->isMaximized() ? '2' : '0';
    const QChar mark = area.activeSubWindow() == window ? '1' : '0';
    return window->windowTitle().left(1) + size + mark;
}

TEST_F(MdiSubManageTest, FollowsWhatTheUserDoesWithTheSubWindows) {
    area.show();
    profile->show();
    height->show();
    // Each action is followed by processEvents, so the state changes have reached the coordinator
    // before both titles are compared with the windows' real states.
    const auto act = [&](const char* what, const std::function<void()>& action) {
        SCOPED_TRACE(what);
        action();
        QApplication::processEvents();
        EXPECT_EQ(profile->windowTitle(), expectedCode(profile, area));
        EXPECT_EQ(height->windowTitle(), expectedCode(height, area));
        return titles();
    };
    act("activate the profile window", [&] { area.setActiveSubWindow(profile); });
    EXPECT_EQ(act("maximise it", [&] { profile->showMaximized(); }), (QStringList{"121", "200"}));
    EXPECT_EQ(act("restore it", [&] { profile->showNormal(); }), (QStringList{"101", "200"}));
    EXPECT_EQ(act("activate the height window", [&] { area.setActiveSubWindow(height); }),
              (QStringList{"100", "201"}));
    act("minimise it", [&] { height->showMinimized(); });
    // Only the size digit is pinned here; act has checked the mark against the area's active
    // sub-window.
    EXPECT_EQ(height->windowTitle().at(1), QLatin1Char('1'));
    act("restore it", [&] {
        height->showNormal();
        area.setActiveSubWindow(height);
    });
    act("maximise the profile window", [&] {
        area.setActiveSubWindow(profile);
        profile->showMaximized();
    });
    // Deactivating the maximised profile window gives "120", and activating it again gives "121".
    EXPECT_EQ(act("deactivate it", [&] { area.setActiveSubWindow(nullptr); }).first(),
              QStringLiteral("120"));
    EXPECT_EQ(act("activate it again", [&] { area.setActiveSubWindow(profile); }).first(),
              QStringLiteral("121"));
}

}  // namespace
