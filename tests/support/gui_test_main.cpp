// Test main of the application's test programs: one QApplication for every test, created
// before GoogleTest runs, as widgets, pixmaps and fonts need one.
#include <gtest/gtest.h>
#include <QApplication>
#ifdef CORVANE_GL_TEST_MAIN
#include <QVTKOpenGLNativeWidget.h>
#include <QSurfaceFormat>
#endif

#include "app/font_substitutes.h"
#include "short_pauses.h"

int main(int argc, char** argv) {
    // ctest sets the platform per test; a hand-started program runs offscreen too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef CORVANE_GL_TEST_MAIN
    // VTK's Qt widget draws only with the OpenGL format it asks for before the application.
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
#endif
    QApplication app(argc, argv);
    substituteWindowsFonts();  // as the application's main does
    shorten_application_pauses();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
