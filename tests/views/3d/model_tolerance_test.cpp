#include <gtest/gtest.h>

#include "views/3d/model_tolerance.h"

namespace {

struct ToleranceCase {
    const char* modelText;
    double tolerance;
};

TEST(ModelTolerance, FirstCodeFoundAnywhereInTheTextDecides) {
    const ToleranceCase cases[] = {
        {"CV-LP0512", 0.01},
        {"CV-LP1024", 0.02},
        {"CV-LP2048", 0.05},  // the emulator's default head
        {"CV-LP4096", 0.12},
        {"CV-LW8000-B", 0.25},
        {"CV-LW16K", 1.0},
        {"LP4096", 0.12},        // at the very start
        {"LW16K LP0512", 0.01},  // table order, not text order
        {"CV-lp2048", 0.02},     // case-sensitive
        {"CV-LP204", 0.02},      // no code
        {"", 0.02},
    };
    for (const ToleranceCase& c : cases) {
        SCOPED_TRACE(c.modelText);
        EXPECT_DOUBLE_EQ(modelTolerance(QString::fromLatin1(c.modelText)), c.tolerance);
    }
}

}  // namespace
