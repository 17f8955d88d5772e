/*
 * Draws an OpenGL 3.3 core-profile scene kept both as CPU vectors and as GPU vertex arrays. The
 * constructor sets the surface format, and initializeGL loads four shader programs from files and
 * uploads the points and axes. paintGL draws the axis, grid and point passes in that order, each
 * only when its program linked and it has vertices. Mouse and wheel events only forward to the
 * camera and schedule a repaint. The destructor frees the GPU objects under the widget's own
 * context.
 */
#include "views/3d/outline_opengl_widget.h"

#include <QImage>
#include <QMouseEvent>
#include <QOpenGLTexture>
#include <QPainter>
#include <QSurfaceFormat>
#include <QWheelEvent>
#include <algorithm>

#include "views/3d/profile_view_geometry.h"

namespace {

// Read from the working directory, beside the executable.
const QString shaderFolder = QStringLiteral("res/openglres/opengl/shader/");
const QString colourBarFile = QStringLiteral("res/d3dcolor2.bmp");

constexpr float axisLength = 20.0f;
constexpr float backgroundGrey = 0.1f;
constexpr float pointSize = 2.0f;
// The grid's labels: nine quads one unit apart along the back of the grid.
constexpr int labelCount = 9;
// Label i sits at z = firstLabelZ + i, so the nine labels run from -3.75 to 4.25.
constexpr float firstLabelZ = -3.75f;

// The 24 depth bits back the depth test enabled in initializeGL; the stencil buffer is cleared
// every frame.
QSurfaceFormat coreProfile33() {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    return format;
}

}  // namespace

OutLineOpenGLWidget::OutLineOpenGLWidget(QWidget* parent) : QOpenGLWidget(parent) {
    // The format is set here because a QOpenGLWidget's format must be chosen before it is first
    // shown and its context is created.
    setFormat(coreProfile33());
    refreshData();
}

OutLineOpenGLWidget::~OutLineOpenGLWidget() {
    if (!context()) return;  // OpenGL never started: nothing to delete
    // glDelete calls act on the current context, so this widget's context is made current before
    // releasing.
    makeCurrent();
    release(grid);
    release(axes);
    release(pointBuffer);
    release(text);
    doneCurrent();
}

void OutLineOpenGLWidget::resetView() {
    camera_.reset();
    update();
}

void OutLineOpenGLWidget::decreaseRotationX() {
    camera_.decreaseRotationX();
    update();
}

void OutLineOpenGLWidget::increaseRotationX() {
    camera_.increaseRotationX();
    update();
}

void OutLineOpenGLWidget::increaseRotationZ() {
    camera_.increaseRotationZ();
    update();
}

void OutLineOpenGLWidget::decreaseRotationZ() {
    camera_.decreaseRotationZ();
    update();
}

void OutLineOpenGLWidget::clearPoints() {
    points.clear();
    update();
}

void OutLineOpenGLWidget::refreshData() {}

void OutLineOpenGLWidget::upload(VertexBuffer& target, const std::vector<float>& values,
                                 int floatsPerVertex) {
    // Releasing first makes each upload replace the target's array and buffer instead of leaving
    // the old ones allocated.
    release(target);
    glGenVertexArrays(1, &target.array);
    glGenBuffers(1, &target.buffer);
    glBindVertexArray(target.array);
    glBindBuffer(GL_ARRAY_BUFFER, target.buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(values.size() * sizeof(float)),
                 values.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(floatsPerVertex * sizeof(float));
    // Attribute 0 is the position, the first three floats of each stride. With 6 floats a vertex,
    // attribute 1 is 3 colour floats at byte offset 12; with 5 floats, it is 2 texture floats.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(0);
    if (floatsPerVertex > 3) {
        glVertexAttribPointer(1, floatsPerVertex - 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(1);
    }
    // The attribute pointers already recorded the buffer, so unbinding it after the vertex array
    // leaves the array intact.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void OutLineOpenGLWidget::release(VertexBuffer& target) {
    if (target.buffer) glDeleteBuffers(1, &target.buffer);
    if (target.array) glDeleteVertexArrays(1, &target.array);
    // Zeroed names make a second release, or one on a never-uploaded buffer, do nothing.
    target = VertexBuffer{};
}

int OutLineOpenGLWidget::uploadPoints(const std::vector<float>& values) {
    // Returning 0 hides the points in paintGL, while the earlier buffer stays allocated.
    if (values.empty()) return 0;
    upload(pointBuffer, values, colourVertexFloats);
    // At 6 floats a point, 600 floats give 100 points.
    return static_cast<int>(values.size() / colourVertexFloats);
}

void OutLineOpenGLWidget::buildAxes(float length) {
    upload(axes, axisVertices(length), colourVertexFloats);
}

void OutLineOpenGLWidget::heightToColourBar(std::vector<float>& list, float value, float min,
                                            float max) {
    // A function-local static, loaded relative to the working directory on the first call and
    // shared by every widget.
    static const QImage colourBar(colourBarFile);  // read once, kept for the run
    appendBarColour(list, colourBar, value, min, max);
}

QOpenGLTexture* OutLineOpenGLWidget::makeTextTexture(int width, int height, const QString& label,
                                                     int pixelSize, const QColor& colour) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label);
    painter.end();

    // Building a QOpenGLTexture from an image uploads it at once, so the context must be current;
    // its generated mipmaps serve the LinearMipMapNearest filter.
    auto* texture = new QOpenGLTexture(image);
    texture->setWrapMode(QOpenGLTexture::Repeat);
    texture->setMinificationFilter(QOpenGLTexture::LinearMipMapNearest);
    texture->setMagnificationFilter(QOpenGLTexture::Linear);
    return texture;
}

