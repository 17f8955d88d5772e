#include "views/3d/height_map_display.h"

#include <pcl/visualization/point_cloud_color_handlers.h>
#include <vtkRenderWindow.h>
#include <opencv2/core/utility.hpp>

#include "app/log_helper.h"
#include "views/3d/height_cloud_builder.h"
#include "views/3d/height_mesh_builder.h"

namespace {

const char* const cloudId = "main cloud";
const char* const meshId = "mesh";

void clearToBlack(pcl::visualization::PCLVisualizer& viewer) {
    viewer.removePointCloud("polygon", 0);
    viewer.removeAllPointClouds(0);
    viewer.setBackgroundColor(0.0, 0.0, 0.0, 0);
}

// The viewer lives in a widget with no interactor of its own: one render shows the new data,
// and the widget's event loop does the rest.
void requestRender(pcl::visualization::PCLVisualizer& viewer) {
    viewer.getRenderWindow()->Render();
}

}  // namespace

int showHeightCloud(const kv::common::kvCloud& source,
                    pcl::visualization::PCLVisualizer::Ptr viewer, float scale) {
    clearToBlack(*viewer);
    pcl::PointCloud<pcl::PointXYZ>::Ptr cloud(new pcl::PointCloud<pcl::PointXYZ>);
    if (buildHeightCloud(source, *cloud, scale) == 0) {
        const pcl::visualization::PointCloudColorHandlerGenericField<pcl::PointXYZ> byHeight(cloud,
                                                                                             "z");
        viewer->addPointCloud<pcl::PointXYZ>(cloud, byHeight, cloudId, 0);
        viewer->setPointCloudRenderingProperties(pcl::visualization::PCL_VISUALIZER_LUT,
                                                 pcl::visualization::PCL_VISUALIZER_LUT_JET_INVERSE,
                                                 cloudId, 0);
        viewer->setPointCloudRenderingProperties(pcl::visualization::PCL_VISUALIZER_LUT_RANGE,
                                                 pcl::visualization::PCL_VISUALIZER_LUT_RANGE_AUTO,
                                                 cloudId, 0);
    }
    requestRender(*viewer);
    return 0;
}

int showHeightMesh(const kv::common::kvCloud& source, pcl::visualization::PCLVisualizer::Ptr viewer,
                   float scale) {
    clearToBlack(*viewer);
    pcl::PolygonMesh mesh;
    const std::int64_t start = cv::getTickCount();
    if (buildHeightMesh(source, mesh, scale) == 0) viewer->addPolygonMesh(mesh, meshId, 0);
    const double seconds = static_cast<double>(cv::getTickCount() - start) / cv::getTickFrequency();
    LogHelper::logPrintf(CLOG_LEVEL::DEBUG, __FILE__, __func__, __LINE__, "Time use: %gs", seconds);
    requestRender(*viewer);
    return 0;
}
