// The cloud view and the 3D point-cloud window on a real OpenGL context (xvfb-run, Mesa): what
// a shown batch puts on the screen, the remembered camera, TIFF files and the window's close.
#include <gtest/gtest.h>

#include <vtkCamera.h>
#include <vtkRenderer.h>
#include <vtkWeakPointer.h>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <opencv2/imgcodecs.hpp>

#include "app/client/client_test_access.h"
#include "support/client_fixture.h"
#include "support/closed_profile_width.h"
#include "support/modal_answer.h"
#include "support/temp_dir.h"
#include "support/widget_render.h"
#include "views/3d/cloud_view.h"
#include "views/3d/vtk_dialog.h"

namespace {

// The active camera of the view's first renderer; the tests turn it by hand and then check whether
// a show or resetView moved it back.
vtkCamera* cameraOf(CloudView& view) {
    return view.viewer->getRendererCollection()->GetFirstRenderer()->GetActiveCamera();
}

// The unit vector from the camera to its focal point.
Eigen::Vector3d viewDirection(vtkCamera* camera) {
    double position[3], focal[3];
    camera->GetPosition(position);
    camera->GetFocalPoint(focal);
    // Normalised, so two directions compare equal when they point the same way even if the
    // camera's distance to its focal point has changed, as it may after a reset or a show.
    return (Eigen::Vector3d(focal) - Eigen::Vector3d(position)).normalized();
}

// The up vector is checked beside the direction, because a direction alone leaves the camera's
// roll around it free.
Eigen::Vector3d viewUp(vtkCamera* camera) { return Eigen::Vector3d(camera->GetViewUp()); }

// A dome of heights 0 to 2 mm over 40 rows, 0.01 mm between points and between profiles.
double domeHeight(int r, int p) {
    // dx runs from -1 at the first point to about +1 at the last, and dy from -1 at row 0 to 0.95
    // at row 39. Outside the unit circle the min clamps the sum to 1 and the height to 0, so the
    // corners stay flat. At r = 20 and p = width / 2 both are 0 and the height is the 2.0 mm top.
    const double dx = (p - width / 2) / double(width / 2), dy = (r - 20) / 20.0;
    return 2.0 * (1.0 - std::min(1.0, dx * dx + dy * dy));
}

// Stores the dome in the client itself, for the window tests, which read rows from the client
// rather than from a kvCloud.
void storeDome(LinelaserClient& client) {
    DeviceInfo info;
    info.xPitch = 0.01;
    info.zMin = -1.0;
    // zMin -1 and zMax 3 bracket the dome's 0 to 2 mm. The height-button test expects exactly
    // these as the range the dialog was given.
    info.zMax = 3.0;
    set_device_info(client, info);
    fill_batch_store(client, 40, width, domeHeight);
}

QImage screenOf(CloudView& view) {
    // Render first, so that the grabbed framebuffer holds the scene as it is now. RGB32 makes
    // pixels from different views comparable as plain QRgb values.
    view.renderWindow()->Render();
    return view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

// The dome as a height map of its own.
kv::common::kvCloud domeCloud() {
    cv::Mat heights(40, width, CV_32F);
    for (int r = 0; r < heights.rows; ++r)
        for (int p = 0; p < width; ++p)
            heights.at<float>(r, p) = static_cast<float>(domeHeight(r, p));
    // The same 0.01 mm pitch and -1 to 3 mm range as storeDome, so both paths describe one dome.
    return kv::common::kvCloud(heights, 0.01f, 0.01f, -1.0f, 3.0f, -9999.0f);
}

// Lets the window's rebuild end: its worker, then the viewer's data and render.
void waitForRebuild(VtkDialog& window) {
    QElapsedTimer waited;
    waited.start();
    // Polls with a ceiling of 60 s. processEvents lets the window's queued work run on this thread
    // while the loop waits.
    while (window.preparing() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // A failed ASSERT here returns only from this helper, so the calling test runs on after the
    // failure is reported.
    ASSERT_FALSE(window.preparing()) << "the rebuild never ended";
}

bool isBlack(QRgb pixel) { return qRed(pixel) + qGreen(pixel) + qBlue(pixel) == 0; }

// Waits until the window system has exposed the widget, so that it has a GL surface before
// anything is rendered or grabbed.
void showAndWait(QWidget& widget, QSize size) {
    widget.resize(size);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget)) << "the widget never appeared";
}

class CloudViewTest : public ::testing::Test {
  protected:
    // The client is the one instance for the whole process, so each test ends with
    // reset_view_records on it, before the next test starts.
    void TearDown() override { reset_view_records(client); }

