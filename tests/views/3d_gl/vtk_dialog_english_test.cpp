// The 3D point-cloud window in English: it needs a real OpenGL context, so it is checked here
// rather than with the other windows.
#include <gtest/gtest.h>

#include "support/installed_translation.h"
#include "support/qt_print.h"
#include "support/visible_texts.h"
#include "views/3d/vtk_dialog.h"

namespace {

TEST(VtkDialogEnglish, ShowsItsTextsInEnglishAndUncut) {
    installed_translation english(englishTranslation);
    ASSERT_TRUE(english.loaded());
    VtkDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("3D point cloud"));
    EXPECT_EQ(listedChineseTexts(dialog), QString());
    EXPECT_EQ(listedCutTexts(dialog), QString());
}

}  // namespace
