// The height view's 3D button on a real OpenGL context (xvfb-run, Mesa): the window it opens,
// keeps between clicks and opens anew after a close. Address 127.0.141.1 to 127.0.141.9.
#include <gtest/gtest.h>

#include <tbb/parallel_for.h>
#include <vtkCamera.h>
#include <vtkRenderer.h>
#include <Eigen/Core>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "app/client/client_registers.h"
#include "app/ini_settings.h"
#include "app/wait_loading_dialog.h"
#include "support/client_fixture.h"
#include "support/modal_answer.h"
#include "views/3d/cloud_view.h"
#include "views/3d/d3dy_settings.h"
#include "views/3d/height_mesh_builder.h"
#include "views/3d/vtk_dialog.h"
#include "views/height/height_view.h"
#include "views/height/settings_in_temp_folder.h"

namespace {

// The render-mode dialog's OK button, and the fineness its form starts with.
const QString renderOk = QStringLiteral("确定");
constexpr float formFineness = 0.01f;

Eigen::Vector3d viewDirection(VtkDialog& window) {
    vtkCamera* camera =
        window.cloudView()->viewer->getRendererCollection()->GetFirstRenderer()->GetActiveCamera();
    double position[3], focal[3];
    camera->GetPosition(position);
    camera->GetFocalPoint(focal);
    return (Eigen::Vector3d(focal) - Eigen::Vector3d(position)).normalized();
}

void turnCamera(VtkDialog& window) {
    vtkCamera* camera =
        window.cloudView()->viewer->getRendererCollection()->GetFirstRenderer()->GetActiveCamera();
    camera->Azimuth(40);
    camera->Elevation(15);
    camera->OrthogonalizeViewUp();
}

// The threads of this process.
long threadCount() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                         std::filesystem::directory_iterator());
}

class HeightView3dTest : public ::testing::Test {
  protected:
    void SetUp() override {
        keep_settings_in_temp_folder();
        savedThreshold = meshEdgeThreshold();
    }
    void TearDown() override {
        meshEdgeThreshold() = savedThreshold;
        reset_view_records(LinelaserClient::instance());
    }

    // A sensor in batch mode and a dome of 0 to 2 mm over 30 stored rows.
    std::unique_ptr<client_fixture> batchSensor(int lastAddress) {
        auto fixture = std::make_unique<client_fixture>(
            ("127.0.141." + std::to_string(lastAddress)).c_str(),
            std::vector<register_preset>{{clientRegisters::batchMode, 1}});
        EXPECT_EQ(fixture->connect(), 0);
        LinelaserClient& client = fixture->client;
        DeviceInfo info;
        info.xPitch = 0.01;
        info.zMin = -1.0;
        info.zMax = 3.0;
        set_device_info(client, info);
        const int width = client.profileWidth();
        fill_batch_store(client, 30, width, [width](int r, int p) {
            const double dx = (p - width / 2) / double(width / 2), dy = (r - 15) / 15.0;
            return 2.0 * (1.0 - std::min(1.0, dx * dx + dy * dy));
        });
        return fixture;
    }

    // One click of the 3D button with the render-mode dialog answered.
    static void click3d(HeightView& view, const modal_answer& answer) {
        modal_answerer answers(answer);
        view.button3d()->click();
        ASSERT_EQ(answers.boxes().size(), 1u);
        EXPECT_EQ(answers.boxes()[0].kind, "select_vtk_dialg");
        EXPECT_TRUE(answers.problems().isEmpty()) << answers.problems().join('\n').toStdString();
    }

    // The window shows itself once its view is built (minutes under ThreadSanitizer, where the
    // builders run on one thread).
    static void waitShown(VtkDialog* window) {
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([window] { return !window->preparing(); }, 240000))
            << "the 3D view was never built";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << "the 3D window never appeared";
    }

    float savedThreshold = 0.0f;
};

