/*
 * A QVTK widget that wraps a PCL visualizer built on the widget's own renderer and render window,
 * with the widget's interactor driving it. Every show path ends in present, which can refit the
 * camera, then renders and records the camera position and view-up for resetView. The destructor
 * unhooks the orientation marker and the interactor style before releasing the VTK objects and the
 * visualizer.
 */
#include "views/3d/cloud_view.h"

#include <QVTKInteractor.h>
#include <vtkAxesActor.h>
#include <vtkCamera.h>
#include <opencv2/imgcodecs.hpp>

#include "views/3d/height_map_display.h"
#include "views/3d/software_render_heap.h"

CloudView::CloudView(QWidget* parent, Qt::WindowFlags flags)
    : QVTKOpenGLNativeWidget(parent, flags),
      renderer(vtkSmartPointer<vtkRenderer>::New()),
      window(vtkSmartPointer<vtkGenericOpenGLRenderWindow>::New()) {
    keepHeapTopForSoftwareRendering();
    window->AddRenderer(renderer);
    // The widget's interactor drives the view: PCL must not start its own event loop.
    viewer.reset(new pcl::visualization::PCLVisualizer(renderer, window, "viewer", false));
    setRenderWindow(viewer->getRenderWindow());
    viewer->setupInteractor(interactor(), renderWindow());
    // A mid grey, with 150 of 255 on each channel.
    viewer->setBackgroundColor(150 / 255.0, 150 / 255.0, 150 / 255.0);
}

CloudView::~CloudView() {
    // The visualizer's interaction style holds the render window, which holds the widget's
    // interactor, which holds the style: without this cut the whole pipeline outlives the view.
    if (orientation) orientation->SetEnabled(0);
    if (interactor()) interactor()->SetInteractorStyle(nullptr);
    orientation = nullptr;
    window = nullptr;
    renderer = nullptr;
    viewer.reset();
}

void CloudView::showPoints(const kv::common::kvCloud& cloud, float scale, bool resetCamera) {
    show(showHeightCloud, cloud, scale, resetCamera);
}

void CloudView::showMesh(const kv::common::kvCloud& cloud, float scale, bool resetCamera) {
    show(showHeightMesh, cloud, scale, resetCamera);
}

void CloudView::showDisplay(const HeightDisplay& display, bool resetCamera) {
    // No builder runs here, because the display arrives already built.
    showHeightDisplay(*viewer, display);
    present(resetCamera);
}

void CloudView::show(Builder build, const kv::common::kvCloud& cloud, float scale,
                     bool resetCamera) {
    build(cloud, viewer, scale);
    present(resetCamera);
}

void CloudView::present(bool resetCamera) {
    if (resetCamera) viewer->resetCamera();
    viewer->getRenderWindow()->Render();
    rememberPose();
    // Without a refit, update() also schedules a repaint of the widget; a refit relies on the
    // Render above alone.
    if (!resetCamera) update();
}

// Points use a scale of 0.5 and the mesh a scale of 0.0; both paths refit the camera through
// present(true).
void CloudView::openTiffPoints(const QString& path) { openTiff(showHeightCloud, path, 0.5f); }

void CloudView::openTiffMesh(const QString& path) { openTiff(showHeightMesh, path, 0.0f); }

void CloudView::openTiff(Builder build, const QString& path, float scale) {
    const cv::Mat image = cv::imread(path.toStdString(), cv::IMREAD_UNCHANGED);
    // The cloud reads the pixels as float heights: another type would be misread.
    if (!image.empty() && image.type() != CV_32FC1) return;
    const kv::common::kvCloud cloud(image, 0.02f, 0.02f, -10.0f, 100.0f, -9999.0f);
    build(cloud, viewer, scale);
    present(true);
}

void CloudView::rememberPose() {
    vtkCamera* camera = renderer->GetActiveCamera();
    // Only the position and view-up are kept. resetView restores them and then calls ResetCamera,
    // which sets the focal point and distance again.
    camera->GetPosition(homePosition);
    camera->GetViewUp(homeViewUp);
}

void CloudView::addOrientationAxes() {
    vtkSmartPointer<vtkAxesActor> axes = vtkSmartPointer<vtkAxesActor>::New();
    axes->SetPosition(0, 0, 0);
    // The shafts are drawn as lines, with cone tips, and a small sphere marks the origin.
    axes->SetTotalLength(2, 2, 2);
    axes->SetShaftType(0);
    axes->SetSphereRadius(0.03);
    axes->SetAxisLabels(1);
    axes->SetTipType(0);
    axes->SetXAxisLabelText("x");
    axes->SetYAxisLabelText("-y");
    axes->GetXAxisShaftProperty()->SetColor(1, 1, 1);
    axes->GetYAxisTipProperty()->SetColor(1, 1, 1);

    orientation = vtkSmartPointer<vtkOrientationMarkerWidget>::New();
    orientation->SetOrientationMarker(axes);
    orientation->SetInteractor(interactor());
    // The marker fills the viewport from 0.8 to 1.0 in both directions, the top-right corner.
    orientation->SetViewport(0.8, 0.8, 1.0, 1.0);
    orientation->SetEnabled(1);
    orientation->SetOutlineColor(1, 0, 0);
    // Non-interactive, so the marker cannot be dragged or resized.
    orientation->InteractiveOff();
}

void CloudView::resetView() {
    // A zero view-up would leave the camera without an orientation.
    if (homeViewUp[0] == 0 && homeViewUp[1] == 0 && homeViewUp[2] == 0) return;
    vtkCamera* camera = renderer->GetActiveCamera();
    if (!camera) return;
    camera->SetPosition(homePosition);
    camera->SetViewUp(homeViewUp);
    // ResetCamera keeps the restored direction but refits the camera to the visible bounds.
    renderer->ResetCamera();
    renderer->GetRenderWindow()->Render();
}
