// The 3D window's viewer: a PCL visualizer drawing into the widget's render window, with an
// orientation marker in the top-right corner, that remembers the camera pose of each show.
#pragma once

#include <QVTKOpenGLNativeWidget.h>
#include <pcl/visualization/pcl_visualizer.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <QString>

#include "corvane/kv_cloud.h"
#include "views/3d/height_display.h"

class CloudView : public QVTKOpenGLNativeWidget {
    Q_OBJECT

  public:
    explicit CloudView(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CloudView() override;

    // Builds on the GUI thread: for small maps (files, tests).
    void showPoints(const kv::common::kvCloud& cloud, float scale, bool resetCamera);
    void showMesh(const kv::common::kvCloud& cloud, float scale, bool resetCamera);
    // Shows what was built elsewhere; the render that follows is the only long step here.
    void showDisplay(const HeightDisplay& display, bool resetCamera);
    // A depth image of one 32-bit float channel (mm); any other file shows nothing.
    void openTiffPoints(const QString& path);
    void openTiffMesh(const QString& path);
    void addOrientationAxes();
    // Back to the direction of the last show, refitted; nothing before the first show.
    void resetView();

    pcl::visualization::PCLVisualizer::Ptr viewer;
    double homePosition[3] = {0, 0, 0};
    double homeViewUp[3] = {0, 0, 0};

  private:
    using Builder = int (*)(const kv::common::kvCloud&, pcl::visualization::PCLVisualizer::Ptr,
                            float);
    void show(Builder build, const kv::common::kvCloud& cloud, float scale, bool resetCamera);
    void openTiff(Builder build, const QString& path, float scale);
    // Places the camera, renders once and remembers the pose of what was just shown.
    void present(bool resetCamera);
    void rememberPose();

    vtkSmartPointer<vtkRenderer> renderer;
    vtkSmartPointer<vtkGenericOpenGLRenderWindow> window;
    vtkSmartPointer<vtkOrientationMarkerWidget> orientation;
};
