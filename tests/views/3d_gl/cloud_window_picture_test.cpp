// What the 3D point-cloud window draws for a batch, points and mesh, compared with pictures of the
// same window kept in pictures/: however the data reaches the viewer, the picture stays.
//
// The pictures were drawn by this test on Xvfb with Mesa's software renderer; to draw them again
// (after a change that means to change the picture), run the test with CORVANE_WRITE_PICTURES
// set to a folder and copy the PNG files from there.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <cmath>

#include <vtkCamera.h>
#include <vtkRenderer.h>

#include "support/client_fixture.h"
#include "support/closed_profile_width.h"
#include "support/widget_render.h"
#include "views/3d/cloud_view.h"
#include "views/3d/vtk_dialog.h"

namespace {

constexpr int rows = 600;

// A tilted, rippled surface with a ridge, every 37th point invalid and a few spikes for the
// height-map filter to remove.
void storeSurface(LinelaserClient& client) {
    DeviceInfo info;
    info.xPitch = 0.01;
    info.zMin = -4.0;
    info.zMax = 4.0;
    set_device_info(client, info);
    fill_batch_store(client, rows, width, [](int r, int p) {
        if (p % 37 == 0) return -9999.0;
        if (r % 61 == 7 && p % 512 == 100) return 3.5;
        const double ridge = std::abs(p - 2600) < 150 ? 1.0 : 0.0;
        return 1.5 * std::sin(r / 25.0) * std::cos(p / 600.0) + (p - 2048) / 2048.0 + ridge;
    });
}

// Seen from the side and above, so that the relief shows, and fitted to the view.
QImage drawnPicture(VtkDialog& window) {
    CloudView* view = window.cloudView();
    vtkRenderer* renderer = view->viewer->getRendererCollection()->GetFirstRenderer();
    vtkCamera* camera = renderer->GetActiveCamera();
    camera->Elevation(-60);
    camera->Azimuth(25);
    camera->OrthogonalizeViewUp();
    renderer->ResetCamera();
    camera->Zoom(1.6);
    view->renderWindow()->Render();
    return view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

// Share of pixels whose colour channels differ by more than `level` in sum.
double differingShare(const QImage& a, const QImage& b, int level) {
    long long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int d = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                          std::abs(qBlue(p) - qBlue(q));
            if (d > level) ++differing;
        }
    return static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
}

struct PictureCase {
    const char* name;
    int mode;
    bool filtered;
};

class CloudWindowPicture : public ::testing::TestWithParam<PictureCase> {
  protected:
    void TearDown() override { reset_view_records(client); }

    LinelaserClient& client = LinelaserClient::instance();
};

TEST_P(CloudWindowPicture, MatchesTheKeptPicture) {
    const PictureCase& c = GetParam();
    storeSurface(client);
    VtkDialog window;
    window.resize(480, 360);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.cloudView()->viewer->setShowFPS(false);
    D3dyParams filter;
    filter.open = c.filtered ? 1 : 0;
    filter.dz = 0.2;
    filter.n_interp = 8;
    window.setParams(0.5f, c.mode, &filter, 1);
    window.showCloud(true);
    QElapsedTimer waited;
    waited.start();
    while (window.preparing() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(window.preparing());
    const QImage picture = drawnPicture(window);

    const QString fileName = QStringLiteral("cloud_window_%1.png").arg(c.name);
    const QString writeTo = qEnvironmentVariable("CORVANE_WRITE_PICTURES");
    if (!writeTo.isEmpty()) {
        ASSERT_TRUE(picture.save(QDir(writeTo).filePath(fileName)));
        return;
    }
    const QImage kept =
        QImage(QStringLiteral(CORVANE_TESTS_DIR "/views/3d_gl/pictures/") + fileName)
            .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(kept.isNull()) << "no kept picture " << fileName.toStdString();
    ASSERT_EQ(picture.size(), kept.size());
    picture.save(keptPicturePath(fileName));  // to look at when the test fails
    // Neighbouring points differ little in colour; a point drawn over another at equal depth
    // may change a few pixels by more.
    EXPECT_LT(differingShare(picture, kept, 24), 0.01);
    EXPECT_LT(differingShare(picture, kept, 120), 0.002);
}

INSTANTIATE_TEST_SUITE_P(PointsAndMesh, CloudWindowPicture,
                         ::testing::Values(PictureCase{"points", 1, false},
                                           PictureCase{"points_filtered", 1, true},
                                           PictureCase{"mesh", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
