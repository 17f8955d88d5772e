/*
 * Checks the namedColors lookup table and the two marker label colours. The table must hold
 * exactly nine opaque colours, and lookup must be exact and case-sensitive.
 */
#include "app/named_colors.h"

#include <gtest/gtest.h>

#include "support/qt_print.h"

namespace {

TEST(NamedColorsTest, HoldsTheNineOpaqueColoursAndNothingElse) {
    const struct {
        const char* name;
        QColor colour;
    } table[] = {
        {"red", {255, 0, 0}},    {"green", {0, 255, 0}},     {"blue", {0, 0, 255}},
        {"black", {0, 0, 0}},    {"white", {255, 255, 255}}, {"yellow", {255, 255, 0}},
        {"cyan", {0, 255, 255}}, {"magenta", {255, 0, 255}}, {"purple", {128, 0, 128}},
    };
    // The size check, together with the table, rules out extra entries.
    EXPECT_EQ(namedColors.size(), 9);
    for (const auto& entry : table) {
        SCOPED_TRACE(entry.name);
        const QColor found = namedColors.value(entry.name);
        EXPECT_EQ(found, entry.colour);
        EXPECT_EQ(found.alpha(), 255);
    }
    // A missing key yields an invalid QColor. "Purple" missing shows that names must match case
    // exactly.
    EXPECT_FALSE(namedColors.value("orange").isValid());
    EXPECT_FALSE(namedColors.value("Purple").isValid());
}

TEST(NamedColorsTest, MarkerLabelsAreLightBlueWhenLockedAndCyanOtherwise) {
    // Both colours are compared with alpha 255, so they must be fully opaque.
    EXPECT_EQ(lockedLabelColor, QColor(145, 206, 250, 255));
    EXPECT_EQ(unlockedLabelColor, QColor(0, 255, 255, 255));
}

}  // namespace
