/*
 * Checks the four-row cursor read-out panel. Each row is a pair of labels found by object name,
 * and each row sits in a container that can be hidden. A cursor record passed to slot_recvabdatas
 * rewrites the labels and shows or hides the fourth row. The fixture reads the rows back as text,
 * so each case compares what a user sees. Every case first feeds an X/Z record, so any leftovers
 * from that layout would show up in the result.
 */
#include "views/profile/ab_area_widgets.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "support/qt_print.h"

namespace {

// The panel's rows as the user reads them.
class ABAreaWidgetsTest : public ::testing::Test {
  protected:
    QString text(const char* label) const {
        const auto* found = panel.findChild<QLabel*>(label);
        // A missing label yields a placeholder that names it. A wrong name then fails the
        // comparison with a readable message instead of dereferencing null.
        return found ? found->text() : QStringLiteral("<no label %1>").arg(label);
    }
    // Row n is the pair label_t_n0 and label_t_n1. For example, row 3 reads label_t_30 and
    // label_t_31.
    QStringList row(int n) const {
        const QByteArray prefix = "label_t_" + QByteArray::number(n);
        return {text(prefix + "0"), text(prefix + "1")};
    }
    // Row n sits in the container widget_text_n. The lookup is not checked, so a missing container
    // ends the test instead of failing an expectation.
    bool rowHidden(int n) const {
        return panel.findChild<QWidget*>(QStringLiteral("widget_text_%1").arg(n))->isHidden();
    }

    ABAreaWidgets panel;
};

qcustomplot_alline::ABStruct record(int kind, bool horizontal, double a, double b, double aZ = 0,
                                    double bZ = 0) {
    qcustomplot_alline::ABStruct r;
    r.kind = kind;
    r.horizontal = horizontal;
    r.a = a;
    r.b = b;
    r.aZ = aZ;
    r.bZ = bZ;
    return r;
}

TEST_F(ABAreaWidgetsTest, StartsWithTheFormTextsAndATranslucentBlueStyle) {
    EXPECT_EQ(panel.windowTitle(), "ABAreaWidgets");
    EXPECT_EQ(panel.size(), QSize(356, 117));
    // Before any data arrives, the values carry one decimal; after an update they carry three.
    EXPECT_EQ(row(1), (QStringList{"光标A(Z)", "0.0"}));
    EXPECT_EQ(row(2), (QStringList{"光标A(Z)", "0.0"}));
    EXPECT_EQ(row(3), (QStringList{"光标A-B", "0.0"}));
    EXPECT_EQ(row(4), (QStringList{"光标A-B", "0.0"}));
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(rowHidden(n)) << n;
    EXPECT_TRUE(panel.styleSheet().contains("rgba(0, 0, 255, 20)"));
    EXPECT_TRUE(panel.styleSheet().contains("rgb(255, 255, 255)"));
    const auto* label = panel.findChild<QLabel*>("label_t_21");
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
}

TEST_F(ABAreaWidgetsTest, PicksTheReadOutByKindThenOrientation) {
    const struct {
        const char* name;
        qcustomplot_alline::ABStruct datas;
        // In the pair case, A(X)-B(X) is -4 - 1000000 = -1000004 and A(Z)-B(Z) is 1.5 - (-0.25) =
        // 1.75. The X read-out subtracts the other way: -0.25 - 1.5 = -1.75.
        QStringList rows[4];  // row 4 empty: hidden
    } cases[] = {
        {"X read-out, B - A, whatever horizontal holds",
         record(1, true, 1.5, -0.25, 7, 8),
         {{"光标A(X)", "1.500"}, {"光标B(X)", "-0.250"}, {"光标B-A", "-1.750"}, {}}},
        {"X read-out with horizontal cleared",
         record(1, false, 0, 0),
         {{"光标A(X)", "0.000"}, {"光标B(X)", "0.000"}, {"光标B-A", "0.000"}, {}}},
        {"Z read-out, A - B",
         record(0, true, 1.5, -0.25, 7, 8),
         {{"光标A(Z)", "1.500"}, {"光标B(Z)", "-0.250"}, {"光标A-B", "1.750"}, {}}},
        {"X/Z read-out with pairs",
         record(0, false, -4, 1e6, 1.5, -0.25),
         {{"光标A(X,Z)", "(-4.000, 1.500)"},
          {"光标B(X,Z)", "(1000000.000, -0.250)"},
          {"光标A(X)-B(X)", "-1000004.000"},
          {"光标A(Z)-B(Z)", "1.750"}}},
        {"another kind is no X read-out",
         record(2, true, 0.25, 0.5),
         {{"光标A(Z)", "0.250"}, {"光标B(Z)", "0.500"}, {"光标A-B", "-0.250"}, {}}},
    };
    // Each read-out follows an X/Z one, so nothing of the X/Z texts may stay visible.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This X/Z record first fills all four rows and shows row 4, so each case must either hide
        // row 4 or overwrite it.
        panel.slot_recvabdatas(record(0, false, 9, 9, 9, 9));
        panel.slot_recvabdatas(c.datas);
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(row(n), c.rows[n - 1]) << "row " << n;
        EXPECT_EQ(rowHidden(4), c.rows[3].isEmpty());
        if (!c.rows[3].isEmpty()) {
            EXPECT_EQ(row(4), c.rows[3]);
        }
        for (int n = 1; n <= 3; ++n) EXPECT_FALSE(rowHidden(n)) << n;
    }
}

}  // namespace
