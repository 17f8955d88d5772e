// A radio button's choice acted on whatever made it, once; a click on the chosen button again.
#include "app/switched_on.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

#include "support/accessible_toggle.h"

namespace {

// Two exclusive radio buttons, "off" chosen; only "on" is watched.
struct radio_pair {
    // "off" is checked before onSwitchedOn is wired, so the initial choice never counts and acted
    // starts at 0.
    radio_pair() {
        auto* layout = new QVBoxLayout(&page);
        layout->addWidget(&off);
        layout->addWidget(&on);
        off.setChecked(true);
        onSwitchedOn(&on, &page, [this] { ++acted; });
        // Shown so that the mouse and key events of the cases reach the buttons.
        page.show();
    }
    QWidget page;
    // Declared after page, so both buttons are destroyed before page and page never deletes these
    // member objects.
    QRadioButton off{QStringLiteral("off"), &page};
    QRadioButton on{QStringLiteral("on"), &page};
    int acted = 0;
};

TEST(SwitchedOn, ActsOnceWhateverSwitchesTheButtonOnAndAgainForAClickOnItWhenOn) {
    const struct {
        const char* name;
        std::function<void(radio_pair&)> act;
        int acted;
    } cases[] = {
        {"a click", [](radio_pair& p) { p.on.click(); }, 1},
        {"a mouse press and release",
         [](radio_pair& p) { QTest::mouseClick(&p.on, Qt::LeftButton); }, 1},
        {"the space key", [](radio_pair& p) { QTest::keyClick(&p.on, Qt::Key_Space); }, 1},
        {"the arrow key from the other button",
         [](radio_pair& p) {
             // The down arrow only moves the choice when the window is active and "off" has focus.
             QApplication::setActiveWindow(&p.page);
             p.off.setFocus();
             QTest::keyClick(&p.off, Qt::Key_Down);
         },
         1},
        {"setChecked", [](radio_pair& p) { p.on.setChecked(true); }, 1},
        {"toggle", [](radio_pair& p) { p.on.toggle(); }, 1},
        {"the accessible toggle action", [](radio_pair& p) { ASSERT_TRUE(accessibleToggle(p.on)); },
         1},
        {"a click on it when on re-applies the choice",
         [](radio_pair& p) {
             // The first switch-on already acted; resetting the counter makes only the second
             // action count.
             p.on.setChecked(true);
             p.acted = 0;
             p.on.click();
         },
         1},
        {"setChecked on it when on",
         [](radio_pair& p) {
             p.on.setChecked(true);
             p.acted = 0;
             p.on.setChecked(true);
         },
         0},
        {"switched off",
         [](radio_pair& p) {
             p.on.setChecked(true);
             p.acted = 0;
             p.off.click();
         },
         0},
        {"signals blocked, as a page loads",
         [](radio_pair& p) {
             // Changes the state while blocking the button's signals, as a page does while
             // loading, so nothing may act.
             const QSignalBlocker quiet(&p.on);
             p.on.setChecked(true);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh pair for each case, so no case sees the state or count left by another.
        radio_pair pair;
        c.act(pair);
        // Either "on" ended checked or the case expected no action at all.
        EXPECT_TRUE(pair.on.isChecked() || c.acted == 0);
        EXPECT_EQ(pair.acted, c.acted);
    }
}

}  // namespace