void OutLineOpenGLWidget::uploadTextQuads(const std::vector<float>& vertices) {
    upload(text, vertices, textVertexFloats);
}

int OutLineOpenGLWidget::buildCubeGrid(int size) { return uploadGrid(cubeGridVertices(size)); }

int OutLineOpenGLWidget::buildBoxGrid(int sizeX, int sizeZ, int sizeY) {
    return uploadGrid(boxGridVertices(sizeX, sizeZ, sizeY));
}

int OutLineOpenGLWidget::uploadGrid(const std::vector<float>& vertices) {
    upload(grid, vertices, gridVertexFloats);
    // paintGL draws this many vertices in the grid pass; 0 skips the pass.
    gridVertexCount = static_cast<int>(vertices.size() / gridVertexFloats);
    return gridVertexCount;
}

void OutLineOpenGLWidget::loadProgram(QOpenGLShaderProgram& program, const char* name) {
    // A missing or broken file leaves the program unlinked and its pass empty.
    const QString base = shaderFolder + QLatin1String(name);
    program.addShaderFromSourceFile(QOpenGLShader::Vertex, base + QStringLiteral(".vs"));
    program.addShaderFromSourceFile(QOpenGLShader::Fragment, base + QStringLiteral(".fs"));
    program.link();
}

void OutLineOpenGLWidget::initializeGL() {
    initializeOpenGLFunctions();
    glEnable(GL_DEPTH_TEST);
    loadProgram(gridProgram, "shader_mesh");
    loadProgram(axisProgram, "shader_axis");
    loadProgram(pointProgram, "shader_point");
    // Points added before OpenGL started are uploaded as soon as the context exists.
    pointVertexCount = uploadPoints(points);
    buildAxes(axisLength);
    loadProgram(fontProgram, "shader_font1");
}

void OutLineOpenGLWidget::resizeGL(int width, int height) { glViewport(0, 0, width, height); }

bool OutLineOpenGLWidget::use(QOpenGLShaderProgram& program, const QMatrix4x4& projection,
                              const QMatrix4x4& view, const QMatrix4x4& model) {
    // A pass whose shaders failed to link is not bound, and the caller then skips its draw.
    if (!program.isLinked() || !program.bind()) return false;
    program.setUniformValue("projection", projection);
    program.setUniformValue("view", view);
    program.setUniformValue("model", model);
    return true;
}

void OutLineOpenGLWidget::paintGL() {
    glClearColor(backgroundGrey, backgroundGrey, backgroundGrey, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // The height is taken as at least 1, so an 800 x 0 widget gives a ratio of 800 instead of
    // dividing by zero.
    const float aspectRatio = static_cast<float>(width()) / std::max(height(), 1);
    const QMatrix4x4 projection = camera_.projection(aspectRatio);
    const QMatrix4x4 view = camera_.view();
    const QMatrix4x4 model = camera_.model();

    if (axesShown_ && use(axisProgram, projection, view, model)) {
        glBindVertexArray(axes.array);
        glLineWidth(1.0f);
        // Six vertices: the three axes, each drawn as a two-vertex line.
        glDrawArrays(GL_LINES, 0, 6);
        axisProgram.release();
    }
    if (gridVertexCount > 0 && use(gridProgram, projection, view, model)) {
        glBindVertexArray(grid.array);
        glLineWidth(1.0f);
        glDrawArrays(GL_LINES, 0, gridVertexCount);
        gridProgram.release();
    }
    // The points are re-uploaded only when their float count differs from the last paint. Clearing
    // the list gives a count of 0, so uploadPoints returns 0 and the points are hidden.
    if (static_cast<int>(points.size()) != uploadedFloatCount) {
        uploadedFloatCount = static_cast<int>(points.size());
        pointVertexCount = uploadPoints(points);
    }
    if (pointVertexCount > 0 && use(pointProgram, projection, view, model)) {
        glBindVertexArray(pointBuffer.array);
        glPointSize(pointSize);
        glDrawArrays(GL_POINTS, 0, pointVertexCount);
        pointProgram.release();
    }
    // The grid's labels are laid out but not drawn.
    if (use(fontProgram, projection, view, model)) {
        for (int i = 0; i < labelCount; ++i)
            labelQuad(multiplyMatrixVector(model, QVector3D(4.5f, 4.0f, firstLabelZ + i)));
        fontProgram.release();
    }
    glBindVertexArray(0);
}

void OutLineOpenGLWidget::mousePressEvent(QMouseEvent* event) {
    // The axes show while a button is held and vanish on release; the camera decides what each
    // button does.
    axesShown_ = true;
    camera_.press(event->button());
    update();
}

void OutLineOpenGLWidget::mouseReleaseEvent(QMouseEvent* event) {
    axesShown_ = false;
    camera_.release(event->button());
    update();
}

void OutLineOpenGLWidget::mouseMoveEvent(QMouseEvent* event) {
    camera_.move(event->pos());
    update();
}

void OutLineOpenGLWidget::wheelEvent(QWheelEvent* event) {
    // angleDelta().y() is in eighths of a degree, usually 120 per wheel notch.
    camera_.wheel(event->angleDelta().y());
    update();
}
