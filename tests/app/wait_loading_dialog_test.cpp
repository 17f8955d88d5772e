/*
 * Exercises WaitLoadingDialog through its public calls, through children found by object name, and
 * through its rendered pixels. The cases cover placement by centreOn and the two ways a wait ends,
 * the cancel button and stopWaiting, along with what the dialog still allows afterwards. They also
 * cover the cancel button's enable switch and hover colour, the default and replaced tip texts,
 * the running animation, the painted face with its shadow effect, and a window icon read from a
 * path relative to the working directory. Pixel checks go through renderWidget and colourNear from
 * the support helpers.
 */
#include "app/wait_loading_dialog.h"

#include <gtest/gtest.h>

#include <QGraphicsEffect>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <optional>

#include "support/message_capture.h"
#include "support/qt_print.h"
#include "support/temp_dir.h"
#include "support/widget_render.h"

namespace {

// Colour the glow test expects in the shadow margin. It is compared on RGB only, with a tolerance
// of 16, because the margin pixel is only partly opaque.
const QColor shadowBlue(32, 101, 165);

// Looks the button up by object name, so it yields null if the dialog renames it; the texts test
// asserts non-null before relying on it.
QPushButton* cancelButton(WaitLoadingDialog& dialog) {
    return dialog.findChild<QPushButton*>(QStringLiteral("cancelBtn"));
}

QLabel* tipsLabel(WaitLoadingDialog& dialog) {
    return dialog.findChild<QLabel*>(QStringLiteral("tips"));
}

// The dialog is 250 x 250, so each expected point is the target's top-left plus half the size
// difference, truncated toward zero. For (100, 50, 400, 300) that is (100 + 75, 50 + 25) = (175,
// 75). For (20, 30, 39, 251) it is (20 - 105, 30 + 0) = (-85, 30).
TEST(WaitLoadingDialogTest, CentresOnTheTargetTruncatingTowardZero) {
    struct Case {
        const char* name;
        std::optional<QRect> target;  // geometry in the target's parent; none: a null target
        QPoint expected;
    };
    const Case cases[] = {
        {"null target stays put", std::nullopt, QPoint(7, 11)},
        {"larger window", QRect(100, 50, 400, 300), QPoint(175, 75)},
        // (39 - 250) / 2 is -105 (toward zero), not -106.
        {"narrower and lower target", QRect(0, 0, 39, 39), QPoint(-105, -105)},
        {"narrower target off the origin", QRect(20, 30, 39, 251), QPoint(-85, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaitLoadingDialog dialog;
        // Moves the dialog to a known spot so the null-target case can show that centreOn leaves
        // the position unchanged.
        dialog.move(7, 11);
        QWidget parent;
        QWidget target(&parent);
        if (c.target) target.setGeometry(*c.target);
        dialog.centreOn(c.target ? &target : nullptr);
        EXPECT_EQ(dialog.pos(), c.expected);
    }
}

// Whichever way the wait ends, the dialog emits cancelWaiting once, finishes with -1 and hides. A
// further stopWaiting on the hidden dialog emits the signal again but changes nothing else, and
// the same dialog can then be shown again.
TEST(WaitLoadingDialogTest, BothEndingsEmitCancelWaitingAndCloseWithMinusOne) {
    struct Case {
        const char* name;
        void (*end)(WaitLoadingDialog&);
    };
    const Case cases[] = {
        {"cancel button",
         [](WaitLoadingDialog& d) { QTest::mouseClick(cancelButton(d), Qt::LeftButton); }},
        {"stopWaiting", [](WaitLoadingDialog& d) { d.stopWaiting(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaitLoadingDialog dialog;
        dialog.show();
        QSignalSpy cancelled(&dialog, &WaitLoadingDialog::cancelWaiting);
        QSignalSpy finished(&dialog, &QDialog::finished);

        c.end(dialog);
        EXPECT_EQ(cancelled.count(), 1);
        ASSERT_EQ(finished.count(), 1);
        // The finished signal carries the result code as its only argument, so -1 must appear both
        // there and in result().
        EXPECT_EQ(finished[0][0].toInt(), -1);
        EXPECT_EQ(dialog.result(), -1);
        EXPECT_FALSE(dialog.isVisible());

        // The owner's timer may still call stopWaiting on the hidden dialog.
        dialog.stopWaiting();
        EXPECT_EQ(cancelled.count(), 2);
        EXPECT_EQ(dialog.result(), -1);
        EXPECT_FALSE(dialog.isVisible());

        // An owner that keeps one dialog shows it again for its next job.
        dialog.show();
        EXPECT_TRUE(dialog.isVisible());
    }
}

// A disabled QPushButton swallows the click, so no signal is emitted and the dialog stays open;
// re-enabling it restores the normal cancel path.
TEST(WaitLoadingDialogTest, DisabledCancelButtonIgnoresClicks) {
    WaitLoadingDialog dialog;
    dialog.show();
    QSignalSpy cancelled(&dialog, &WaitLoadingDialog::cancelWaiting);
    dialog.setCancelEnabled(false);
    QTest::mouseClick(cancelButton(dialog), Qt::LeftButton);
    EXPECT_EQ(cancelled.count(), 0);
    EXPECT_TRUE(dialog.isVisible());

    dialog.setCancelEnabled(true);
    QTest::mouseClick(cancelButton(dialog), Qt::LeftButton);
    EXPECT_EQ(cancelled.count(), 1);
}

TEST(WaitLoadingDialogTest, ShowsTheTextsAndTheRunningAnimation) {
    WaitLoadingDialog dialog;
    ASSERT_NE(tipsLabel(dialog), nullptr);
    ASSERT_NE(cancelButton(dialog), nullptr);
    // Default tip and button texts are compared as exact strings; setTips then replaces the tip
    // text in the same label.
    EXPECT_EQ(tipsLabel(dialog)->text(), "加载中,请稍候...");
    EXPECT_EQ(cancelButton(dialog)->text(), "取消等待");
    dialog.setTips(QStringLiteral("保存中"));
    EXPECT_EQ(tipsLabel(dialog)->text(), "保存中");

    QLabel* animation = nullptr;
    // The movie is reached only through its label: the loop keeps the last QLabel child that has a
    // movie set.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->movie()) animation = label;
    }
    ASSERT_NE(animation, nullptr);
    // An invalid movie means the embedded animation data could not be loaded, which would leave
    // the label blank.
    EXPECT_TRUE(animation->movie()->isValid()) << "the embedded animation is missing";
    EXPECT_EQ(animation->movie()->state(), QMovie::Running);
    EXPECT_EQ(animation->movie()->scaledSize(), QSize(120, 120));

    // The animation's blue dots appear inside the label's 120 x 120 square.
    const QImage picture = renderWidget(dialog);
    const QRect square(animation->mapTo(&dialog, QPoint(0, 0)), QSize(120, 120));
    // The rectangle areaOf returns for rendered pixels within 40 of the animation's dot colour
    // must be non-empty and lie inside the label's square, mapped into dialog coordinates.
    const QRect blue =
        areaOf(picture, [](const QColor& c) { return colourNear(c, QColor(32, 101, 165), 40); });
    EXPECT_FALSE(blue.isEmpty());
    EXPECT_TRUE(square.contains(blue))
        << blue.x() << "," << blue.y() << " " << blue.width() << "x" << blue.height();
}

TEST(WaitLoadingDialogTest, FaceIsWhiteWithTransparentCornersAndABlueGlow) {
    WaitLoadingDialog dialog;
    ASSERT_NE(dialog.graphicsEffect(), nullptr);
    // Turning the shadow effect off renders the bare face, so white and transparent pixels can be
    // checked exactly.
    dialog.graphicsEffect()->setEnabled(false);
    const QImage face = renderWidget(dialog);
    ASSERT_EQ(face.size(), QSize(250, 250));

    // Inside the face (9, 9, 232 x 232), away from the children: white and opaque.
    for (const QPoint p : {QPoint(14, 14), QPoint(125, 10), QPoint(240, 125), QPoint(125, 240),
                           QPoint(10, 125), QPoint(236, 236), QPoint(30, 200)}) {
        EXPECT_EQ(face.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
    }
    // Outside it, and in the corners cut off by the radius of 8: fully transparent.
    for (const QPoint p : {QPoint(0, 0), QPoint(8, 125), QPoint(125, 241), QPoint(249, 249),
                           QPoint(9, 9), QPoint(240, 9), QPoint(9, 240), QPoint(240, 240)}) {
        // (9, 9) and (240, 240) are the face rectangle's own first and last pixels, which the
        // rounded corners cut away.
        EXPECT_EQ(face.pixelColor(p).alpha(), 0) << p.x() << "," << p.y();
    }

    // The shadow glows blue in the margin and leaves the face white.
    dialog.graphicsEffect()->setEnabled(true);
    const QImage glowing = renderWidget(dialog);
    // Pixel 6 lies in the 9-pixel margin left of the face, where only the glow paints. It must be
    // neither transparent nor opaque, and its colour without alpha must be near shadowBlue.
    const QColor margin = glowing.pixelColor(6, 125);
    EXPECT_GT(margin.alpha(), 0);
    EXPECT_LT(margin.alpha(), 255);
    EXPECT_TRUE(colourNear(QColor(margin.red(), margin.green(), margin.blue()), shadowBlue, 16))
        << margin.name().toStdString();
    EXPECT_EQ(glowing.pixelColor(125, 10), QColor(Qt::white));
}

// Runs once with res/logo.png present in a fresh working directory and once without. In both runs
// message_capture must catch nothing during construction, and the icon is null only when the file
// is absent.
TEST(WaitLoadingDialogTest, TakesItsIconFromTheWorkingDirectoryAndMissesItSilently) {
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "logo present" : "logo missing");
        temp_dir dir;
        // Entering the temporary directory makes the relative res/logo.png resolve to the file
        // created here or to nothing.
        dir.enter();
        if (present) {
            std::filesystem::create_directory("res");
            QPixmap logo(32, 32);
            logo.fill(Qt::blue);
            ASSERT_TRUE(logo.save(QStringLiteral("res/logo.png")));
        }
        message_capture messages;
        WaitLoadingDialog dialog;
        EXPECT_EQ(dialog.windowIcon().pixmap(32, 32).isNull(), !present);
        EXPECT_TRUE(messages.taken().isEmpty()) << messages.taken().join('\n').toStdString();
    }
}

TEST(WaitLoadingDialogTest, CancelButtonDarkensUnderTheMouse) {
    WaitLoadingDialog dialog;
    dialog.show();
    // Waiting for exposure puts the dialog on screen, so the later mouse move can give the button
    // hover state.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QPushButton* button = cancelButton(dialog);
    // Five pixels in from the button's left edge at mid-height, mapped into dialog coordinates so
    // the same point can be read from both renders.
    const QPoint inside = button->mapTo(&dialog, QPoint(5, button->height() / 2));
    EXPECT_EQ(renderWidget(dialog).pixelColor(inside), QColor("#edeef6"));

    QTest::mouseMove(button, QPoint(5, button->height() / 2));
    ASSERT_TRUE(button->underMouse());
    EXPECT_EQ(renderWidget(dialog).pixelColor(inside), QColor("#dcdeea"));
}

}  // namespace