// The builders' worker threads stay for the process once made: make them all before counting.
void startTheBuildersWorkers() {
    tbb::parallel_for(0, 256,
                      [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
}

TEST_F(HeightView3dTest, CancelWhileTheViewIsPreparedLeavesNoWindowNoThreadAndNoLeak) {
    const auto sensor = batchSensor(3);
    LinelaserClient& client = sensor->client;
    // Long enough to build that the cancel, right after the click, comes while it runs.
    const int width = client.profileWidth();
    fill_batch_store(client, 4000, width,
                     [](int r, int p) { return std::sin(r * 0.01 + p * 0.002); });
    HeightView view;
    startTheBuildersWorkers();
    for (const std::uint8_t filterOn : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(filterOn));
        D3dyParams filter;
        readD3dySettings(filter, *appSettings());
        filter.open = filterOn;
        writeD3dySettings(filter, *appSettings(), false);
        const long threadsBefore = threadCount();

        click3d(view, modal_answer::buttonText(renderOk));
        QPointer<VtkDialog> window(view.currentCloudWindow());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->preparing());
        WaitLoadingDialog* waiting = window->waitDialog();
        ASSERT_NE(waiting, nullptr);
        EXPECT_TRUE(waiting->isVisible());
        EXPECT_NE(waiting->findChild<QProgressBar*>(), nullptr);
        QTest::mouseClick(waiting->findChild<QPushButton*>(QStringLiteral("cancelBtn")),
                          Qt::LeftButton);
        EXPECT_TRUE(window->preparing()) << "the build ends by itself, not at the click";

        // The build stops at its next block; the window it was for goes.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return window.isNull();
            },
            30000))
            << "the window stayed";
        EXPECT_EQ(view.currentCloudWindow(), nullptr);
        EXPECT_EQ(threadCount(), threadsBefore);
        for (QWidget* shown : QApplication::topLevelWidgets())
            EXPECT_FALSE(shown->isVisible() && qobject_cast<WaitLoadingDialog*>(shown));
    }
    // The next click builds and shows the window as usual.
    click3d(view, modal_answer::buttonText(renderOk));
    waitShown(view.currentCloudWindow());
}

TEST_F(HeightView3dTest, WindowIsKeptBetweenClicksAndMadeAnewAfterItsClose) {
    const auto sensor = batchSensor(1);
    HeightView view;
    meshEdgeThreshold() = 0.75f;

    click3d(view, modal_answer::buttonText(renderOk));
    QPointer<VtkDialog> first(view.currentCloudWindow());
    waitShown(first);
    EXPECT_EQ(first->parent(), &view);
    EXPECT_FLOAT_EQ(meshEdgeThreshold(), formFineness);
    EXPECT_TRUE(first->cloudView()->viewer->contains("mesh")) << "the form starts on the mesh";
    EXPECT_GT(Eigen::Vector3d(first->cloudView()->homeViewUp).norm(), 0.0)
        << "the camera was not set on the new window";
    const Eigen::Vector3d resetDirection = viewDirection(*first);

    // A second click reuses the window and keeps the camera the user turned.
    turnCamera(*first);
    const Eigen::Vector3d turned = viewDirection(*first);
    ASSERT_FALSE(turned.isApprox(resetDirection, 1e-3));
    click3d(view, modal_answer::buttonText(renderOk));
    EXPECT_EQ(view.currentCloudWindow(), first.data());
    EXPECT_TRUE(viewDirection(*first).isApprox(turned, 1e-9));

    // A cancelled render dialog leaves the open window as it is.
    meshEdgeThreshold() = 0.5f;
    click3d(view, modal_answer::cancel());
    EXPECT_EQ(view.currentCloudWindow(), first.data());
    EXPECT_TRUE(viewDirection(*first).isApprox(turned, 1e-9));
    EXPECT_FLOAT_EQ(meshEdgeThreshold(), 0.5f);

    // The close lets go of the window, which is deleted once its close event is over.
    first->close();
    EXPECT_EQ(view.currentCloudWindow(), nullptr);
    EXPECT_FALSE(first.isNull()) << "deleted inside its own close";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    click3d(view, modal_answer::buttonText(renderOk));
    QPointer<VtkDialog> second(view.currentCloudWindow());
    waitShown(second);
    EXPECT_TRUE(viewDirection(*second).isApprox(resetDirection, 1e-6))
        << "the new window's camera was not reset";
}

TEST_F(HeightView3dTest, OpenWindowGoesWithTheView) {
    const auto sensor = batchSensor(2);
    QPointer<VtkDialog> window;
    {
        HeightView view;
        click3d(view, modal_answer::buttonText(renderOk));
        window = view.currentCloudWindow();
        waitShown(window);
    }
    EXPECT_TRUE(window.isNull());
}

}  // namespace
