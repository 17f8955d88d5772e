// The OpenGL profile view on a real OpenGL 3.3 core context: this program runs on the X server
// of xvfb-run with Mesa's software renderer (see tests/CMakeLists.txt), and reads the shader
// files from the folder that ships beside the executable.
#include "views/3d/outline_opengl_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLTexture>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>
#include <functional>
#include <memory>

#include "support/temp_dir.h"
#include "views/3d/profile_view_geometry.h"

namespace {

// CORVANE_TESTS_DIR comes from the build, so these paths do not depend on the folder the test runs
// from.
const QString runFolder = QStringLiteral(CORVANE_TESTS_DIR "/../resources/run");
// The first test reads shaders from here by absolute path. The widget tests instead set the
// working directory to runFolder, and with an empty working directory the passes are not ready, so
// the widget finds its shader files relative to the current directory.
const QString shaderFolder = runFolder + QStringLiteral("/res/openglres/opengl/shader/");

// 0.1 × 255 = 25.5 and 0.6 × 255 = 153, so closeTo allows one step on every channel to cover
// rounding.
const QColor background(26, 26, 26);   // clear colour 0.1
const QColor gridGrey(153, 153, 153);  // the grid shader's 0.6

bool closeTo(QColor actual, QColor expected) {
    return std::abs(actual.red() - expected.red()) <= 1 &&
           std::abs(actual.green() - expected.green()) <= 1 &&
           std::abs(actual.blue() - expected.blue()) <= 1;
}

// Counts every pixel that the predicate accepts.
int countPixels(const QImage& image, const std::function<bool(QColor)>& matches) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += matches(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

bool isCoreProfile33(const QSurfaceFormat& format) {
    // qMakePair compares major version first, then minor, so 4.0 or 3.4 pass as well as 3.3.
    return format.profile() == QSurfaceFormat::CoreProfile && format.version() >= qMakePair(3, 3);
}

// Working directory for one case, restored afterwards.
class WorkingDirectory {
  public:
    // The current directory is saved before it changes. A constructor cannot use ASSERT, so a
    // failed change is only reported with EXPECT.
    explicit WorkingDirectory(const QString& path) : previous_(QDir::currentPath()) {
        EXPECT_TRUE(QDir::setCurrent(path)) << path.toStdString();
    }
    // Runs even when an ASSERT ends the test early, because the test body returns and its locals
    // are destroyed.
    ~WorkingDirectory() { QDir::setCurrent(previous_); }

  private:
    QString previous_;
};

// A shown view, initialised; the grid is built when asked.
std::unique_ptr<OutLineOpenGLWidget> shownView(int gridSize) {
    auto view = std::make_unique<OutLineOpenGLWidget>();
    view->resize(320, 240);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // Grabbing renders, which first initialises the widget's GL state, so the pass checks and
    // buildCubeGrid find it ready.
    view->grabFramebuffer();  // runs initializeGL
    if (gridSize > 0) {
        // buildCubeGrid issues GL calls, so the widget's own context has to be current while it
        // runs.
        view->makeCurrent();
        view->buildCubeGrid(gridSize);
        view->doneCurrent();
    }
    return view;
}

TEST(OutLineOpenGLWidgetTest, TheShaderFilesCompileAndLinkOnOpenGL33Core) {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    // A context of its own, apart from the widget, so that shader compile and link errors show on
    // their own with the program log.
    QOpenGLContext context;
    context.setFormat(format);
    ASSERT_TRUE(context.create());
    ASSERT_TRUE(isCoreProfile33(context.format()))
        << context.format().majorVersion() << "." << context.format().minorVersion();
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    ASSERT_TRUE(context.makeCurrent(&surface));

    for (const char* name : {"shader_mesh", "shader_axis", "shader_point", "shader_font1"}) {
        SCOPED_TRACE(name);
        QOpenGLShaderProgram program;
        const QString base = shaderFolder + QLatin1String(name);
        ASSERT_TRUE(program.addShaderFromSourceFile(QOpenGLShader::Vertex, base + ".vs"))
            << program.log().toStdString();
        ASSERT_TRUE(program.addShaderFromSourceFile(QOpenGLShader::Fragment, base + ".fs"))
            << program.log().toStdString();
        ASSERT_TRUE(program.link()) << program.log().toStdString();
        // Each linked program must keep all three matrix uniforms active; a location of -1 means
        // the program lacks it or the linker dropped it.
        for (const char* uniform : {"projection", "view", "model"})
            EXPECT_GE(program.uniformLocation(uniform), 0) << uniform;
    }
    context.doneCurrent();
}

TEST(OutLineOpenGLWidgetTest, DrawsTheGridOnTheDarkGreyBackground) {
    WorkingDirectory run(runFolder);
    const std::unique_ptr<OutLineOpenGLWidget> view = shownView(0);
    EXPECT_TRUE(isCoreProfile33(view->format()));
    EXPECT_TRUE(view->gridPassReady());
    EXPECT_TRUE(view->axisPassReady());
    EXPECT_TRUE(view->pointPassReady());
    EXPECT_TRUE(view->fontPassReady());

    const QImage empty = view->grabFramebuffer();
    const int pixels = empty.width() * empty.height();
    // Before any grid is built, every pixel is the clear colour.
    EXPECT_EQ(countPixels(empty, [](QColor c) { return closeTo(c, background); }), pixels)
        << "without a grid the scene is empty";

    view->makeCurrent();
    EXPECT_EQ(view->buildCubeGrid(10), 90);
    view->doneCurrent();
    const QImage picture = view->grabFramebuffer();
    const int backgroundPixels =
        countPixels(picture, [](QColor c) { return closeTo(c, background); });
    const int gridPixels = countPixels(picture, [](QColor c) { return closeTo(c, gridGrey); });
    EXPECT_GT(backgroundPixels, pixels / 2);
    EXPECT_GT(gridPixels, 500);
    // Background plus grid grey make up every pixel, so no third colour is drawn.
    EXPECT_EQ(backgroundPixels + gridPixels, pixels) << "nothing else is drawn";
}

TEST(OutLineOpenGLWidgetTest, AxesShowWhileAButtonIsHeldAndResetRestoresThePicture) {
    WorkingDirectory run(runFolder);
    const std::unique_ptr<OutLineOpenGLWidget> view = shownView(10);
    // Strongly red pixels, as the X axis is drawn.
    const auto red = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    const QImage initial = view->grabFramebuffer();
    EXPECT_EQ(countPixels(initial, red), 0);

    // While the left button is held, the axes appear.
    QTest::mousePress(view.get(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_GT(countPixels(view->grabFramebuffer(), red), 10) << "the X axis";
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(100, 100));
    // After the release, the frame equals the first one pixel for pixel, so the axes left no
    // trace.
    EXPECT_EQ(view->grabFramebuffer(), initial);

    view->increaseRotationZ();
    view->decreaseRotationX();
    // A wheel step of 360 in angleDelta y, sent straight to the widget.
    QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPoint(50, 50)), QPoint(), QPoint(0, 360),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.get(), &wheel);
    EXPECT_FLOAT_EQ(view->camera().fieldOfView(), 42.0f);
    EXPECT_NE(view->grabFramebuffer(), initial);
    // resetView undoes both rotations and the wheel's field of view, since the frame is again
    // identical to the first.
    view->resetView();
    EXPECT_EQ(view->grabFramebuffer(), initial);
}

TEST(OutLineOpenGLWidgetTest, MissingShadersLeaveTheirPassesEmpty) {
    temp_dir empty;
    // An empty folder as the working directory, so no shader file is found.
    WorkingDirectory elsewhere(QString::fromStdString(empty.path().string()));
    const std::unique_ptr<OutLineOpenGLWidget> view = shownView(10);
    EXPECT_FALSE(view->gridPassReady());
    EXPECT_FALSE(view->pointPassReady());
    // Even with the button held, the picture stays all background: without their shaders, the
    // passes draw nothing.
    QTest::mousePress(view.get(), Qt::LeftButton, {}, QPoint(100, 100));
    const QImage picture = view->grabFramebuffer();
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(countPixels(picture, [](QColor c) { return closeTo(c, background); }),
              picture.width() * picture.height());
}

TEST(OutLineOpenGLWidgetTest, TextTexturesAndQuadsUpload) {
    WorkingDirectory run(runFolder);
    const std::unique_ptr<OutLineOpenGLWidget> view = shownView(0);
    // Creating the texture and reading glGetError both need the widget's context current.
    view->makeCurrent();
    const std::unique_ptr<QOpenGLTexture> texture(
        view->makeTextTexture(64, 32, QStringLiteral("2.5 mm"), 12, Qt::white));
    ASSERT_TRUE(texture->isCreated());
    EXPECT_EQ(texture->width(), 64);
    EXPECT_EQ(texture->height(), 32);
    EXPECT_EQ(texture->minificationFilter(), QOpenGLTexture::LinearMipMapNearest);
    EXPECT_EQ(texture->magnificationFilter(), QOpenGLTexture::Linear);
    EXPECT_EQ(texture->wrapMode(QOpenGLTexture::DirectionS), QOpenGLTexture::Repeat);
    view->uploadTextQuads(labelQuad(QVector3D(4.5f, 4.0f, -3.75f)));
    // glGetError reports any error recorded since the last check, so the texture creation and the
    // upload are both covered.
    EXPECT_EQ(view->context()->functions()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Destroyed while the context is still current, before the unique_ptr deletes the texture
    // after doneCurrent.
    texture->destroy();
    view->doneCurrent();
}

}  // namespace
