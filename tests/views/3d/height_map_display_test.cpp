/*
 * Checks showHeightMesh and showHeightCloud against a PCLVisualizer built on a counting render
 * window. Each call replaces whatever the other one added, turns the background black and triggers
 * no render. The fixture starts from a grey background so that the black check can tell the show
 * functions changed it. The mesh path is also checked for the messages it logs through debug_log.
 */
#include <gtest/gtest.h>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkObjectFactory.h>
#include <vtkRenderer.h>

#include "support/debug_log.h"
#include "views/3d/height_map_display.h"

namespace {

using kv::common::kvCloud;

// A render window that only counts the renders asked of it: the show functions run without
// OpenGL, as in a widget that has not been painted yet, and leave the render to their caller.
class CountingRenderWindow : public vtkGenericOpenGLRenderWindow {
  public:
    static CountingRenderWindow* New();
    vtkTypeMacro(CountingRenderWindow, vtkGenericOpenGLRenderWindow);
    void Render() override { ++renders; }
    int renders = 0;
};
vtkStandardNewMacro(CountingRenderWindow);

class HeightMapDisplay : public testing::Test {
  protected:
    HeightMapDisplay() {
        window->AddRenderer(renderer);
        // The visualizer shares the fixture's renderer and window, so window->renders counts any
        // render it would trigger.
        viewer.reset(new pcl::visualization::PCLVisualizer(renderer, window, "viewer", false));
        viewer->setBackgroundColor(0.5, 0.5, 0.5);
    }

    bool blackBackground() const {
        double rgb[3];
        renderer->GetBackground(rgb);
        return rgb[0] == 0.0 && rgb[1] == 0.0 && rgb[2] == 0.0;
    }

    vtkSmartPointer<vtkRenderer> renderer = vtkSmartPointer<vtkRenderer>::New();
    vtkSmartPointer<CountingRenderWindow> window = vtkSmartPointer<CountingRenderWindow>::New();
    pcl::visualization::PCLVisualizer::Ptr viewer;
    // Every cell holds 1.0, so both show functions have a full grid to draw.
    const kvCloud map{cv::Mat(40, 60, CV_32F, cv::Scalar(1.0f)), 0.1f, 0.1f, -6, 6, -9999.0f};
};

TEST_F(HeightMapDisplay, PointsReplaceTheMeshAndNothingRenders) {
    QStringList logged;
    {
        // The messages are taken from the log inside this block, before log is destroyed.
        debug_log log;
        EXPECT_EQ(showHeightMesh(map, viewer, 0.0f), 0);
        logged = log.messages();
    }
    EXPECT_TRUE(viewer->contains("mesh"));
    // A mesh build logs exactly two lines: the size first, then the time used in seconds.
    ASSERT_EQ(logged.size(), 2) << logged.join('\n').toStdString();
    EXPECT_TRUE(logged[0].startsWith("size:")) << logged[0].toStdString();
    EXPECT_TRUE(logged[1].startsWith("Time use: ")) << logged[1].toStdString();
    EXPECT_TRUE(logged[1].endsWith("s")) << logged[1].toStdString();

    EXPECT_EQ(showHeightCloud(map, viewer, 0.5f), 0);
    EXPECT_TRUE(viewer->contains("main cloud"));
    EXPECT_FALSE(viewer->contains("mesh"));
    EXPECT_TRUE(blackBackground());
    EXPECT_EQ(window->renders, 0);
}

TEST_F(HeightMapDisplay, MeshReplacesThePoints) {
    EXPECT_EQ(showHeightCloud(map, viewer, 0.0f), 0);
    EXPECT_EQ(showHeightMesh(map, viewer, 0.5f), 0);
    EXPECT_TRUE(viewer->contains("mesh"));
    EXPECT_FALSE(viewer->contains("main cloud"));
    EXPECT_TRUE(blackBackground());
}

TEST_F(HeightMapDisplay, EmptyMapLeavesTheViewerClearedAndBlack) {
    EXPECT_EQ(showHeightCloud(map, viewer, 0.0f), 0);
    // A default kvCloud has no cells; showing it still removes the earlier cloud, turns the
    // background black and returns 0.
    EXPECT_EQ(showHeightCloud(kvCloud(), viewer, 0.0f), 0);
    EXPECT_FALSE(viewer->contains("main cloud"));
    EXPECT_TRUE(blackBackground());

    QStringList logged;
    {
        debug_log log;
        EXPECT_EQ(showHeightMesh(kvCloud(), viewer, 0.0f), 0);
        logged = log.messages();
    }
    EXPECT_FALSE(viewer->contains("mesh"));
    // With no cells the size line is not logged, but the time line still is.
    ASSERT_EQ(logged.size(), 1) << logged.join('\n').toStdString();
    EXPECT_TRUE(logged[0].startsWith("Time use: ")) << logged[0].toStdString();
    EXPECT_EQ(window->renders, 0);
}

}  // namespace
