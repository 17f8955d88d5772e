// A small OpenGL 3.3 scene: a wire grid, three coloured axes (shown while a mouse button is
// held) and coloured points, seen through a camera that the left mouse button turns, the
// middle button shifts and the wheel zooms. The drawing area of the 3D profile dialog.
#pragma once

#include <QColor>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QString>
#include <vector>

#include "views/3d/profile_view_camera.h"

class QOpenGLTexture;

class OutLineOpenGLWidget : public QOpenGLWidget, protected QOpenGLFunctions_3_3_Core {
    Q_OBJECT

  public:
    explicit OutLineOpenGLWidget(QWidget* parent = nullptr);
    ~OutLineOpenGLWidget() override;

    void resetView();
    void decreaseRotationX();
    void increaseRotationX();
    void increaseRotationZ();
    void decreaseRotationZ();
    void clearPoints();
    // Nothing fills the points yet: the hook for new data.
    void refreshData();

    // The calls below that upload need the widget's context current.
    // Uploads 6 floats a point (position, colour); the number of points, 0 for an empty list,
    // which leaves the previous buffers in place.
    int uploadPoints(const std::vector<float>& points);
    void buildAxes(float length);
    // Appends the colour of a height on the colour bar "res/d3dcolor2.bmp".
    void heightToColourBar(std::vector<float>& points, float value, float min, float max);
    // A texture of the text, drawn left and top aligned with word wrap on a transparent image;
    // the caller owns it.
    QOpenGLTexture* makeTextTexture(int width, int height, const QString& text, int pixelSize,
                                    const QColor& colour);
    // Uploads 5 floats a vertex (position, texture coordinate).
    void uploadTextQuads(const std::vector<float>& vertices);
    // Upload a wire grid for the grid pass; the number of vertices.
    int buildCubeGrid(int size);
    int buildBoxGrid(int sizeX, int sizeZ, int sizeY);

    const ProfileViewCamera& camera() const { return camera_; }
    // Whether each pass's shaders compiled and linked (known once OpenGL is initialised).
    bool gridPassReady() const { return gridProgram.isLinked(); }
    bool axisPassReady() const { return axisProgram.isLinked(); }
    bool pointPassReady() const { return pointProgram.isLinked(); }
    bool fontPassReady() const { return fontProgram.isLinked(); }

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

  private:
    // A vertex array with its buffer.
    struct VertexBuffer {
        GLuint array = 0;
        GLuint buffer = 0;
    };
    // Replaces the buffer's contents with `values`, `floatsPerVertex` a vertex, attribute 0
    // three floats from the start and attribute 1 the rest.
    void upload(VertexBuffer& target, const std::vector<float>& values, int floatsPerVertex);
    void release(VertexBuffer& target);
    // Puts the vertices in the grid pass; their number.
    int uploadGrid(const std::vector<float>& vertices);
    // Binds the program with the three matrices; false when its shaders did not link.
    bool use(QOpenGLShaderProgram& program, const QMatrix4x4& projection, const QMatrix4x4& view,
             const QMatrix4x4& model);
    void loadProgram(QOpenGLShaderProgram& program, const char* name);

    bool axesShown_ = false;
    QOpenGLShaderProgram gridProgram;
    QOpenGLShaderProgram axisProgram;
    QOpenGLShaderProgram pointProgram;
    QOpenGLShaderProgram fontProgram;
    VertexBuffer grid;
    VertexBuffer axes;
    VertexBuffer pointBuffer;
    VertexBuffer text;
    int gridVertexCount = 0;
    int pointVertexCount = 0;
    int uploadedFloatCount = 0;
    std::vector<float> points;
    ProfileViewCamera camera_;
};
