#include "views/3d/height_map_display.h"

#include <vtkDataSetMapper.h>
#include <vtkLODActor.h>
#include <vtkPointGaussianMapper.h>
#include <vtkProperty.h>
#include <opencv2/core/utility.hpp>

#include <string>

#include "views/3d/height_cloud_builder.h"
#include "views/3d/height_mesh_builder.h"
#include "views/3d/height_rows.h"

namespace {

const char* const cloudId = "main cloud";
const char* const meshId = "mesh";

void clearToBlack(pcl::visualization::PCLVisualizer& viewer) {
    viewer.removePointCloud("polygon", 0);
    viewer.removeAllPointClouds(0);
    viewer.setBackgroundColor(0.0, 0.0, 0.0, 0);
}

// Adds the data as PCL adds its models (a level-of-detail actor over a data set mapper) and
// keeps the actor among the viewer's clouds, as PCL keeps the clouds and meshes it makes: the
// viewer's point-size keys and removeAllPointClouds reach it.
vtkLODActor* addAsCloud(pcl::visualization::PCLVisualizer& viewer, vtkPolyData* data,
                        const std::string& id) {
    viewer.addModelFromPolyData(data, id, 0);
    pcl::visualization::ShapeActorMap& shapes = *viewer.getShapeActorMap();
    vtkLODActor* actor = vtkLODActor::SafeDownCast(shapes[id]);
    (*viewer.getCloudActorMap())[id].actor = actor;
    shapes.erase(id);
    // The colours carry an alpha of 255 throughout; VTK would otherwise draw RGBA colours in
    // its translucent passes, several times over.
    actor->ForceOpaqueOn();
    return actor;
}

// One pixel per point in its own colour, as the cells of a PCL cloud are drawn, but without
// cells: the mapper draws every point of the data.
void showPoints(pcl::visualization::PCLVisualizer& viewer, vtkPolyData* points) {
    vtkLODActor* actor = addAsCloud(viewer, points, cloudId);
    vtkSmartPointer<vtkPointGaussianMapper> mapper = vtkSmartPointer<vtkPointGaussianMapper>::New();
    mapper->SetInputData(points);
    mapper->SetScaleFactor(0.0);
    mapper->EmissiveOff();
    mapper->SetScalarModeToUsePointData();
    mapper->SetColorModeToDirectScalars();
    mapper->ScalarVisibilityOn();
    actor->SetMapper(mapper);
}

// As PCL draws a polygon mesh: flat surfaces in the vertex colours, both faces, no edges.
void showMesh(pcl::visualization::PCLVisualizer& viewer, vtkPolyData* mesh) {
    vtkLODActor* actor = addAsCloud(viewer, mesh, meshId);
    vtkMapper* mapper = actor->GetMapper();
    mapper->SetColorModeToDirectScalars();
    mapper->InterpolateScalarsBeforeMappingOff();
    vtkProperty* property = actor->GetProperty();
    property->SetRepresentationToSurface();
    property->BackfaceCullingOff();
    property->SetInterpolationToFlat();
    property->EdgeVisibilityOff();
    property->ShadingOff();
}

HeightMapFrame frameOf(const kv::common::kvCloud& cloud) {
    return {cloud.xpitch, cloud.ypitch, cloud.zmin, cloud.zmax, cloud.invalid};
}

}  // namespace

void showHeightDisplay(pcl::visualization::PCLVisualizer& viewer, const HeightDisplay& display) {
    clearToBlack(viewer);
    if (!display.data) return;
    if (display.kind == HeightDisplay::Kind::points) {
        showPoints(viewer, display.data);
    } else if (display.data->GetNumberOfPolys() > 0) {
        showMesh(viewer, display.data);
    }
}

int showHeightCloud(const kv::common::kvCloud& source,
                    pcl::visualization::PCLVisualizer::Ptr viewer, float scale) {
    HeightDisplay display{HeightDisplay::Kind::points, nullptr};
    if (!source.z.empty()) {
        WorkProgress progress;
        display.data = buildHeightCloud(ImageRows(source.z), frameOf(source), scale, progress);
    }
    showHeightDisplay(*viewer, display);
    return 0;
}

int showHeightMesh(const kv::common::kvCloud& source, pcl::visualization::PCLVisualizer::Ptr viewer,
                   float scale) {
    HeightDisplay display{HeightDisplay::Kind::mesh, nullptr};
    const std::int64_t start = cv::getTickCount();
    if (!source.z.empty()) {
        WorkProgress progress;
        display.data = buildHeightMesh(ImageRows(source.z), frameOf(source), scale,
                                       meshEdgeThreshold(), progress);
    }
    reportMeshTime(start);
    showHeightDisplay(*viewer, display);
    return 0;
}