    LinelaserClient& client = LinelaserClient::instance();
};

// Two views show the same cloud at the same size, one with the orientation marker and one without.
// Any pixel that differs between them is taken to come from the marker.
TEST_F(CloudViewTest, ShownBatchDrawsTheCloudAndTheAxesOnlyInTheTopRightCorner) {
    const kv::common::kvCloud cloud = domeCloud();
    CloudView marked;
    CloudView bare;
    marked.addOrientationAxes();
    for (CloudView* view : {&marked, &bare}) {
        showAndWait(*view, QSize(320, 240));
        view->viewer->setShowFPS(false);  // the frame rate text differs from view to view
        view->showPoints(cloud, 1.0f, true);
    }
    const QImage withAxes = screenOf(marked);
    const QImage withoutAxes = screenOf(bare);
    withAxes.save(keptPicturePath(QStringLiteral("corvane_cloud_view.png")));
    ASSERT_EQ(withAxes.size(), withoutAxes.size());

    // The dome covers the middle of the view in colour on the black the show clears to.
    const QPoint centre(withAxes.width() / 2, withAxes.height() / 2);
    EXPECT_FALSE(isBlack(withAxes.pixel(centre)));
    int differing = 0;
    int outsideCorner = 0;
    // The top-right fifth in each direction. On a 320 x 240 framebuffer that is x 256 to 319 and y
    // 0 to 47.
    const QRect corner(withAxes.width() * 8 / 10, 0, withAxes.width() - withAxes.width() * 8 / 10,
                       withAxes.height() - withAxes.height() * 8 / 10);
    for (int y = 0; y < withAxes.height(); ++y)
        for (int x = 0; x < withAxes.width(); ++x)
            if (withAxes.pixel(x, y) != withoutAxes.pixel(x, y)) {
                ++differing;
                // A one-pixel margin around the corner still counts as inside.
                if (!corner.adjusted(-1, -1, 1, 1).contains(x, y)) ++outsideCorner;
            }
    // More than 20 differing pixels shows that a marker was drawn at all, so the zero count
    // outside the corner is not trivially met.
    EXPECT_GT(differing, 20) << "no axes marker drawn";
    EXPECT_EQ(outsideCorner, 0) << "the marker leaves the top-right 20 %";
}

TEST_F(CloudViewTest, ResetViewRestoresTheDirectionOfTheLastShow) {
    const kv::common::kvCloud cloud = domeCloud();
    CloudView view;
    showAndWait(view, QSize(320, 240));
    vtkCamera* camera = cameraOf(view);

    // Before any show there is no direction to return to: the camera is left alone.
    camera->Azimuth(30);
    // Turned by 30 degrees before any show. resetView must leave this direction exactly as it is,
    // hence the 1e-9 tolerance.
    const Eigen::Vector3d untouched = viewDirection(camera);
    view.resetView();
    EXPECT_TRUE(viewDirection(camera).isApprox(untouched, 1e-9));

    // With reset true, the show places the camera and remembers that pose as the one resetView
    // returns to.
    view.showPoints(cloud, 1.0f, true);
    const Eigen::Vector3d shownDirection = viewDirection(camera);
    const Eigen::Vector3d shownUp = viewUp(camera);
    camera->Azimuth(50);
    camera->Elevation(20);
    // Elevation does not update the up vector on its own, so it is orthogonalised here to keep the
    // later up comparison meaningful.
    camera->OrthogonalizeViewUp();
    // Guards the check below: if the turn had not moved the camera, a passing reset would prove
    // nothing.
    ASSERT_FALSE(viewDirection(camera).isApprox(shownDirection, 1e-3));
    view.resetView();
    EXPECT_TRUE(viewDirection(camera).isApprox(shownDirection, 1e-6));
    EXPECT_TRUE(viewUp(camera).isApprox(shownUp, 1e-6));

    // A show without reset keeps the user's camera.
    camera->Azimuth(50);
    const Eigen::Vector3d turned = viewDirection(camera);
    // The third argument false asks for no reset, so the camera the user turned must stay where it
    // is.
    view.showMesh(cloud, 1.0f, false);
    EXPECT_TRUE(viewDirection(camera).isApprox(turned, 1e-9));
}

TEST_F(CloudViewTest, OnlyOneChannelFloatTiffsAreShown) {
    temp_dir folder;
    struct Case {
        const char* what;
        int type;
        bool shown;
    } cases[] = {
        {"float heights", CV_32FC1, true},
        {"8-bit gray", CV_8UC1, false},
        {"16-bit gray", CV_16UC1, false},
        {"three float channels", CV_32FC3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One file path for all cases; imwrite overwrites it, and each case builds a fresh view,
        // so nothing carries over between cases.
        const std::string path = (folder.path() / "depth.tiff").string();
        ASSERT_TRUE(cv::imwrite(path, cv::Mat(20, 30, c.type, cv::Scalar::all(5))));
        CloudView view;
        showAndWait(view, QSize(200, 150));
        view.openTiffPoints(QString::fromStdString(path));
        // The test takes a non-zero homeViewUp as the sign that the file was shown and a pose was
        // remembered.
        const bool posed = Eigen::Vector3d(view.homeViewUp).norm() > 0;
        EXPECT_EQ(posed, c.shown);
    }
}

TEST_F(CloudViewTest, ItsRenderPipelineGoesWithTheView) {
    // Weak pointers hold no reference, so they neither keep the VTK objects alive nor dangle: each
    // turns null once its object is deleted.
    vtkWeakPointer<vtkRenderWindow> window;
    vtkWeakPointer<vtkRenderer> renderer;
    {
        CloudView view;
        view.addOrientationAxes();
        showAndWait(view, QSize(200, 150));
        view.showPoints(domeCloud(), 1.0f, true);
        window = view.renderWindow();
        renderer = view.viewer->getRendererCollection()->GetFirstRenderer();
        ASSERT_NE(window, nullptr);
    }
    // Checked after the view's scope has closed, when the view is gone.
    EXPECT_EQ(window, nullptr) << "the render window outlived its view";
    EXPECT_EQ(renderer, nullptr) << "the renderer outlived its view";
}

TEST_F(CloudViewTest, WindowSignalsItsCloseAndOutlivesIt) {
    VtkDialog* window = new VtkDialog;
    QPointer<VtkDialog> alive(window);
    int closes = 0;
    // The slot only posts the deletion with deleteLater. The checks below show that the dialog
    // still exists right after close.
    QObject::connect(window, &VtkDialog::signal_close, [&] {
        ++closes;
        window->deleteLater();
    });
    EXPECT_EQ(window->windowTitle(), QStringLiteral("3d点云"));
    // A dialog with minimise, maximise and close buttons; Qt adds the title and menu hints.
    EXPECT_EQ(static_cast<int>(window->windowFlags()) & 0x800c003, 0x800c003);
    showAndWait(*window, QSize(370, 240));
    window->close();
    // close emits signal_close at once, exactly one time.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(alive.isNull()) << "deleted inside its close";
    // Delivers the posted DeferredDelete, so the deletion runs now and the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(CloudViewTest, WindowShowsPointsForModeOneAndTheMeshOtherwise) {
    VtkDialog window;
    showAndWait(window, QSize(370, 240));
    const D3dyParams noFilter;
    // The second argument is the mode that the cases below vary.
    window.setParams(1.0f, 1, &noFilter, 1);
    window.showCloud(true);  // no rows stored: nothing happens
    EXPECT_FALSE(window.cloudView()->viewer->contains("main cloud"));
    EXPECT_FALSE(window.cloudView()->viewer->contains("mesh"));

    storeDome(client);
    struct Case {
        int mode;
        const char* shown;
        const char* gone;
    } cases[] = {{1, "main cloud", "mesh"}, {0, "mesh", "main cloud"}, {2, "mesh", "main cloud"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        window.setParams(1.0f, c.mode, &noFilter, 1);
        // The rebuild runs in the background; waitForRebuild lets it finish before the viewer's
        // contents are checked.
        window.showCloud(false);
        waitForRebuild(window);
        EXPECT_TRUE(window.cloudView()->viewer->contains(c.shown));
        EXPECT_FALSE(window.cloudView()->viewer->contains(c.gone));
    }
}

TEST_F(CloudViewTest, HeightButtonTakesTheRangeAndRedrawsEvenAfterCancel) {
    VtkDialog window;
    showAndWait(window, QSize(370, 240));
    {
        // No answers are given, so any box that opened would be recorded. None is expected while
        // no rows are stored.
        modal_answerer answers(std::vector<modal_answer>{});
        // The private slot is called by name, as a click on the button would call it.
        QMetaObject::invokeMethod(&window, "on_pushButton_heightset_clicked");
        EXPECT_TRUE(answers.boxes().empty()) << "a range dialog without stored rows";
    }
    storeDome(client);
    HeightDisplayRange following = client.copyHeightRange();
    // The range is set to follow the data first, so that fixedRange being true afterwards can only
    // come from the button.
    following.fixedRange = false;
    ClientTestAccess(client).setHeightRange(following);
    const D3dyParams noFilter;
    window.setParams(1.0f, 1, &noFilter, 1);
    std::vector<modal_box> boxes;
    {
        // Gone before the wait dialog would be answered too.
        modal_answerer answers({modal_answer::cancel()});
        QMetaObject::invokeMethod(&window, "on_pushButton_heightset_clicked");
        boxes = answers.boxes();
    }
    waitForRebuild(window);
    // Exactly one box opened: the range dialog, which the answerer cancelled.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, QStringLiteral("D3dSetDialog"));
    // The points are drawn again even though the dialog was cancelled.
    EXPECT_TRUE(window.cloudView()->viewer->contains("main cloud"));
    const HeightDisplayRange range = client.copyHeightRange();
    EXPECT_TRUE(range.fixedRange);
    // The low and high values are zMin and zMax from storeDome.
    EXPECT_DOUBLE_EQ(range.low, -1.0);  // the range the dialog was given
    EXPECT_DOUBLE_EQ(range.high, 3.0);
}

}  // namespace
