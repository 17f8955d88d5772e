// Test main of the application's test programs: one QApplication for every test, created
// before GoogleTest runs, as widgets, pixmaps and fonts need one.
#include <gtest/gtest.h>
#include <QApplication>
#ifdef CORVANE_GL_TEST_MAIN
#include <QVTKOpenGLNativeWidget.h>
#include <QSurfaceFormat>
#endif

#include "app/font_substitutes.h"
#include "short_kit_pauses.h"
#include "short_pauses.h"
#ifdef CORVANE_PINNED_GL_DRIVER
#include <dlfcn.h>
#endif

int main(int argc, char** argv) {
#ifdef CORVANE_PINNED_GL_DRIVER
    // Mesa unloads its software renderer when the GL library closes its display, before
    // LeakSanitizer looks at exit: the blocks that only the renderer's own data still points to
    // would then count as leaks of an "<unknown module>". Kept loaded, they stay reachable.
    dlopen(CORVANE_PINNED_GL_DRIVER, RTLD_LAZY | RTLD_NODELETE);
#endif
#ifdef __SANITIZE_THREAD__
    // Mesa's software renderer would draw on threads of its own that wait for each other on
    // futexes, which ThreadSanitizer does not see: it draws on the calling thread instead.
    qputenv("LP_NUM_THREADS", "0");
#endif
    // ctest sets the platform per test; a hand-started program runs offscreen too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef CORVANE_GL_TEST_MAIN
    // VTK's Qt widget draws only with the OpenGL format it asks for before the application.
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
#endif
    QApplication app(argc, argv);
    substituteWindowsFonts();  // as the application's main does
    shorten_application_pauses();
    shorten_kit_pauses();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
