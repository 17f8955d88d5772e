/*
 * Tests QGGroupbox. A click on the box emits clicked1 and moves the focus to a 1 x 1 QLineEdit, a
 * focus sink the box places on its parent, so an edit in progress elsewhere finishes. The sink
 * exists from construction and goes away when the box is deleted.
 */
#include "app/qg_groupbox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

TEST(QGGroupboxTest, ClickTakesTheFocusFromTheEditedLineEdit) {
    QWidget form;
    form.resize(300, 200);
    auto* edit = new QLineEdit(&form);
    edit->setGeometry(10, 10, 120, 24);
    auto* box = new QGGroupbox(&form);
    box->setGeometry(10, 50, 280, 140);
    form.show();
    // Focus changes and editingFinished need an active window, so the test waits for activation
    // before setting the focus.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    QSignalSpy finished(edit, &QLineEdit::editingFinished);
    // Typing without Return leaves editingFinished unemitted, so only the focus change from the
    // click can emit it.
    QTest::keyClicks(edit, QStringLiteral("12"));  // an edit in progress
    ASSERT_EQ(finished.count(), 0);

    QSignalSpy clicked(box, &QGGroupbox::clicked1);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(100, 70));

    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(finished.count(), 1) << "the edit did not finish";
    auto* sink = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(sink, nullptr);
    EXPECT_NE(sink, edit);
    // The sink is a child of the form, not of the box, and is capped at 1 x 1.
    EXPECT_EQ(sink->parentWidget(), &form);
    EXPECT_EQ(sink->maximumSize(), QSize(1, 1));
    EXPECT_EQ(sink->minimumSize(), QSize(0, 0));
}

TEST(QGGroupboxTest, TakesItsFocusSinkAlongWhenDeleted) {
    QWidget form;
    auto* box = new QGGroupbox(&form);
    // The sink exists right after construction, before any click.
    EXPECT_EQ(form.findChildren<QLineEdit*>().size(), 1);
    delete box;
    EXPECT_TRUE(form.findChildren<QLineEdit*>().isEmpty());
}

}  // namespace
